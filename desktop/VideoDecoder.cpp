/*
 * Decodes video files through FFmpeg, pictures one at a time and sound in one go. Stream opens a
 * file with the decoder for one kind of stream, and its receive() loop serves both nextFrame() and
 * readSound(). A VideoDecoder keeps its Stream, packet, frame and scaler in State from open()
 * until it is destroyed, while readSound() opens the file separately and leaves the picture
 * position alone. writeWav() turns the samples into a file by itself.
 */
#include "desktop/VideoDecoder.h"

#include <cstdio>
#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/base/WritableFile.h"

namespace {

std::string averror(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// One opened stream of a file with its decoder.
struct Stream {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int index = -1;

    // Also cleans up after an open() that stopped halfway: both calls accept a pointer that is
    // still null.
    ~Stream() {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool open(const std::string& path, AVMediaType type, std::string& error) {
        int rc = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (rc < 0) {
            error = path + ": " + averror(rc);
            return false;
        }
        // Some formats tell too little in their header, so FFmpeg reads some packets ahead to fill
        // in the stream parameters used below.
        rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0) {
            error = path + ": " + averror(rc);
            return false;
        }
        const AVCodec* decoder = nullptr;
        index = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (index < 0 || !decoder) {
            error = path + (type == AVMEDIA_TYPE_VIDEO ? ": no picture stream" : ": no sound stream");
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        // The decoder context starts out blank; size, sample format and codec data have to be
        // copied from the stream before it is opened.
        if (!codec || avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0) {
            error = path + ": the decoder cannot be set up";
            return false;
        }
        codec->thread_count = 1;  // the same pictures every run
        rc = avcodec_open2(codec, decoder, nullptr);
        if (rc < 0) {
            error = path + ": " + averror(rc);
            return false;
        }
        return true;
    }

    // Feeds packets until the decoder gives a frame; false at the end or on
    // an error (then `error` is set).
    bool receive(AVPacket* packet, AVFrame* frame, bool& draining, std::string& error) {
        // Asks for a frame first and feeds a packet only when the decoder wants more, because one
        // packet may give no frame or several.
        for (;;) {
            int rc = avcodec_receive_frame(codec, frame);
            if (rc == 0) return true;
            // The normal end leaves `error` untouched, which is how callers tell it from a
            // failure.
            if (rc == AVERROR_EOF) return false;
            if (rc != AVERROR(EAGAIN)) {
                error = "decoding: " + averror(rc);
                return false;
            }
            // Once draining there is no more input to give, so asking again would loop forever.
            if (draining) return false;
            rc = av_read_frame(format, packet);
            if (rc < 0) {
                // The null packet makes the decoder hand out the frames it still holds back. The
                // flag belongs to the caller, because the draining may last over several calls.
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // Packets of the file's other streams are read too, and dropped.
            if (packet->stream_index == index) {
                rc = avcodec_send_packet(codec, packet);
                if (rc < 0 && rc != AVERROR(EAGAIN)) {
                    av_packet_unref(packet);
                    error = "decoding: " + averror(rc);
                    return false;
                }
            }
            // Each packet read holds a reference to its data, which has to be released before the
            // next read.
            av_packet_unref(packet);
        }
    }
};

}  // namespace

// The destructor's body runs before `stream` is destroyed, so the scaler, frame and packet go
// first and the decoder and file last.
struct VideoDecoder::State {
    Stream stream;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scale = nullptr;
    bool draining = false;
    bool ended = false;

    ~State() {
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

VideoDecoder::VideoDecoder() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& path, std::string& error) {
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder());
    State& s = *decoder->state_;
    // The two were allocated when State was built, and a constructor has no way to return null, so
    // they are checked here.
    if (!s.packet || !s.frame) {
        error = "out of memory";
        return nullptr;
    }
    std::error_code ec;
    // With `ec` passed in, a path that cannot be examined gives false instead of throwing, and the
    // open below reports the reason.
    if (std::filesystem::is_directory(path, ec)) {
        // FFmpeg would call it "No such file or directory".
        error = path + ": is a folder, not a video file";
        return nullptr;
    }
    if (!s.stream.open(path, AVMEDIA_TYPE_VIDEO, error)) return nullptr;
    if (s.stream.codec->width <= 0 || s.stream.codec->height <= 0) {
        error = path + ": the pictures have no size";
        return nullptr;
    }
    return decoder;
}

int VideoDecoder::width() const { return state_->stream.codec->width; }
int VideoDecoder::height() const { return state_->stream.codec->height; }

double VideoDecoder::duration() const {
    const AVFormatContext* format = state_->stream.format;
    // FFmpeg counts in millionths of a second, so 12500000 gives 12.5. Its mark for an unknown
    // duration is negative and ends up as 0.
    return format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
}

bool VideoDecoder::nextFrame(VideoFrame& out) {
    State& s = *state_;
    // The end is final: after the last picture or a failure the decoder is not asked again.
    if (s.ended) return false;
    if (!s.stream.receive(s.packet, s.frame, s.draining, error_)) {
        s.ended = true;
        return false;
    }
    const int w = s.frame->width;
    const int h = s.frame->height;
    // Size and format come from the frame itself. The scaler is reused while they stay the same
    // and rebuilt when they change midway; width and height stay as they are, only the pixel
    // format is converted.
    s.scale = sws_getCachedContext(s.scale, w, h, static_cast<AVPixelFormat>(s.frame->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scale) {
        error_ = "the pictures cannot be converted";
        s.ended = true;
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    uint8_t* planes[1] = {out.rgba.data()};
    // Rows are packed without padding: a picture 640 wide has 2560 bytes a row.
    int strides[1] = {w * 4};
    sws_scale(s.scale, s.frame->data, s.frame->linesize, 0, h, planes, strides);
    const AVStream* stream = s.stream.format->streams[s.stream.index];
    int64_t pts = s.frame->best_effort_timestamp;
    out.seconds = pts == AV_NOPTS_VALUE ? 0 : pts * av_q2d(stream->time_base);
    // Times count from the stream's own start. With a time base of 1/90000 and a start of 3000, a
    // stamp of 93000 gives 1.0 second.
    if (stream->start_time != AV_NOPTS_VALUE) out.seconds -= stream->start_time * av_q2d(stream->time_base);
    // The pixels are already copied into `out`, so the decoder can have its buffer back.
    av_frame_unref(s.frame);
    return true;
}

VideoSound VideoDecoder::readSound(const std::string& path, std::string& error) {
    VideoSound sound;
    Stream stream;
    if (!stream.open(path, AVMEDIA_TYPE_AUDIO, error)) return sound;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* resample = nullptr;
    if (swr_alloc_set_opts2(&resample, &stereo, AV_SAMPLE_FMT_S16, VideoSound::RATE, &stream.codec->ch_layout,
                            stream.codec->sample_fmt, stream.codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(resample) < 0) {
        swr_free(&resample);
        error = path + ": the sound cannot be converted";
        return sound;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool draining = false;
    std::vector<int16_t> chunk;
    // If decoding fails partway, the samples gathered so far are still returned, with `error` set.
    while (stream.receive(packet, frame, draining, error)) {
        // An upper bound per channel that includes samples the resampler still holds, so the chunk
        // is large enough for what comes out.
        int room = swr_get_out_samples(resample, frame->nb_samples);
        chunk.resize(static_cast<std::size_t>(room) * VideoSound::CHANNELS);
        uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
        int got = swr_convert(resample, outPlanes, room, const_cast<const uint8_t**>(frame->extended_data),
                              frame->nb_samples);
        // `got` counts samples per channel: 1024 samples at 48000 Hz become about 941 at 44100,
        // which is 1882 values in stereo. The rest of the chunk is unused room and is left out.
        if (got > 0) sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + got * VideoSound::CHANNELS);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resample);
    return sound;
}

bool VideoDecoder::writeWav(const VideoSound& sound, const std::string& path) {
    std::string out;
    // Shifting writes the lowest byte first, as WAV requires, whatever the machine's own byte
    // order.
    auto u32 = [&out](uint32_t v) {
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
        out.append(b, 4);
    };
    auto u16 = [&out](uint16_t v) {
        const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
        out.append(b, 2);
    };
    const uint32_t bytes = static_cast<uint32_t>(sound.samples.size() * sizeof(int16_t));
    out.append("RIFF", 4);
    // The size after "RIFF" leaves out the first 8 bytes: the header has 44, so 36 of them count
    // along with the samples. One second of sound is 176400 bytes and gives 176436.
    u32(36 + bytes);
    out.append("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(VideoSound::CHANNELS);
    u32(VideoSound::RATE);
    // Bytes per second, 44100 * 2 * 2 = 176400; the next field is the 4 bytes of one left and
    // right pair.
    u32(VideoSound::RATE * VideoSound::CHANNELS * 2);
    u16(VideoSound::CHANNELS * 2);
    u16(16);
    out.append("data", 4);
    u32(bytes);
    // Little-endian hosts write the samples as they lie.
    for (int16_t sample : sound.samples) u16(static_cast<uint16_t>(sample));
    eng::WritableFile file = eng::openWritableFile(path, eng::WriteMode::Replace);
    // The flush brings out write errors that buffering would hide until the file is closed, such
    // as a full disk.
    return file && std::fwrite(out.data(), 1, out.size(), file.get()) == out.size() && std::fflush(file.get()) == 0;
}
