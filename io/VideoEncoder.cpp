// [SECTION] Formats
// [SECTION] libav's messages
// [SECTION] Opening
// [SECTION] Frames
// [SECTION] Finishing

#include "io/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <sys/statvfs.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "io/AtomicFile.h"
#include "io/SpoolFile.h"

namespace thalorin::io {

namespace {

// [SECTION] Formats

struct FormatInfo {
    VideoFormat format;
    const char* extension;
    const char* name;
    const char* codecName;
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixels;
    bool evenSides;
    // A GIF's delays are whole hundredths of a second, and browsers play a
    // delay of one hundredth as ten: two at the least.
    double maxFps;
};

const FormatInfo kFormats[] = {
    {VideoFormat::Mp4, ".mp4", "MP4", "H.264", "mp4", "libx264", AV_PIX_FMT_YUV420P, true, 1000},
    {VideoFormat::WebM, ".webm", "WebM", "VP9", "webm", "libvpx-vp9", AV_PIX_FMT_YUV420P, false,
     1000},
    {VideoFormat::Gif, ".gif", "GIF", "GIF", "gif", "gif", AV_PIX_FMT_PAL8, false, 50},
};

const FormatInfo& infoOf(VideoFormat format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) {
            return info;
        }
    }
    assert(!"every format has a row in kFormats");
    return kFormats[0];
}

// One palette for the whole clip, from every pixel of every frame; only the
// rectangle that changes is dithered anew, which keeps the file small. The
// palette needs the last frame before the first can use it, so the frames wait
// in a scratch file meanwhile, not in memory.
constexpr const char* kGifPaletteFilter = "[in]palettegen=stats_mode=full[out]";
constexpr const char* kGifDitherFilter =
    "[in][palette]paletteuse=dither=sierra2_4a:diff_mode=rectangle[out]";

// [SECTION] libav's messages

// libav writes its messages to stderr by default, several lines a clip. Only
// the last error is kept, to say why a call failed in our one line.
std::mutex gLogMutex;
std::string gLastLibavError;

void keepLastError(void* object, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) {
        return;
    }
    // The component's name, without the address libav's own prefix holds.
    char line[1024];
    int prefix = 0;
    av_log_format_line2(object, level, format, args, line, sizeof line, &prefix);
    std::string text = line;
    if (object != nullptr) {
        const AVClass* kind = *static_cast<const AVClass* const*>(object);
        if (kind != nullptr && kind->item_name != nullptr) {
            text = std::string(kind->item_name(object)) + ": " + text;
        }
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLastLibavError = text;
}

void quietenLibav() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(keepLastError); });
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLastLibavError.clear();
}

// "what: why", where why is libav's last error message, else the code's text.
[[noreturn]] void fail(const std::string& what, int code) {
    std::string why;
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        why = gLastLibavError;
    }
    if (why.empty()) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        why = text;
    }
    throw VideoExc(what + ": " + why);
}

void check(int code, const std::string& what) {
    if (code < 0) {
        fail(what, code);
    }
}

}  // namespace

std::optional<VideoFormat> videoFormatForPath(const std::string& path) {
    std::string extension = boost::filesystem::path(path).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const FormatInfo& info : kFormats) {
        if (extension == info.extension) {
            return info.format;
        }
    }
    return std::nullopt;
}

const char* videoFormatName(VideoFormat format) {
    return infoOf(format).name;
}

const char* videoCodecName(VideoFormat format) {
    return infoOf(format).codecName;
}

double maxVideoFps(VideoFormat format) {
    return infoOf(format).maxFps;
}

std::string missingVideoSupport(VideoFormat format) {
    const FormatInfo& info = infoOf(format);
    if (avcodec_find_encoder_by_name(info.encoder) == nullptr) {
        return std::string("this libavcodec has no ") + info.encoder + " encoder";
    }
    if (av_guess_format(info.muxer, nullptr, nullptr) == nullptr) {
        return std::string("this libavformat cannot write ") + info.name;
    }
    if (format == VideoFormat::Gif) {
        for (const char* filter : {"buffer", "buffersink", "split", "palettegen", "paletteuse"}) {
            if (avfilter_get_by_name(filter) == nullptr) {
                return std::string("this libavfilter has no ") + filter + " filter";
            }
        }
    }
    return {};
}

