// How the round's effects flash, measured from the frames they draw with the
// shipped scene files: no effect may flash more than three times in any one
// second anywhere on the screen. With the calm screen on, the missed
// contraband's warning does not tint the screen red, the atom's blast draws
// no white-hot flash, the screen does not crack and nothing shakes it.
//
// A flash is a pair of opposite changes of at least 0.1 in relative
// luminance (the usual threshold for flashing content), followed per tile of
// the screen (100 × 80 points) and over the whole screen.

#include "RoundScreenSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "View/Dialog/LiePing.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/FindThingSecurityMissPanel.h"
#include "View/FindCore/FindThingTimeViewNode.h"
#include "engine/core/Actions.h"
#include "engine/core/Image.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "player/PlayerSettings.h"
#include "round/SpecialItems.h"
#include "services/events/ComEventDispacher.h"

namespace {

constexpr int TILE_W = 100, TILE_H = 80;
constexpr int FRAMES_PER_SECOND = 60;
constexpr double FLASH_STEP = 0.1;

double linear(std::uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Mean relative luminance of each tile, and of the whole screen, frame by frame.
class FlashMeter {
public:
    void addFrame(const eng::Image& image) {
        const int cols = image.width() / TILE_W, rows = image.height() / TILE_H;
        std::vector<double> tiles(static_cast<std::size_t>(cols * rows) + 1, 0.0);
        for (int y = 0; y < rows * TILE_H; y += 2) {
            for (int x = 0; x < cols * TILE_W; x += 2) {
                const eng::Image::Pixel p = image.pixelAt(x, y);
                const double l = 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
                tiles[static_cast<std::size_t>((y / TILE_H) * cols + x / TILE_W)] += l;
                tiles.back() += l;
            }
        }
        const double perTile = (TILE_W / 2.0) * (TILE_H / 2.0);
        for (std::size_t i = 0; i + 1 < tiles.size(); ++i) tiles[i] /= perTile;
        tiles.back() /= perTile * cols * rows;
        frames.push_back(tiles);
    }


    // The most flashes any tile (or the whole screen) shows in one second.
    int mostFlashesInASecond() const {
        int most = 0;
        for (std::size_t t = 0; !frames.empty() && t < frames[0].size(); ++t) most = std::max(most, flashes(t));
        return most;
    }

    // The largest change of the whole screen's luminance from the first frame.
    double largestScreenChange() const {
        double largest = 0;
        for (const auto& f : frames) largest = std::max(largest, std::fabs(f.back() - frames.front().back()));
        return largest;
    }

private:
    // Frames at which the tile's luminance turned by FLASH_STEP or more,
    // against the direction of its last turn; two turns make a flash.
    int flashes(std::size_t tile) const {
        std::vector<std::size_t> turns;
        // The highest and lowest since the last turn; a turn down starts
        // from the highest, a turn up from the lowest.
        double high = frames[0][tile], low = high;
        int direction = 0;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const double l = frames[i][tile];
            high = std::max(high, l);
            low = std::min(low, l);
            if (direction >= 0 && high - l >= FLASH_STEP) {
                turns.push_back(i);
                direction = -1;
                high = low = l;
            } else if (direction <= 0 && l - low >= FLASH_STEP) {
                turns.push_back(i);
                direction = 1;
                high = low = l;
            }
        }
        int most = 0;
        for (std::size_t a = 0; a < turns.size(); ++a) {
            std::size_t b = a;
            while (b < turns.size() && turns[b] < turns[a] + FRAMES_PER_SECOND) ++b;
            most = std::max(most, static_cast<int>(b - a) / 2);
        }
        return most;
    }

    std::vector<std::vector<double>> frames;
};

struct Effect {
    const char* name;
    // Starts the effect on a running round; the board holds one picture of
    // each special kind, whose screen points are given.
    std::function<void(FindLayer*, const std::map<std::string, eng::Vec2>&)> start;
};

class FlashTest : public RoundScreenTest {
protected:
    // Plays the effect for `seconds` on a fresh round and measures every frame.
    FlashMeter measure(const Effect& effect, bool calm, double seconds = 2.0) {
        PlayerSettings::setCalmScreen(calm);
        NormalFind* round = makeRound("114");
        round->finding[0] = {"水果", 3};
        put(*round, "100", 700, 300);
        std::map<std::string, FindNode*> special;
        int x = 60;
        for (const std::string& id : {SpecialItems::CLOCK, SpecialItems::GOLD, SpecialItems::FIRE, SpecialItems::ATOM,
                                       SpecialItems::GLUE, SpecialItems::CLOUDS, SpecialItems::SCREEN_CRACK,
                                       SpecialItems::FAKE_ERROR, SpecialItems::SUNFLOWER, SpecialItems::MAGIC,
                                       SpecialItems::CUCUMBER}) {
            special[id] = &put(*round, id, x, 160 + (x / 60 % 2) * 140);
            x += 60;
        }
        layer = start(round);
        EXPECT_NE(layer, nullptr);
        std::map<std::string, eng::Vec2> at;
        for (auto& [id, node] : special) at[id] = onScreen(layer, *node);
        logLines.clear();
        FlashMeter meter;
        meter.addFrame(backend->captureDesignArea());
        effect.start(layer, at);
        whiteFlashSeen = false;
        for (int i = 0; i < static_cast<int>(seconds * FRAMES_PER_SECOND); ++i) {
            backend->step();
            whiteFlashSeen = whiteFlashSeen || taggedNodeShown(layer, FindCoreEffect::ATOM_FLASH_TAG);
            meter.addFrame(backend->captureDesignArea());
        }
        return meter;
    }

