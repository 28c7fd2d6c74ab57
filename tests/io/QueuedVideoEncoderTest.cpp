// The queue between the thread that hands frames over and the worker that
// encodes them, with a stand-in encoding step that notes what it is given,
// can fail on a chosen frame, and can be held back: frames arrive in their
// order and the right way up, a failure reaches the caller and no longer
// holds it up, and closing waits for the frames still queued.

#include "io/QueuedVideoEncoder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "io/VideoEncoder.h"

namespace thalorin::io {
namespace {

constexpr int kWidth = 2;
constexpr int kHeight = 3;
constexpr size_t kCapacity = 2;

// A frame whose row r from the top is filled with `number` * 10 + r, handed
// over bottom row first.
io::QueuedVideoEncoder::Frame numberedFrame(int number, double seconds) {
    io::QueuedVideoEncoder::Frame frame;
    frame.seconds = seconds;
    for (int bottomUp = 0; bottomUp < kHeight; ++bottomUp) {
        const int fromTop = kHeight - 1 - bottomUp;
        frame.rgb.insert(frame.rgb.end(), size_t(kWidth) * 3, uint8_t(number * 10 + fromTop));
    }
    return frame;
}

// What the encoding step saw, and a gate that holds it back while shut.
class StandInEncoder {
public:
    struct Seen {
        int number;  // the frame's, from its top row
        bool topFirst;
        double seconds;
    };

    io::QueuedVideoEncoder::EncodeFrame step() {
        return [this](const uint8_t* rgb, double seconds) {
            std::unique_lock<std::mutex> lock(mutex_);
            opened_.wait(lock, [this] { return open_; });
            const int number = rgb[0] / 10;
            bool topFirst = true;
            for (int r = 0; r < kHeight; ++r) {
                topFirst = topFirst && rgb[size_t(r) * kWidth * 3] == number * 10 + r;
            }
            seen_.push_back({number, topFirst, seconds});
            if (number == failOn_) {
                throw io::VideoExc("cannot write clip.mp4: No space left on device");
            }
            return number != leaveOut_ ? 1 : 0;
        };
    }
    void failOn(int number) { failOn_ = number; }
    void leaveOut(int number) { leaveOut_ = number; }
    void shut() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    std::vector<Seen> seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
    int failOn_ = -1;
    int leaveOut_ = -1;
    std::vector<Seen> seen_;
};

// What the worker reported when it finished.
struct Finished {
    int calls = 0;
    int frames = 0;
    bool failed = false;
    std::string failure;
};

io::QueuedVideoEncoder::Finish noteFinish(Finished& finished) {
    return [&finished](const io::QueuedVideoEncoder& encoded) {
        ++finished.calls;
        finished.frames = encoded.frames();
        finished.failed = encoded.failed();
        finished.failure = encoded.failure();
    };
}

// A frame the clip leaves out is told so, and the count and the last time
// are the kept frames'.
TEST(QueuedVideoEncoder, FramesReachTheEncoderInTheirOrderTopRowFirst) {
    StandInEncoder encoder;
    encoder.leaveOut(2);
    Finished finished;
    std::vector<int> kept;  // the worker's until it is done
    io::QueuedVideoEncoder queue(kWidth, kHeight, kCapacity, encoder.step(), noteFinish(finished));
    const double times[] = {0.0, 0.016, 0.016, 0.05, 0.07, 0.1};
    for (int n = 0; n < 6; ++n) {
        io::QueuedVideoEncoder::Frame frame = numberedFrame(n, times[n]);
        frame.encoded = [&kept, n](bool wasKept) {
            if (wasKept) {
                kept.push_back(n);
            }
        };
        queue.push(std::move(frame));
    }
    queue.close();
    queue.wait();

    const std::vector<StandInEncoder::Seen> seen = encoder.seen();
    ASSERT_EQ(seen.size(), 6u);
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(seen[size_t(n)].number, n);
        EXPECT_TRUE(seen[size_t(n)].topFirst);
        EXPECT_EQ(seen[size_t(n)].seconds, times[n]);
    }
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_TRUE(queue.done());
    EXPECT_FALSE(queue.failed());
    EXPECT_EQ(queue.frames(), 5);
    EXPECT_EQ(queue.seconds(), 0.1);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(finished.frames, 5);
}

// Either the encoder or the frame's own work may fail: the caller reads why,
// the frames after it are dropped unencoded, and a caller with more frames
// than the queue holds is not kept waiting for room that never comes.
TEST(QueuedVideoEncoder, AFailureReachesTheCallerAndEndsTheEncoding) {
    const struct {
        const char* name;
        bool keptFails;
        std::string failure;
    } cases[] = {
        {"the encoder fails", false, "cannot write clip.mp4: No space left on device"},
        {"the frame's own work fails", true, "cannot write spool: Disk quota exceeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInEncoder encoder;
        if (!c.keptFails) {
            encoder.failOn(1);
        }
        Finished finished;
        io::QueuedVideoEncoder queue(kWidth, kHeight, kCapacity, encoder.step(),
                                     noteFinish(finished));
        for (int n = 0; n < 2; ++n) {
            io::QueuedVideoEncoder::Frame frame = numberedFrame(n, 0.1 * n);
            if (c.keptFails && n == 1) {
                frame.encoded = [](bool) {
                    throw io::VideoExc("cannot write spool: Disk quota exceeded");
                };
            }
            queue.push(std::move(frame));
        }
        // The failure shows while the caller goes on handing frames over.
        for (int n = 2; !queue.failed(); ++n) {
            queue.push(numberedFrame(n % 25, 0.1 * n));
        }
        EXPECT_EQ(queue.failure(), c.failure);
        encoder.shut();  // a frame encoded after the failure would hang here
        for (int n = 0; n < int(4 * kCapacity); ++n) {
            queue.push(numberedFrame(n, 10.0 + n));
        }
        queue.close();
        queue.wait();
        encoder.open();
        const std::vector<StandInEncoder::Seen> seen = encoder.seen();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen.back().number, 1);
        EXPECT_EQ(queue.frames(), 1);
        EXPECT_EQ(finished.calls, 1);
        EXPECT_TRUE(finished.failed);
        EXPECT_EQ(finished.failure, c.failure);
    }
}

// Frames still queued when the clip is closed, or the queue destroyed, are
// encoded before the worker finishes.
TEST(QueuedVideoEncoder, ClosingWaitsForTheFramesStillQueued) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        StandInEncoder encoder;
        encoder.shut();
        Finished finished;
        auto queue = std::make_unique<io::QueuedVideoEncoder>(kWidth, kHeight, kCapacity,
                                                              encoder.step(), noteFinish(finished));
        // One frame at the shut gate and the queue full behind it: nothing
        // encoded yet.
        for (int n = 0; n <= int(kCapacity); ++n) {
            queue->push(numberedFrame(n, 0.1 * n));
        }
        EXPECT_FALSE(queue->done());
        if (destroy) {
            std::thread opener([&encoder] { encoder.open(); });
            queue.reset();
            opener.join();
        } else {
            queue->close();
            encoder.open();
            queue->wait();
            EXPECT_TRUE(queue->done());
        }
        EXPECT_EQ(encoder.seen().size(), kCapacity + 1);
        EXPECT_EQ(finished.calls, 1);
        EXPECT_EQ(finished.frames, int(kCapacity) + 1);
    }
}

}  // namespace
}  // namespace thalorin::io