std::string scratchSpaceShortfall(const std::string& path, VideoFormat format, int width,
                                  int height, int frames) {
    if (format != VideoFormat::Gif) {
        return {};
    }
    // Where the path cannot be looked at, the write itself says why.
    std::string folder;
    try {
        folder = boost::filesystem::path(writtenPath(path)).parent_path().string();
    } catch (const FileWriteExc&) {
        return {};
    }
    struct statvfs disk;
    if (statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0) {
        return {};
    }
    const double needed = double(width) * height * 3 * frames;
    const double free = double(disk.f_bavail) * disk.f_frsize;
    if (needed <= free) {
        return {};
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "its %d frames wait in a %.1f GB scratch file beside it until its palette is "
                  "made, and the disk has %.1f GB free",
                  frames, needed / 1e9, free / 1e9);
    return line;
}

// [SECTION] Opening

struct VideoEncoder::Impl {
    const FormatInfo& info;
    VideoEffort effort;
    VideoPacing pacing;
    int width;
    int height;
    int encodedWidth;
    int encodedHeight;
    // Frames are timed in ticks of 1 / rate.
    AVRational rate;
    PendingFile file;
    std::string what;  // "cannot write <path>", to start each error

    AVFormatContext* muxer = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // MP4 and WebM: RGB to YUV.
    SwsContext* scale = nullptr;
    // GIF: the palette made from every frame as it comes, the frames kept in
    // a scratch file, then dithered to the palette when the clip is complete.
    AVFilterGraph* graph = nullptr;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    AVFrame* filtered = nullptr;
    std::unique_ptr<SpoolFile> scratch;
    std::vector<int64_t> scratchTicks;

    std::vector<uint8_t> rgb;  // the frame over black, at the encoded size
    int64_t lastTick = INT64_MIN;
    int frames = 0;
    bool finished = false;
    bool completed = false;

    Impl(const std::string& path, const FormatInfo& format, int w, int h, double fps,
         VideoEffort effort, VideoPacing pacing)
        : info(format),
          effort(effort),
          pacing(pacing),
          width(w),
          height(h),
          encodedWidth(format.evenSides ? (w + 1) / 2 * 2 : w),
          encodedHeight(format.evenSides ? (h + 1) / 2 * 2 : h),
          rate(av_d2q(fps, 1 << 20)),
          file(path),
          what("cannot write " + path) {}

    ~Impl() {
        if (muxer != nullptr && muxer->pb != nullptr) {
            avio_closep(&muxer->pb);
        }
        avformat_free_context(muxer);
        avcodec_free_context(&codec);
        av_packet_free(&packet);
        av_frame_free(&frame);
        av_frame_free(&filtered);
        sws_freeContext(scale);
        avfilter_graph_free(&graph);
    }

    void open();
    void openGifFilters();
    // The graph `description` from a source of RGB frames ("in"), and of
    // `palette`'s kind when given ("palette"), to a sink ("out").
    void makeFilterGraph(const char* description, const AVFrame* palette,
                         AVFilterContext** paletteSource, const AVPixelFormat* sinkFormats);
    void keepInScratch(int64_t tick);
    // `rgb` into a new buffer of `frame`, at `tick`.
    void rgbIntoFrame(int64_t tick);
    // The frame before once more, at `tick`.
    void addLastFrameAt(int64_t tick);
    // `frame` into the filters, which take its buffer.
    void feedFilters(int flags);
    void ditherFromScratch();
    void send(AVFrame* input);
    void writePackets();
    void toRgb(const uint8_t* pixels, int channels);
};