    static bool taggedNodeShown(eng::Node* node, int tag) {
        if (!node->isVisible()) return false;
        if (node->getTag() == tag) return true;
        for (eng::Node* child : node->getChildren())
            if (taggedNodeShown(child, tag)) return true;
        return false;
    }

    bool crackOnScreen() const {
        for (eng::Node* child : layer->getChildren())
            if (dynamic_cast<LiePing*>(child)) return true;
        return false;
    }

    FindLayer* layer = nullptr;
    // The atom's white-hot flash was drawn during the last measure.
    bool whiteFlashSeen = false;
};


const Effect kAtomItem{"the atom item", [](FindLayer*, const std::map<std::string, eng::Vec2>&) {
                           UserData::is_atom = true;
                           ComEventDispacher::getInstance()->dispachEvent(EVENT_ATOM_CHOSEN);
                       }};
const Effect kMissedContraband{"the missed contraband's warning", [](FindLayer* layer, const std::map<std::string, eng::Vec2>&) {
                                   layer->getParent()->addChild(FindThingSecurityMissPanel::create(Item::getone("100")), 300);
                               }};

}  // namespace

// Taps go through the fixture's finger.
class FlashTapTest : public FlashTest {
protected:
    Effect tapOn(const std::string& id, const char* name) {
        return Effect{name, [this, id](FindLayer*, const std::map<std::string, eng::Vec2>& at) { tap(at.at(id)); }};
    }
};

TEST_F(FlashTapTest, NoEffectOfTheRoundFlashesMoreThanThreeTimesASecond) {
    const std::vector<Effect> effects = {
        kAtomItem,
        kMissedContraband,
        tapOn(SpecialItems::ATOM, "the atom picture"),
        tapOn(SpecialItems::FIRE, "fire"),
        tapOn(SpecialItems::CLOCK, "the clock"),
        tapOn(SpecialItems::GOLD, "gold"),
        tapOn(SpecialItems::GLUE, "glue"),
        tapOn(SpecialItems::CLOUDS, "dark clouds"),
        tapOn(SpecialItems::SCREEN_CRACK, "the screen crack"),
        tapOn(SpecialItems::FAKE_ERROR, "the fake error"),
        tapOn(SpecialItems::SUNFLOWER, "the sunflower"),
        tapOn(SpecialItems::MAGIC, "magic"),
        tapOn(SpecialItems::CUCUMBER, "the cucumber"),
        {"a wrong tap", [this](FindLayer*, const std::map<std::string, eng::Vec2>&) { tap(eng::Vec2(770, 420)); }},
        {"the last seconds' warning",
         [](FindLayer* layer, const std::map<std::string, eng::Vec2>&) {
             FindThingTimeViewNode* clock = layer->getTopView()->getTimeView();
             clock->addTime(6 - clock->getLeftTime());
         }},
    };
    // The meter sees a blink of five a second (a dark square over a tile).
    const Effect tooFast{"a square blinking five times a second", [](FindLayer* layer, const std::map<std::string, eng::Vec2>&) {
                             eng::LayerColor* square = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), 120, 100);
                             square->setPosition(340, 190);
                             layer->addChild(square, 500);
                             square->runAction(eng::RepeatForever::create(eng::Sequence::create(
                                 eng::Hide::create(), eng::DelayTime::create(0.1f), eng::Show::create(),
                                 eng::DelayTime::create(0.1f), nullptr)));
                         }};
    const int control = measure(tooFast, false).mostFlashesInASecond();
    EXPECT_GE(control, 4);
    std::printf("most flashes in a second: %d  %s\n", control, tooFast.name);
    TearDown();
    SetUp();

    // On a lively screen: the calm one only takes flashes away.
    for (const Effect& effect : effects) {
        const FlashMeter meter = measure(effect, false);
        EXPECT_LE(meter.mostFlashesInASecond(), 3) << effect.name;
        // The figures, for whoever tunes an effect.
        std::printf("most flashes in a second: %d  %s\n", meter.mostFlashesInASecond(), effect.name);
        TearDown();
        SetUp();
    }
}

TEST_F(FlashTapTest, ACalmScreenDoesNotFlashShakeOrCrack) {
    // What each effect does to the screen that a calm screen leaves out.
    enum class Flash { None, White, Red };
    struct Case {
        Effect effect;
        Flash flash;
        bool shakes;
        bool cracks;
    };
    const std::vector<Case> cases = {
        {kAtomItem, Flash::White, true, false},
        {tapOn(SpecialItems::ATOM, "the atom picture"), Flash::White, true, false},
        {kMissedContraband, Flash::Red, false, false},
        {tapOn(SpecialItems::CUCUMBER, "the cucumber"), Flash::None, true, false},
        {tapOn(SpecialItems::SCREEN_CRACK, "the screen crack"), Flash::None, false, true},
    };
    for (const Case& c : cases) {
        for (bool calm : {false, true}) {
            const FlashMeter meter = measure(c.effect, calm, 2.0);
            const std::string what = std::string(c.effect.name) + (calm ? " on a calm screen" : " on a lively screen");
            if (c.flash == Flash::White) {
                EXPECT_EQ(whiteFlashSeen, !calm) << what;
            } else if (c.flash == Flash::Red) {
                EXPECT_EQ(meter.largestScreenChange() >= FLASH_STEP, !calm)
                    << what << ": the screen's luminance moved by " << meter.largestScreenChange();
            }
            EXPECT_EQ(linesStartingWith("vibratorStart"), c.shakes && !calm ? 1 : 0) << what;
            EXPECT_EQ(crackOnScreen(), c.cracks && !calm) << what;
            TearDown();
            SetUp();
        }
    }
}
