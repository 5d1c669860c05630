// Textures and sprite sheets (without a drawing device), and the audio
// engine's state rules on the recording device.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Image.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

using namespace eng;

namespace {

// Checks textures, sprite sheets and audio against files made on the spot, so no real content is
// needed. SetUp points the file lookup at a temporary folder holding a blank 64 by 32 sheet, and
// the tests add property lists and sound files beside it. The caches are shared by the whole
// process, so TearDown empties them and puts the content root back for the next test. Tests that
// provoke errors swap the log sink for their own and must restore it before leaving.
class ResourcesTest : public enginetest::DirectorFixture {
protected:
    // The content root is set before the picture is saved, and tests then name files relative to
    // it, such as "sheet.png".
    void SetUp() override {
        DirectorFixture::SetUp();
        FileUtils::getInstance().setContentRoot(dir.str());
        Image picture(64, 32);
        ASSERT_TRUE(picture.savePNG(dir.file("sheet.png")));
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setContentRoot(".");
        DirectorFixture::TearDown();
    }
    // The stream closes on return, so the file is complete on disk before the caller loads it.
    // Binary mode keeps the bytes as given.
    void write(const std::string& name, const std::string& text) {
        std::ofstream f(dir.file(name), std::ios::binary);
        f << text;
    }
    enginetest::TempDir dir;
};

TEST_F(ResourcesTest, CacheRemovalNeverPullsATextureFromALiveSprite) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* t = cache.addImage("sheet.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache.addImage("sheet.png"), t);  // loaded once
    EXPECT_EQ(t->getPixelsWide(), 64);
    Sprite* s = Sprite::create("sheet.png");
    ASSERT_NE(s, nullptr);
    // Holds the sprite independently of the autorelease pool until the release below.
    s->retain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 1u);  // the sprite still uses it
    // Drops the cache's own reference only. The sprite's reference keeps the texture valid, so the
    // two size checks after this read live data.
    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(s->getTexture()->getPixelsHigh(), 32);  // still alive
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    s->release();
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
}

TEST_F(ResourcesTest, SheetFramesWithOffsetsRotationAndSoftFailure) {
    // Two frames are enough: one plain, and one that is trimmed from 20 by 14 to 12 by 8, shifted
    // by (2, -1) and stored rotated.
    write("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>plain.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{20,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{20,10}</string>
    </dict>
    <key>trimmed.png</key>
    <dict>
      <key>frame</key><string>{{20,0},{12,8}}</string>
      <key>offset</key><string>{2,-1}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{20,14}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict>
</plist>
)");
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* trimmed = frames.spriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_TRUE(trimmed->isRotated());
    // The rectangle keeps the upright size, 12 by 8, even though the sheet stores the picture
    // turned.
    EXPECT_EQ(trimmed->getRect(), Rect(20, 0, 12, 8));
    EXPECT_EQ(trimmed->getOffset(), Vec2(2, -1));

    Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(20, 14));  // the untrimmed size
    Vec2 corners[4];
    s->quadCorners(corners);
    // Across, (20 - 12) / 2 + 2 = 6; up, (14 - 8) / 2 - 1 = 2. The opposite corner adds the
    // trimmed size: (6 + 12, 2 + 8) = (18, 10).
    EXPECT_EQ(corners[0], Vec2(6, 2));  // centred, then moved by the offset
    EXPECT_EQ(corners[3], Vec2(18, 10));
    Vec2 uv[4];
    s->quadTexCoords(uv);
    // Stored a quarter turn clockwise: the sheet area is 8 wide and 12 high.
    EXPECT_FLOAT_EQ(uv[0].x, 20.0f / 64);
    EXPECT_FLOAT_EQ(uv[1].y, 12.0f / 32);
    // The turned area starts at 20 and is 8 wide, so it ends at 28 of the 64 pixels.
    EXPECT_FLOAT_EQ(uv[3].x, 28.0f / 64);

    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so the previous one has to be back in place
    // before the test returns.
    auto previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_FALSE(frames.addSpriteFramesWithFile("absent.plist"));
    write("broken.plist", "<plist><dict><key>frames</key><dict>");
    EXPECT_FALSE(frames.addSpriteFramesWithFile("broken.plist"));
    setLogSink(previous);
    // Three failed calls, one log line each: an unknown frame, a missing file and a file cut off
    // in the middle.
    EXPECT_EQ(lines.size(), 3u);

    frames.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(frames.count(), 0u);
    // Forgetting the frames must not take the texture from a sprite already made from one.
    EXPECT_NE(s->getTexture(), nullptr);
}

TEST_F(ResourcesTest, AudioStateRulesOnTheRecordingDevice) {
    write("bg.mp3", "not really music");
    write("click.wav", "not really a sound");
    std::filesystem::create_directories(dir.file("sounds"));
    // Installing has to come before getInstance: the cast below is valid only because the current
    // engine is now a RecordingAudioEngine.
    AudioEngine::install(std::make_unique<RecordingAudioEngine>());
    auto& audio = static_cast<RecordingAudioEngine&>(AudioEngine::getInstance());

    audio.playBackgroundMusic("bg.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // paused is not playing
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // nothing to resume after a stop
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Starts the list afresh, so the refused calls below can be shown to leave it empty and later
    // indices count from 0.
    audio.clearRequests();
    auto previous = setLogSink([](const std::string&) {});
    EXPECT_EQ(audio.playEffect(""), 0u);
    EXPECT_EQ(audio.playEffect("sounds"), 0u);  // a folder
    audio.playBackgroundMusic("", true);
    setLogSink(previous);
    EXPECT_TRUE(audio.requests().empty());

    unsigned id = audio.playEffect("click.wav", true);
    EXPECT_NE(id, 0u);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.setBackgroundMusicVolume(1.7f);
    // Volume is clamped to the top of its range: 1.7 becomes 1.0.
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    // Play, pause, resume, stop and volume make five. The assertion stops the test here if entries
    // are missing, as the lines below index into the list.
    ASSERT_EQ(audio.requests().size(), 5u);
    EXPECT_NE(audio.requests()[0].find("click.wav loop"), std::string::npos);
    // rfind with position 0 is a prefix test: it can match only at the start of the text.
    EXPECT_EQ(audio.requests()[1].rfind("pauseEffect", 0), 0u);
    EXPECT_EQ(audio.requests()[3].rfind("stopEffect", 0), 0u);
}

}  // namespace