void VideoEncoder::Impl::open() {
    const AVCodec* encoder = avcodec_find_encoder_by_name(info.encoder);
    if (encoder == nullptr) {
        throw VideoExc(what + ": " + missingVideoSupport(info.format));
    }
    // libav opens files by URL: "file:" keeps a colon in the folder's name a colon.
    const std::string url = "file:" + file.temporaryPath();
    check(avformat_alloc_output_context2(&muxer, nullptr, info.muxer, url.c_str()), what);
    // The same frames make the same bytes: no random identifiers (WebM's
    // segment and track ids) and no library version in the file.
    muxer->flags |= AVFMT_FLAG_BITEXACT;
    stream = avformat_new_stream(muxer, nullptr);
    codec = avcodec_alloc_context3(encoder);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (stream == nullptr || codec == nullptr || packet == nullptr || frame == nullptr) {
        fail(what, AVERROR(ENOMEM));
    }
    codec->width = encodedWidth;
    codec->height = encodedHeight;
    codec->pix_fmt = info.pixels;
    codec->time_base = av_inv_q(rate);
    codec->framerate = rate;
    codec->sample_aspect_ratio = AVRational{1, 1};
    // Offline, as many as the machine has; live, the caller's thread alone,
    // at the caller's priority.
    codec->thread_count = effort == VideoEffort::Live ? 1 : 0;
    if (info.pixels == AV_PIX_FMT_YUV420P) {
        // The conversion below uses BT.601's matrix at video range; the
        // pictures are sRGB.
        codec->color_range = AVCOL_RANGE_MPEG;
        codec->colorspace = AVCOL_SPC_SMPTE170M;
        codec->color_primaries = AVCOL_PRI_BT709;
        codec->color_trc = AVCOL_TRC_IEC61966_2_1;
    }
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) {
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVDictionary* options = nullptr;
    if (info.format == VideoFormat::Mp4) {
        av_dict_set(&options, "preset", effort == VideoEffort::Live ? "veryfast" : "medium", 0);
        av_dict_set(&options, "crf", "18", 0);
    } else if (info.format == VideoFormat::WebM) {
        // Constant quality: no bit rate, a quality level.
        codec->bit_rate = 0;
        av_dict_set(&options, "crf", "30", 0);
        av_dict_set(&options, "deadline", effort == VideoEffort::Live ? "realtime" : "good", 0);
        av_dict_set(&options, "cpu-used", effort == VideoEffort::Live ? "8" : "4", 0);
        av_dict_set(&options, "row-mt", "1", 0);
    }
    const int opened = avcodec_open2(codec, encoder, &options);
    av_dict_free(&options);
    check(opened, what + " (" + info.encoder + ")");
    check(avcodec_parameters_from_context(stream->codecpar, codec), what);
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = rate;

    if (info.format == VideoFormat::Gif) {
        openGifFilters();
    } else {
        scale = sws_getContext(
            encodedWidth, encodedHeight, AV_PIX_FMT_RGB24, encodedWidth, encodedHeight, info.pixels,
            SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        if (scale == nullptr) {
            fail(what, AVERROR(ENOMEM));
        }
        const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
        sws_setColorspaceDetails(scale, bt601, 1, bt601, 0, 0, 1 << 16, 1 << 16);
        frame->format = info.pixels;
        frame->width = encodedWidth;
        frame->height = encodedHeight;
        check(av_frame_get_buffer(frame, 0), what);
    }

    check(avio_open(&muxer->pb, url.c_str(), AVIO_FLAG_WRITE), what);
    AVDictionary* muxing = nullptr;
    if (info.format == VideoFormat::Mp4) {
        // The index goes first, so that a player can start before the whole file is there.
        av_dict_set(&muxing, "movflags", "+faststart", 0);
    }
    const int header = avformat_write_header(muxer, &muxing);
    av_dict_free(&muxing);
    check(header, what);
}

void VideoEncoder::Impl::openGifFilters() {
    scratch = std::make_unique<SpoolFile>(
        boost::filesystem::path(file.temporaryPath()).parent_path().string(),
        size_t(encodedWidth) * encodedHeight * 3);
    const AVPixelFormat palette[] = {AV_PIX_FMT_RGB32, AV_PIX_FMT_NONE};
    makeFilterGraph(kGifPaletteFilter, nullptr, nullptr, palette);
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = encodedWidth;
    frame->height = encodedHeight;
}

void VideoEncoder::Impl::makeFilterGraph(const char* description, const AVFrame* palette,
                                         AVFilterContext** paletteSource,
                                         const AVPixelFormat* sinkFormats) {
    avfilter_graph_free(&graph);
    graph = avfilter_graph_alloc();
    if (filtered == nullptr) {
        filtered = av_frame_alloc();
    }
    if (graph == nullptr || filtered == nullptr) {
        fail(what, AVERROR(ENOMEM));
    }
    const AVRational timeBase = codec->time_base;
    const auto makeSource = [&](AVFilterContext** context, const char* name, int w, int h,
                                int pixels) {
        char arguments[160];
        std::snprintf(arguments, sizeof arguments,
                      "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1", w, h,
                      pixels, timeBase.num, timeBase.den);
        check(avfilter_graph_create_filter(context, avfilter_get_by_name("buffer"), name,
                                           arguments, nullptr, graph),
              what);
    };
    makeSource(&source, "in", encodedWidth, encodedHeight, AV_PIX_FMT_RGB24);
    if (palette != nullptr) {
        makeSource(paletteSource, "palette", palette->width, palette->height, palette->format);
    }
    check(avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                       nullptr, graph),
          what);
    check(av_opt_set_int_list(sink, "pix_fmts", sinkFormats, AV_PIX_FMT_NONE,
                              AV_OPT_SEARCH_CHILDREN),
          what);
    // The graph's open ends, by the labels in `description`.
    AVFilterInOut* from = avfilter_inout_alloc();
    AVFilterInOut* to = avfilter_inout_alloc();
    AVFilterInOut* fromPalette = palette != nullptr ? avfilter_inout_alloc() : nullptr;
    if (from == nullptr || to == nullptr || (palette != nullptr && fromPalette == nullptr)) {
        avfilter_inout_free(&from);
        avfilter_inout_free(&to);
        avfilter_inout_free(&fromPalette);
        fail(what, AVERROR(ENOMEM));
    }
    from->name = av_strdup("in");
    from->filter_ctx = source;
    from->next = fromPalette;
    if (fromPalette != nullptr) {
        fromPalette->name = av_strdup("palette");
        fromPalette->filter_ctx = *paletteSource;
    }
    to->name = av_strdup("out");
    to->filter_ctx = sink;
    const int parsed = avfilter_graph_parse_ptr(graph, description, &to, &from, nullptr);
    avfilter_inout_free(&from);
    avfilter_inout_free(&to);
    check(parsed, what);
    check(avfilter_graph_config(graph, nullptr), what);
}

