#pragma once
// Video clips made of frames handed over one at a time, each with its own
// presentation time: MP4 (H.264, yuv420p, index first for streaming), WebM
// (VP9) or GIF (one palette made from the whole clip). The file appears whole
// when the clip is finished, or not at all (io/AtomicFile's PendingFile).
//
// A GIF's palette needs every frame: they wait in an unnamed scratch file
// beside the clip until finish(), width * height * 3 bytes each, so that
// memory stays flat however long the clip. Frames lose any transparency: RGBA
// is drawn over black.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/Exception.h"

namespace thalorin::io {

enum class VideoFormat { Mp4, WebM, Gif };

// By the extension, whatever its case: .mp4, .webm, .gif.
std::optional<VideoFormat> videoFormatForPath(const std::string& path);
// "MP4", "WebM", "GIF".
const char* videoFormatName(VideoFormat format);
// "H.264", "VP9", "GIF".
const char* videoCodecName(VideoFormat format);
// Why the libav this program runs with cannot write `format` ("this libavcodec
// has no libx264 encoder"), or empty.
std::string missingVideoSupport(VideoFormat format);
// The highest rate a format keeps apart: a GIF counts in hundredths of a
// second, and browsers play one hundredth as ten, so 50.
double maxVideoFps(VideoFormat format);

// Why a clip of `frames` frames of width x height cannot be made at `path`
// for the room it needs on disk (a GIF's frames wait in a scratch file beside
// it), or empty.
std::string scratchSpaceShortfall(const std::string& path, VideoFormat format, int width,
                                  int height, int frames);

// Why a clip could not be made: the encoder refused the settings or failed.
class VideoExc : public reef::Exception {
public:
    using reef::Exception::Exception;
};

// How hard the encoder works for a small file: thoroughly, on every core, for
// clips made offline; quickly, on the calling thread alone, for frames that
// come while the program runs and shares its cores.
enum class VideoEffort { Thorough, Live };

// Which ticks of 1 / fps hold a frame: those the frames' times fall on, or
// every tick from the first frame's to the last's, a tick without a frame of
// its own repeating the one before, so that the clip plays at a constant rate
// whatever the pace the frames came at.
enum class VideoPacing { AsTimed, EveryTick };

class VideoEncoder {
public:
    // Frames of width x height; `fps` is the rate the clip is timed in: each
    // frame's time is kept to the nearest 1 / fps s, and the last frame lasts
    // 1 / fps. Opens the encoder and a temporary file beside `path`. Throws
    // VideoExc when the encoder refuses or `fps` is above maxVideoFps(),
    // FileWriteExc when the file cannot be made.
    VideoEncoder(const std::string& path, VideoFormat format, int width, int height, double fps,
                 VideoEffort effort = VideoEffort::Thorough,
                 VideoPacing pacing = VideoPacing::AsTimed);
    // An unfinished clip's temporary file is removed.
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // The size in the file: H.264 needs even sides, so an odd side gets its
    // last column or row once more.
    int encodedWidth() const;
    int encodedHeight() const;

    // `pixels`: width * height * channels bytes, 3 (RGB) or 4 (RGBA), top row
    // first. `seconds`: the frame's time from the clip's start. A frame whose
    // time falls on the same 1 / fps tick as the one before is left out:
    // false then. Throws VideoExc or FileWriteExc.
    bool addFrame(const uint8_t* pixels, int channels, double seconds);
    // The frames in the clip so far, repeated ones among them.
    int frameCount() const;
    // Drains the encoder, completes the file and gives it its name. Throws
    // VideoExc or FileWriteExc; the temporary file is removed then.
    void finish();
    // finish() in two steps, for a name chosen once the clip is complete:
    // complete() drains the encoder and completes the file under its
    // temporary name; commitNew() then gives it `path`, in the same folder,
    // never over a file (false when `path` exists: another name may follow).
    // The same exceptions; the temporary file goes with this object.
    void complete();
    bool commitNew(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace thalorin::io
