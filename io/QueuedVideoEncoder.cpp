/*
 * Frames wait in a bounded deque between a caller's push() and a worker thread started by the
 * constructor, which pops each one, flips its rows top first and hands it to encodeFrame_. One
 * mutex guards queue_, closing_ and failure_, and one condition variable wakes both sides. After a
 * throw, failed_ is set and later frames are popped but dropped. Once close() has been called and
 * the queue is empty, the worker runs finish_ and sets done_.
 */
#include "io/QueuedVideoEncoder.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <exception>

namespace thalorin::io {

namespace {

// The worker's niceness: well below the frame's threads.
constexpr int kWorkerNice = 10;

}  // namespace

QueuedVideoEncoder::QueuedVideoEncoder(int width, int height, size_t capacity, EncodeFrame encode,
                                       Finish finish)
    : width_(width),
      height_(height),
      capacity_(capacity),
      encodeFrame_(std::move(encode)),
      finish_(std::move(finish)),
      worker_([this] { run(); }) {
    assert(capacity > 0 && "a queue that holds no frame would block the caller for good");
}

QueuedVideoEncoder::~QueuedVideoEncoder() {
    // close() must come first: the worker waits until a frame or closing_ arrives, so joining
    // without it would wait for good.
    close();
    wait();
}

void QueuedVideoEncoder::push(Frame frame) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        assert(!closing_ && "a frame after close()");
        // failed_ lets the caller go on at once; a frame queued after a failure is still popped by
        // the worker, which drops it.
        changed_.wait(lock, [this] { return queue_.size() < capacity_ || failed_; });
        queue_.push_back(std::move(frame));
    }
    changed_.notify_all();
}

void QueuedVideoEncoder::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
}

void QueuedVideoEncoder::wait() {
    // joinable() makes a second call, such as the destructor's after an explicit wait(), do
    // nothing.
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::string QueuedVideoEncoder::failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

void QueuedVideoEncoder::run() {
    // With a software rasteriser the frame's own threads need the cores; the
    // queue bounds how far the encoder may fall behind.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
    for (;;) {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The loop ends only on an empty queue after close(), so every frame queued before
            // close() is taken first.
            changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
            if (queue_.empty()) {
                break;
            }
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();
        if (failed_) {
            continue;  // the caller ends the clip when it sees the failure
        }
        try {
            encode(frame);
        } catch (const std::exception& e) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                failure_ = e.what();
                failed_ = true;
            }
            changed_.notify_all();  // a caller waiting for room goes on
        }
    }
    if (finish_) {
        finish_(*this);
    }
    done_ = true;
}

void QueuedVideoEncoder::encode(Frame& frame) {
    const size_t row = size_t(width_) * 3;
    // Swaps row pairs from both ends inward: for height 5, rows 0 and 4, then 1 and 3, and the
    // middle row 2 stays.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(frame.rgb.begin() + std::ptrdiff_t(row * size_t(top)),
                         frame.rgb.begin() + std::ptrdiff_t(row * size_t(top + 1)),
                         frame.rgb.begin() + std::ptrdiff_t(row * size_t(bottom)));
    }
    const int gained = encodeFrame_(frame.rgb.data(), frame.seconds);
    if (frame.encoded) {
        frame.encoded(gained > 0);
    }
    if (gained > 0) {
        seconds_ = frame.seconds;
        frames_ += gained;
    }
}

}  // namespace thalorin::io