// [SECTION] Frames

// Straight alpha over black is colour times alpha; an odd side padded to even
// repeats its last column or row.
void VideoEncoder::Impl::toRgb(const uint8_t* pixels, int channels) {
    rgb.resize(size_t(encodedWidth) * encodedHeight * 3);
    for (int y = 0; y < encodedHeight; ++y) {
        const uint8_t* in = pixels + size_t(std::min(y, height - 1)) * width * channels;
        uint8_t* out = rgb.data() + size_t(y) * encodedWidth * 3;
        for (int x = 0; x < encodedWidth; ++x) {
            const uint8_t* p = in + size_t(std::min(x, width - 1)) * channels;
            if (channels == 4) {
                for (int c = 0; c < 3; ++c) {
                    out[3 * x + c] = uint8_t((p[c] * p[3] + 127) / 255);
                }
            } else {
                out[3 * x] = p[0];
                out[3 * x + 1] = p[1];
                out[3 * x + 2] = p[2];
            }
        }
    }
}

// The frame in `rgb` counts towards the palette and waits in the scratch file.
void VideoEncoder::Impl::keepInScratch(int64_t tick) {
    scratch->append(rgb.data());
    scratchTicks.push_back(tick);
    rgbIntoFrame(tick);
    // Counted now, so that the filter's queue never holds the frames.
    feedFilters(AV_BUFFERSRC_FLAG_PUSH);
}

void VideoEncoder::Impl::addLastFrameAt(int64_t tick) {
    if (graph != nullptr) {
        keepInScratch(tick);
    } else {
        // The encoder took a reference to the frame's buffer: sending it again
        // with another time leaves the one before as it was.
        frame->pts = tick;
        send(frame);
    }
    lastTick = tick;
    ++frames;
}

void VideoEncoder::Impl::rgbIntoFrame(int64_t tick) {
    check(av_frame_get_buffer(frame, 0), what);
    for (int y = 0; y < encodedHeight; ++y) {
        std::copy_n(rgb.data() + size_t(y) * encodedWidth * 3, size_t(encodedWidth) * 3,
                    frame->data[0] + size_t(y) * frame->linesize[0]);
    }
    frame->pts = tick;
}

void VideoEncoder::Impl::feedFilters(int flags) {
    check(av_buffersrc_add_frame_flags(source, frame, flags), what);
    // The buffer went with it; the next frame keeps the shape.
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = encodedWidth;
    frame->height = encodedHeight;
}

// Takes the palette from every frame's colours, then reads each frame back
// from the scratch file, dithers it to the palette and encodes it.
void VideoEncoder::Impl::ditherFromScratch() {
    check(av_buffersrc_add_frame(source, nullptr), what);
    AVFrame* palette = av_frame_alloc();
    if (palette == nullptr) {
        fail(what, AVERROR(ENOMEM));
    }
    const int made = av_buffersink_get_frame(sink, palette);
    AVFilterContext* paletteSource = nullptr;
    const AVPixelFormat indexed[] = {AV_PIX_FMT_PAL8, AV_PIX_FMT_NONE};
    try {
        check(made, what);
        makeFilterGraph(kGifDitherFilter, palette, &paletteSource, indexed);
        check(av_buffersrc_add_frame(paletteSource, palette), what);
    } catch (...) {
        av_frame_free(&palette);
        throw;
    }
    av_frame_free(&palette);
    check(av_buffersrc_add_frame(paletteSource, nullptr), what);

    const auto encodeDithered = [this] {
        for (;;) {
            const int got = av_buffersink_get_frame(sink, filtered);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
                return;
            }
            check(got, what);
            send(filtered);
            av_frame_unref(filtered);
        }
    };
    for (size_t k = 0; k < scratchTicks.size(); ++k) {
        scratch->readRecord(k, rgb.data());
        rgbIntoFrame(scratchTicks[k]);
        feedFilters(0);
        encodeDithered();
    }
    check(av_buffersrc_add_frame(source, nullptr), what);
    encodeDithered();
}

