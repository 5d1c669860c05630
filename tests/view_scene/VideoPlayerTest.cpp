// The desktop host's video player: frame by frame on the fixed clock, skipped
// by a tap or the back key, and never a dead end for a file it cannot play.

#include "SceneTestSupport.h"

#include <fstream>
#include <iterator>

#include "desktop/EngineHostUi.h"
#include "desktop/GuideVideoLayer.h"
#include "desktop/VideoDecoder.h"

namespace {

using scenetest::SceneTest;

// An empty scene is run for the player to be added to. A test finds the player among that scene's
// children, and its absence means that the video has ended.
class VideoPlayerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = eng::Scene::create();
        runScene(scene);
    }
    GuideVideoLayer* player() const {
        for (eng::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<GuideVideoLayer*>(child)) return layer;
        return nullptr;
    }
    void play(const std::string& file) {
        // The callback only counts. The counter is not cleared between videos, so a test that
        // plays three expects 1, 2 and then 3.
        ui.playVideo(file, [this] { ++finished; });
        backend->step(1);
    }
    EngineHostUi ui{false, false};
    eng::Scene* scene = nullptr;
    int finished = 0;
};

TEST_F(VideoPlayerTest, TheDecoderGivesEveryPictureInOrderAndTheSound) {
    std::string error;
    std::unique_ptr<VideoDecoder> decoder = VideoDecoder::open(SHARPEYES_VIDEO_FIXTURE, error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->width(), 64);
    EXPECT_EQ(decoder->height(), 36);
    VideoFrame frame;
    std::vector<double> times;
    while (decoder->nextFrame(frame)) {
        // Four bytes per pixel without padding: 64 * 36 * 4 = 9216 bytes for each picture.
        ASSERT_EQ(frame.rgba.size(), 64u * 36 * 4);
        times.push_back(frame.seconds);
    }
    EXPECT_TRUE(decoder->error().empty()) << decoder->error();
    ASSERT_EQ(times.size(), 10u);
    // Pictures are 0.1 s apart, so the tenth starts at 0.9 s and the video lasts about 1 s.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], i * 0.1, 1e-6);

    VideoSound sound = VideoDecoder::readSound(SHARPEYES_VIDEO_FIXTURE, error);
    EXPECT_NEAR(sound.seconds(), 1.0, 0.05);
    const std::string wav = dir + "/sound.wav";
    ASSERT_TRUE(VideoDecoder::writeWav(sound, wav));
    // A plain WAV header takes 44 bytes, followed by two bytes for each 16-bit sample.
    EXPECT_EQ(std::filesystem::file_size(wav), 44 + sound.samples.size() * 2);
}

TEST_F(VideoPlayerTest, PlayedToTheEndOnTheFixedClockItCallsBackOnce) {
    play(SHARPEYES_VIDEO_FIXTURE);
    GuideVideoLayer* video = player();
    ASSERT_NE(video, nullptr);
    seconds(0.5);
    EXPECT_EQ(finished, 0);
    // After 0.5 s the pictures due at 0.0, 0.1 and so on up to 0.5 make six; one more or less is
    // allowed for frame rounding.
    EXPECT_GE(video->framesShown(), 5);
    EXPECT_LE(video->framesShown(), 7);
    // This brings the total to about 1.1 s, just past the end of the video.
    seconds(0.6);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(player(), nullptr) << "it takes itself away";
    seconds(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(VideoPlayerTest, ATapTheBackKeyOrSpaceSkipsItAndNothingUnderneathIsTouched) {
    struct Under : eng::Layer {
        // The touch is counted and then claimed, so a tap that got through the video would leave a
        // trace here.
        bool touchBegan(eng::Touch*) override { return ++touches, true; }
        int touches = 0;
    };
    auto* under = new Under();
    under->init();
    under->autorelease();
    under->setTouchEnabled(true);
    scene->addChild(under);
    // Each way of skipping gets a newly started video, stopped after 0.2 s, well before its own
    // end could call back.
    for (int way = 0; way < 3; ++way) {
        play(SHARPEYES_VIDEO_FIXTURE);
        ASSERT_NE(player(), nullptr);
        seconds(0.2);
        if (way == 0) {
            backend->tap(eng::Vec2(400, 240));
        } else if (way == 1) {
            backend->keyBack();
        } else {
            eng::Director::getInstance()->keyPressed(eng::KeypadKey::Skip);
        }
        backend->step(1);
        EXPECT_EQ(finished, way + 1);
        EXPECT_EQ(player(), nullptr);
    }
    EXPECT_EQ(under->touches, 0);
}

TEST_F(VideoPlayerTest, AMissingOrUnreadableFileGoesOnAtOnceWithTheReason) {
    play("no-such-video.mp4");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(logged("no-such-video.mp4 cannot be played"), 1);

    const std::string broken = dir + "/broken.mp4";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // player opens the file.
    std::ofstream(broken) << "this is not a video";
    play(broken);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(player(), nullptr);

    // A file that opens (its index is whole) but whose pictures are cut off.
    std::ifstream whole(SHARPEYES_VIDEO_FIXTURE, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    const std::size_t data = bytes.find("mdat");
    ASSERT_NE(data, std::string::npos);
    const std::string cut = dir + "/cut.mp4";
    // What is kept ends 16 bytes into the picture data: with "mdat" found at 1000, the file is cut
    // to 1020 bytes. Decoding then fails after a successful opening.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, data + 4 + 16);
    play(cut);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(player(), nullptr);
}

}  // namespace
