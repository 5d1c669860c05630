#pragma once
// Reads a video file with FFmpeg's libraries: its pictures one after another
// as RGBA with their times, and its whole sound track at once as 16-bit
// stereo. Only the desktop host uses it; the game never sees FFmpeg.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct VideoFrame {
    int width = 0;
    int height = 0;
    double seconds = 0;          // when the picture is due, from the start
    std::vector<uint8_t> rgba;   // width * height * 4 bytes, top row first
};

struct VideoSound {
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;
    std::vector<int16_t> samples;  // interleaved left, right
    double seconds() const { return static_cast<double>(samples.size()) / (RATE * CHANNELS); }
};

class VideoDecoder {
public:
    // Null with the reason in `error` when the file is missing, unreadable or
    // holds no picture stream.
    static std::unique_ptr<VideoDecoder> open(const std::string& path, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const;
    int height() const;
    // Seconds of the file, 0 when it does not say.
    double duration() const;

    // The next picture; false at the end (or when the rest cannot be decoded,
    // with the reason in error()).
    bool nextFrame(VideoFrame& frame);
    const std::string& error() const { return error_; }

    // The sound track of `path` (empty when there is none or it cannot be read).
    static VideoSound readSound(const std::string& path, std::string& error);
    // A plain WAV file of the sound, for the audio device.
    static bool writeWav(const VideoSound& sound, const std::string& path);

private:
    struct State;
    VideoDecoder();
    std::unique_ptr<State> state_;
    std::string error_;
};
