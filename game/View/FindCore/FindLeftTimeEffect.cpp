/*
 * Answers each round-second event by reading the left time from the top view, then hides the glow
 * or starts one second's worth of blinking and heartbeat. The blink runs on the glow sprite and
 * the beat on this node, so stopping one leaves the other alone. beatDelay carries the rhythm from
 * one warning second to the next.
 */
#include "View/FindCore/FindLeftTimeEffect.h"

#include "View/FindCore/FindSceneTopView.h"
#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "app/SoundEffects.h"

namespace {
constexpr float BLINK_STEP = 0.16f;
constexpr int WARNING_SECONDS = 10;
}  // namespace

FindLeftTimeEffect* FindLeftTimeEffect::create(FindSceneTopView* topView) {
    return eng::createChecked<FindLeftTimeEffect>(topView);
}

FindLeftTimeEffect::FindLeftTimeEffect(FindSceneTopView* view) : topView(view) {
    subscription = EventSubscription(this, {{EVENT_ROUND_SECOND, callfunc_selector(FindLeftTimeEffect::onSecond)}});
}

FindLeftTimeEffect::~FindLeftTimeEffect() {
}

bool FindLeftTimeEffect::init() {
    if (!eng::Node::init()) return false;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    glow = eng::Sprite::create("FindCore/leftTimeEffect.png");
    if (glow) {
        glow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        glow->setPosition(win.width / 2, win.height / 2);
        float w = glow->getContentSize().width;
        // Stretches sideways only: a 320 wide picture in a 480 wide window gets 1.5. The check
        // avoids dividing by a zero width.
        if (w > 0) glow->setScaleX(win.width / w);
        glow->setVisible(false);
        addChild(glow);
    }
    return true;
}

bool FindLeftTimeEffect::isShowing() const { return glow && glow->numberOfRunningActions() > 0; }

void FindLeftTimeEffect::heartBeat() { AudioHelper::playEffect(SoundEffects::TIME_WARNING, false); }

void FindLeftTimeEffect::onSecond() {
    // init succeeds without the picture too; this return then drops the heartbeat along with the
    // glow.
    if (!topView || !glow) return;
    if (topView->getLeftTime() >= WARNING_SECONDS) {
        glow->stopAllActions();
        glow->setVisible(false);
        return;
    }
    glow->stopAllActions();
    std::vector<eng::FiniteTimeAction*> blink;
    // Three blinks of 2 x 0.16 s take 0.96 s, so they end hidden just before the next second.
    for (int i = 0; i < 3; ++i) {
        blink.push_back(eng::Show::create());
        blink.push_back(eng::DelayTime::create(BLINK_STEP));
        blink.push_back(eng::Hide::create());
        blink.push_back(eng::DelayTime::create(BLINK_STEP));
    }
    glow->runAction(eng::Sequence::create(blink));

    // The beat comes sooner each second; at the fastest it doubles up.
    std::vector<eng::FiniteTimeAction*> beat;
    if (beatDelay > 0) beat.push_back(eng::DelayTime::create(beatDelay));
    beat.push_back(eng::CallFunc::create(this, callfunc_selector(FindLeftTimeEffect::heartBeat)));
    beatDelay -= 0.2f;
    // Starting from 0, the first warning second beats at once and again 0.8 s later; the next
    // three wait 0.6, 0.4 and 0.2 s, and the last of them doubles again. The 0.01 margin absorbs
    // the float remainder of the subtractions.
    if (beatDelay <= 0.01f) {
        beatDelay = 0.6f;
        beat.push_back(eng::DelayTime::create(0.8f));
        beat.push_back(eng::CallFunc::create(this, callfunc_selector(FindLeftTimeEffect::heartBeat)));
    }
    stopAllActions();
    runAction(eng::Sequence::create(beat));
}
