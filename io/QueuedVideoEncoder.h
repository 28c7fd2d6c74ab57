#pragma once
// Frames handed over by one thread and encoded on a worker thread of their
// own, through a queue of a few frames that blocks the caller when full, so
// that no frame is lost and memory stays bounded. The worker runs below the
// caller's priority: the caller's frame comes first, and the encoder catches
// up while it waits.
//
// Frames come with rows bottom first, as a GL read-back gives them; the
// encoding step gets them top first. A failure of a frame's work ends the
// encoding: the frames after it are dropped, and the caller reads why.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace thalorin::io {

class QueuedVideoEncoder {
public:
    // One frame into the clip, RGB rows top first, at its time from the
    // clip's start: the frames the clip gained, 0 when it left the frame out
    // (VideoEncoder::addFrame), more when it repeated the one before to keep
    // its rate. Throws when encoding fails. On the worker.
    using EncodeFrame = std::function<int(const uint8_t* rgb, double seconds)>;

    struct Frame {
        std::vector<uint8_t> rgb;  // width x height x 3, rows bottom first
        double seconds = 0;
        // On the worker once the frame is encoded: whether the clip kept it.
        // A throw fails as the encoder's does.
        std::function<void(bool kept)> encoded;
    };

    // On the worker once close() was called and every frame before it
    // encoded (or dropped after a failure), with what this object reports.
    using Finish = std::function<void(const QueuedVideoEncoder&)>;

    // Starts the worker for frames of width x height, `capacity` of them
    // waiting at most.
    QueuedVideoEncoder(int width, int height, size_t capacity, EncodeFrame encode, Finish finish);
    // Closes and waits for the worker: the frames queued are encoded first.
    ~QueuedVideoEncoder();
    QueuedVideoEncoder(const QueuedVideoEncoder&) = delete;
    QueuedVideoEncoder& operator=(const QueuedVideoEncoder&) = delete;

    // Queues a frame, waiting while `capacity` frames wait, unless encoding
    // has failed. Not after close().
    void push(Frame frame);
    // No frame follows: the worker encodes those queued, runs `finish` and ends.
    void close();
    // `finish` has run.
    bool done() const { return done_; }
    // Waits until the worker has ended; after close().
    void wait();

    // Encoding failed; failure() says why.
    bool failed() const { return failed_; }
    std::string failure() const;
    // The frames the clip holds, and the time of the last one handed over
    // that it kept.
    int frames() const { return frames_; }
    double seconds() const { return seconds_; }

private:
    void run();
    void encode(Frame& frame);

    const int width_;
    const int height_;
    const size_t capacity_;
    EncodeFrame encodeFrame_;
    Finish finish_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> queue_;
    bool closing_ = false;
    std::string failure_;

    std::atomic<int> frames_{0};
    std::atomic<double> seconds_{0};
    std::atomic<bool> failed_{false};
    std::atomic<bool> done_{false};
    // Last: it starts once everything it reads is made.
    std::thread worker_;
};

}  // namespace thalorin::io