// One frame, or none to drain, into the encoder, and what comes out into the file.
void VideoEncoder::Impl::send(AVFrame* input) {
    check(avcodec_send_frame(codec, input), what);
    writePackets();
}

void VideoEncoder::Impl::writePackets() {
    for (;;) {
        const int received = avcodec_receive_packet(codec, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return;
        }
        check(received, what);
        // A frame lasts a tick, up to where the next tick falls in the file's own
        // time base: the clip ends at (last tick + 1) / fps, not a rounding off it.
        // The muxers take the last frame's length from this.
        const int64_t end = av_rescale_q(packet->pts + 1, codec->time_base, stream->time_base);
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->duration = end - packet->pts;
        packet->stream_index = stream->index;
        check(av_interleaved_write_frame(muxer, packet), what);
    }
}

VideoEncoder::VideoEncoder(const std::string& path, VideoFormat format, int width, int height,
                           double fps, VideoEffort effort, VideoPacing pacing) {
    assert(width > 0 && height > 0 && fps > 0);
    if (fps > maxVideoFps(format)) {
        throw VideoExc("cannot write " + path + ": a " + videoFormatName(format) +
                       " keeps at most " + std::to_string(int(maxVideoFps(format))) +
                       " frames a second");
    }
    quietenLibav();
    impl_ = std::make_unique<Impl>(path, infoOf(format), width, height, fps, effort, pacing);
    impl_->open();
}

VideoEncoder::~VideoEncoder() = default;

int VideoEncoder::encodedWidth() const {
    return impl_->encodedWidth;
}

int VideoEncoder::encodedHeight() const {
    return impl_->encodedHeight;
}

int VideoEncoder::frameCount() const {
    return impl_->frames;
}

bool VideoEncoder::addFrame(const uint8_t* pixels, int channels, double seconds) {
    Impl& d = *impl_;
    assert(!d.finished && (channels == 3 || channels == 4));
    const int64_t tick = std::llround(seconds * d.rate.num / d.rate.den);
    if (tick <= d.lastTick) {
        return false;
    }
    if (d.pacing == VideoPacing::EveryTick && d.frames > 0) {
        // The frame before is still in `rgb` and `frame`.
        for (int64_t gap = d.lastTick + 1; gap < tick; ++gap) {
            d.addLastFrameAt(gap);
        }
    }
    d.toRgb(pixels, channels);
    if (d.graph != nullptr) {
        d.keepInScratch(tick);
    } else {
        // The encoder may still hold the last frame's buffer.
        check(av_frame_make_writable(d.frame), d.what);
        const uint8_t* planes[] = {d.rgb.data()};
        const int strides[] = {d.encodedWidth * 3};
        sws_scale(d.scale, planes, strides, 0, d.encodedHeight, d.frame->data, d.frame->linesize);
        d.frame->pts = tick;
        d.send(d.frame);
    }
    d.lastTick = tick;
    ++d.frames;
    return true;
}

// [SECTION] Finishing

void VideoEncoder::finish() {
    complete();
    impl_->file.commit();
}

bool VideoEncoder::commitNew(const std::string& path) {
    assert(impl_->completed);
    return impl_->file.commitNew(path);
}

void VideoEncoder::complete() {
    Impl& d = *impl_;
    assert(!d.finished);
    d.finished = true;
    if (d.frames == 0) {
        throw VideoExc(d.what + ": a clip needs at least one frame");
    }
    if (d.graph != nullptr) {
        // The GIF muxer gives the last frame the delay before it, unless told.
        const AVRational codecBase = d.codec->time_base;
        const AVRational fileBase = d.stream->time_base;
        const int64_t lastDelay = av_rescale_q(d.lastTick + 1, codecBase, fileBase) -
                                  av_rescale_q(d.lastTick, codecBase, fileBase);
        check(av_opt_set_int(d.muxer->priv_data, "final_delay", lastDelay, 0), d.what);
        d.ditherFromScratch();
    }
    d.send(nullptr);
    check(av_write_trailer(d.muxer), d.what);
    check(avio_closep(&d.muxer->pb), d.what);
    d.completed = true;
}

}  // namespace thalorin::io
