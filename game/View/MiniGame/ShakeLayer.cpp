/*
 * Turns accelerometer samples into one accepted shake and that shake into a prize. checkUIView
 * builds the screen and starts the listening delay; didAccelerate then measures each sample, and
 * the first accepted one starts the rocking, whose last step is showWin. showWin leaves the layer
 * hidden but attached, because the dialog calls QuitCallBack on it. The sample memory is static
 * and so outlives each layer.
 */
#include "View/MiniGame/ShakeLayer.h"

#include <cmath>

#include "View/Dialog/DialogPictures.h"
#include "View/MiniGame/RewardGameFrame.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/Menu.h"

ShakeLayer::RunMemory ShakeLayer::memory;

ShakeLayer* ShakeLayer::create() {
    return eng::createChecked<ShakeLayer>();
}

ShakeLayer::ShakeLayer() { reward_game::postHideMapBigMission(true); }

ShakeLayer::~ShakeLayer() { reward_game::postHideMapBigMission(false); }

bool ShakeLayer::init() { return BaseModeDialog::initWithColor(eng::Color4B(0, 0, 0, 200)); }

void ShakeLayer::initialize(GuanKa* level_) { level.reset(level_); }

void ShakeLayer::checkUIView() {
    const float W = winSize.width;
    reward_game::addTitle(this, "boduyaoyaole", 1);
    reward_game::addInstruction(this, "shakeyourphone", 1, reward_game::INSTRUCTION_TAG);
    eng::Sprite* phone = dialogPicture("shake/shake_phone.png");
    // The anchor near the lower left corner is the point the phone rocks around.
    phone->setAnchorPoint(eng::Vec2(0.1f, 0.1f));
    phone->setPosition(W / 2 - 100, 120);
    addChild(phone, 2, PHONE_TAG);
    closeMenu = reward_game::addCloseMenu(this, this, menu_selector(ShakeLayer::pauseCallBack));
    // Both pointers refer to a child of this layer, so showWin nulls them before it removes the
    // children.
    touchTarget = closeMenu;
    scheduleOnce(schedule_selector(ShakeLayer::updataShakeEnable), LISTEN_DELAY);
}

void ShakeLayer::updataShakeEnable(float) { setAccelerometerEnabled(true); }

double ShakeLayer::changeFromPrevious(const eng::Acceleration& a) {
    // The first sample is stored and then compared with itself, which gives 0 and can't pass as a
    // shake. Later ones give the length of the difference: from (0, 0, 1) to (1, 2, 1) it is the
    // root of 5, about 2.24.
    if (!memory.hasPrevious) {
        memory = RunMemory{true, a.x, a.y, a.z, memory.lastShakeSecond};
    }
    const double dx = a.x - memory.x, dy = a.y - memory.y, dz = a.z - memory.z;
    memory.x = a.x;
    memory.y = a.y;
    memory.z = a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool ShakeLayer::acceptShake(double change, long long second) {
    // Both limits are exclusive, and written this way the test also rejects a change that is not a
    // number.
    if (!(change > MIN_SHAKE_G && change < MAX_SHAKE_G)) return false;
    // The seconds must differ by at least 2: after a shake in second 100, one in 101 is refused
    // and one in 102 accepted.
    if (second - memory.lastShakeSecond <= 1) return false;
    memory.lastShakeSecond = second;
    return true;
}

void ShakeLayer::forgetShakes() { memory = RunMemory{}; }

void ShakeLayer::didAccelerate(const eng::Acceleration& acceleration) {
    // Measured before the won test, so the previous sample stays current even when the shake is
    // not wanted.
    const double d = changeFromPrevious(acceleration);
    eng::log("dLentthSq = %f", d);
    if (won || !acceptShake(d, eng::Clock::seconds())) return;
    shakeAnimation();
    // Stops the samples while the phone rocks, so a second shake can't start the animation and the
    // prize again.
    setAccelerometerEnabled(false);
}

void ShakeLayer::shakeAnimation() {
    AudioHelper::playEffect(SoundEffects::MAP_SHAKE, false);
    eng::Node* phone = getChildByTag(PHONE_TAG);
    if (!phone) return;
    std::vector<eng::FiniteTimeAction*> rocking;
    // Seven turns of 0.3 s go 18, 0, 18, 0, 18, 0, 18 degrees, so showWin comes about 2.1 s after
    // the shake.
    for (int i = 0; i < 7; ++i) rocking.push_back(eng::RotateTo::create(0.3f, i % 2 == 0 ? 18.0f : 0.0f));
    rocking.push_back(eng::CallFuncN::create(this, callfuncN_selector(ShakeLayer::showWin)));
    phone->runAction(eng::Sequence::create(rocking));
}

void ShakeLayer::showWin(eng::Node*) {
    // With false the draw also grants the prize, so the player has it before the dialog opens.
    const std::vector<Gift> prizes = reward_game::drawPrize(false);
    // The phone, the shade and the close button go: only the dialog is left.
    touchTarget = nullptr;
    closeMenu = nullptr;
    removeAllChildren();
    // Set before QuitCallBack can run, which locks the level only after a win; a draw without a
    // prize therefore locks it too.
    won = true;
    setVisible(false);
    if (prizes.empty()) {
        QuitCallBack();
        return;
    }
    reward_game::openRewardDialog(getParent(), prizes.front(), this, callfunc_selector(ShakeLayer::QuitCallBack));
}

void ShakeLayer::QuitCallBack() {
    // Leaving the parent may drop the last reference; the extra one keeps the layer alive to the
    // end of the method.
    retain();
    if (won) reward_game::lockLevel(level.get());
    reward_game::announceGameLeft();
    removeAllChildren();
    removeFromParentAndCleanup(true);
    release();
}

// The close button exists only until showWin, so no prize has been drawn here: the level stays
// unlocked and event 26 is not sent.
void ShakeLayer::pauseCallBack(eng::Ref*) {
    retain();
    setAccelerometerEnabled(false);
    removeFromParentAndCleanup(true);
    release();
}
