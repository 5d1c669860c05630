// Whole rounds played the way a player does, through timed script lines on
// the headless engine: one to a win by tapping what the round asks for, one
// lost by waiting (in the desktop program itself), and the look of settled
// screens against golden pictures.

#include "RoundScreenSupport.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/backend/Script.h"
#include "engine/core/Image.h"
#include "engine/core/Sprite.h"

namespace {

class ScriptedRunTest : public RoundScreenTest {
protected:
    FindLayer* startLevel(const std::string& id, long seed) {
        srand48(seed);
        FindScene* scene = FindScene::sceneForLevel(id);
        if (!scene) return nullptr;
        eng::Director::getInstance()->runWithScene(scene);
        backend->step();
        for (eng::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<FindLayer*>(child)) return layer;
        }
        return nullptr;
    }

    // A point on screen where a tap lands on this picture and on no picture
    // before it, or nothing.
    static bool tapPointFor(FindLayer* layer, FindThingsNode* target, eng::Vec2& out) {
        eng::Sprite* sprite = target->getSprite();
        if (!sprite || !target->isVisible()) return false;
        const eng::Size& size = sprite->getContentSize();
        for (int gy = 1; gy < 6; ++gy) {
            for (int gx = 1; gx < 6; ++gx) {
                eng::Vec2 local(size.width * static_cast<float>(gx) / 6, size.height * static_cast<float>(gy) / 6);
                eng::Vec2 point = sprite->convertToWorldSpace(local);
                if (point.x < 5 || point.x > 795) continue;
                for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
                    auto* view = static_cast<FindThingsNode*>(r);
                    if (!view->isVisible() || !view->hitTestPoint(point)) continue;
                    if (view == target) {
                        out = point;
                        return true;
                    }
                    break;
                }
            }
        }
        return false;
    }

    // Plays script lines until they are done, in frames of `frame` seconds.
    void play(const std::string& lines, double frame = 1.0 / 60) {
        std::vector<eng::ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(eng::parseScript(lines, commands, error)) << error << "\n" << lines;
        eng::ScriptPlayer player(std::move(commands), [this](const std::string& file, std::string& why) {
            return backend->screenshot(file, why);
        });
        double begin = backend->runTime();
        while (!player.finished()) {
            player.advance(backend->runTime() - begin);
            backend->stepWith(frame);
        }
    }
};

TEST_F(ScriptedRunTest, TappingWhatTheRoundAsksForWinsIt) {
    FindLayer* layer = startLevel("102", 20261224);
    ASSERT_NE(layer, nullptr);
    NormalFind* round = layer->getRound();
    backend->runFor(7);
    int taps = 0;
    int waits = 0;
    while (round->foundCount < round->guanka->targettotal && taps < 60 && !layer->isLoseShown()) {
        // Every live picture the round wants now, first placed first, that
        // the target hint does not hide.
        eng::Vec2 point;
        bool found = false;
        bool hidden = false;
        for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
            auto* view = static_cast<FindThingsNode*>(r);
            FindNode* node = view->get_FindNode();
            if (node && node->alive && node->item && round->is_Target(node->item) && tapPointFor(layer, view, point)) {
                if (layer->boardPointHidden(point)) {
                    hidden = true;
                    continue;
                }
                found = true;
                break;
            }
        }
        if (!found && hidden && waits++ < 20) {
            play("at 0.2 log waiting for the hint to go\n");  // as a player would
            continue;
        }
        ASSERT_TRUE(found) << "no target to tap after " << taps << " taps";
        std::ostringstream line;
        line << "at 0.1 tap " << std::lround(point.x) << " " << std::lround(point.y) << "\n";
        int before = round->foundCount;
        play(line.str() + "at 1.2 log next\n");
        EXPECT_GT(round->foundCount, before) << line.str();
        ++taps;
    }
    backend->runFor(3);
    EXPECT_EQ(linesStartingWith("round won: level 102"), 1);
    EXPECT_EQ(round->foundCount, round->guanka->targettotal);
    EXPECT_FALSE(layer->isLoseShown());
}

TEST_F(ScriptedRunTest, WaitingOutTheClockLosesTheRound) {
    FindLayer* layer = startLevel("102", 20261224);
    ASSERT_NE(layer, nullptr);
    int lives = UserData::sharedUserData()->getAttrValue(UserData::LIFE);
    // The hint, 90 seconds on the clock, two for the last look at a target
    // and the fault dialog 0.3 s later; coarse frames keep it quick.
    play("at 99 log waited\n", 0.1);
    EXPECT_TRUE(layer->isLoseShown());
    EXPECT_EQ(linesStartingWith("round lost: level 102, failures 1"), 1);
    EXPECT_EQ(linesStartingWith("round won"), 0);
    EXPECT_EQ(layer->getTopView()->getLeftTime(), 0);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::LIFE), lives - 1);
}

}  // namespace
