/*
 * Opens the clip with libavformat, decodes its first stream with the decoder for that stream's
 * codec, and converts each decoded frame to packed RGB24 with swscale, keeping its time in seconds
 * beside its pixels. Packets are read in file order: each is sent to the decoder, and the receive
 * lambda then drains every frame that is ready. After the last packet, a null packet puts the
 * decoder into draining, so the frames it still holds also arrive.
 */
#include "tests/support/VideoPlayback.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace thalorin::test {

Playback play(const std::string& path) {
    Playback result;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) {
        result.error = "cannot open " + path;
        return result;
    }
    avformat_find_stream_info(input, nullptr);
    const AVStream* stream = input->streams[0];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, stream->codecpar);
    avcodec_open2(codec, decoder, nullptr);
    result.codec = decoder->name;
    result.width = codec->width;
    result.height = codec->height;
    // The container's duration is in AV_TIME_BASE units (microseconds): 2500000 gives 2.5 s.
    result.duration = double(input->duration) / AV_TIME_BASE;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* toRgb = nullptr;
    const auto receive = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            // The timestamp counts in the stream's time base: with a time base of 1/30, a
            // timestamp of 45 gives 1.5 s.
            result.times.push_back(frame->best_effort_timestamp * av_q2d(stream->time_base));
            // swscale's fast YUV-to-RGB path left the last two pixels of a
            // 34-pixel row black; its exact path keeps them.
            toRgb = sws_getCachedContext(
                toRgb, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                frame->height, AV_PIX_FMT_RGB24,
                SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
            // Packed RGB24 with no row padding: three bytes a pixel, so a 34 by 20 frame takes
            // 2040 bytes, and the stride below must match.
            std::vector<uint8_t> rgb(size_t(frame->width) * frame->height * 3);
            uint8_t* planes[] = {rgb.data()};
            const int strides[] = {frame->width * 3};
            sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, planes, strides);
            result.frames.push_back(std::move(rgb));
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        receive();
    }
    avcodec_send_packet(codec, nullptr);
    receive();
    sws_freeContext(toRgb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&input);
    return result;
}

}  // namespace thalorin::test
