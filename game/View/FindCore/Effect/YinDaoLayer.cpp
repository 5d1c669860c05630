#include "View/FindCore/Effect/YinDaoLayer.h"

#include "View/Dialog/DialogPictures.h"
#include "services/events/ComEventDispacher.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/widgets/RenderTexture.h"

namespace {
constexpr std::uint8_t OVERLAY_ALPHA = 200;
}

YinDaoLayer* YinDaoLayer::create() {
    return eng::createChecked<YinDaoLayer>();
}

// Lowers the flag that init() raised, however the guide goes away, so that later guides are not
// blocked.
YinDaoLayer::~YinDaoLayer() { Config::hasTipsNewThing = false; }

bool YinDaoLayer::init() {
    if (!eng::Layer::init()) return false;
    // While a guide exists the round opens no other item guide.
    Config::hasTipsNewThing = true;
    // Until an opening method places the hole, it lies off the screen with no size, so taps on the
    // screen are eaten.
    holeRadius = 0;
    holeCentre = eng::Vec2(-200, -200);
    setTouchEnabled(true);
    return true;
}

void YinDaoLayer::registerWithTouchDispatcher() {
    // The last argument makes the layer swallow the touches it claims, which is how touchBegan()
    // keeps them from the round.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

eng::Node* YinDaoLayer::buildOverlay(const eng::Size& size, eng::Sprite* ring) {
    // Drawn once when the guide opens: the dark layer, then the ring with
    // (zero, one minus source alpha), which clears the overlay where the
    // ring is opaque.
    eng::RenderTexture* overlay =
        eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!overlay) return eng::Node::create();
    overlay->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    overlay->setPosition(size.width / 2, size.height / 2);
    // The dark layer is the picture's starting fill: the ring is then the
    // only node drawn into it.
    overlay->beginWithClear(0, 0, 0, OVERLAY_ALPHA / 255.0f);
    // Source times zero plus overlay times (1 - ring alpha): where the ring's alpha is 1 the
    // overlay drops from 200 to 0, where it is 0.5 it drops to 100, and outside the ring it stays
    // 200.
    overlay->drawNode(ring, eng::BlendFunc{eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha});
    overlay->end();
    return overlay;
}

void YinDaoLayer::jihuoAtPosition(const eng::Vec2& point, float scale, int n) {
    eng::Director::getInstance()->pause();
    windowSize = eng::Director::getInstance()->getWinSize();
    holeCentre = point;
    eng::Sprite* ringPicture = dialogPicture("tipsquan_little.png");
    ringPicture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ringPicture->setPosition(point);
    // Tap radius, not drawn size: a ring picture 80 wide at scale 1 gives 80 * 0.5 * 2.5 = 100,
    // while the cut-out keeps the picture's own size.
    holeRadius = ringPicture->getContentSize().width * 0.5f * scale * 2.5f;
    addChild(buildOverlay(windowSize, ringPicture));

    eng::Sprite* hand = dialogPicture("yindaowangou.png");
    hand->setAnchorPoint(eng::Vec2(0, 0));
    hand->setPosition(point.x + 35, point.y + 25);
    eng::Sprite* text = dialogPicture("huoyanwenzi" + std::to_string(n) + ".png");
    text->setAnchorPoint(eng::Vec2(0, 0));
    text->setPosition(windowSize.width / 2 - text->getContentSize().width / 2, point.y + 80);
    addChild(text);
    addChild(hand);
}

void YinDaoLayer::pauseAtPosition(const eng::Vec2& point, float scale, int itemId) {
    windowSize = eng::Director::getInstance()->getWinSize();
    holeCentre = point;
    eng::Sprite* ringPicture = dialogPicture("tipsquan.png");
    ringPicture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ringPicture->setPosition(point);
    ringPicture->setScale(scale);
    const eng::Size ring = ringPicture->getContentSize();
    holeRadius = ring.width * 0.5f * scale;
    addChild(buildOverlay(windowSize, ringPicture));

    // The Lei Feng and chest pictures are drawn smaller: the hand comes closer.
    const float s = (itemId == 6 || itemId == 15) ? scale * 0.9f : scale;
    eng::Node* hand = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/MapGuide/hands.sbi");
    // The hand is offset from the hole's centre by the ring's scaled size: with a ring 200 wide at
    // scale 1 it stands 100 to the right, or 90 for items 6 and 15.
    hand->setPosition(point.x + ring.width * 0.5f * s, point.y - ring.height * 0.4f * s - 25 * s);
    addChild(hand);

    eng::Sprite* girl = dialogPicture("sbResources/IntroduceBox/tips_girl.png");
    const eng::Size girlSize = girl->getContentSize();
    const std::string id = std::to_string(itemId);
    if (point.x <= windowSize.width / 2) {
        // The picture is on the left: the girl stands on the right, facing it.
        eng::Sprite* bubble = dialogPicture("sbResources/IntroduceBox/tips_girl_f" + id + ".png");
        // The bubble is a child of the girl, so its position counts from her lower left corner:
        // its right edge touches her left side.
        bubble->setAnchorPoint(eng::Vec2(1, 0));
        girl->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        girl->setFlipX(true);
        girl->setPosition(windowSize.width - girlSize.width * 0.8f, girlSize.height * 0.5f);
        bubble->setPosition(0, girlSize.height * 0.6f);
        girl->addChild(bubble);
    } else {
        eng::Sprite* bubble = dialogPicture("sbResources/IntroduceBox/tips_girl_" + id + ".png");
        bubble->setAnchorPoint(eng::Vec2(0, 0));
        girl->setAnchorPoint(eng::Vec2(0, 0));
        girl->setPosition(girlSize.width * 0.2f, 0);
        bubble->setPosition(girlSize.width, girlSize.height * 0.6f);
        girl->addChild(bubble);
    }
    addChild(girl);
    // Only touches come back here; the clock stays stopped until close(). The round must already
    // take touches when the tap arrives, or the tap let through by touchBegan() would find no
    // listener.
    schedule(schedule_selector(YinDaoLayer::resume1), 0.1f, 1, 0.1f);
}

void YinDaoLayer::resume1(float) { ComEventDispacher::getInstance()->dispachEvent(EVENT_GUIDE_TOUCH_ONLY); }

bool YinDaoLayer::touchBegan(eng::Touch* touch) {
    if (touch->getLocation().distance(holeCentre) <= holeRadius) {
        close();
        return false;  // the tap goes on to the button or picture below
    }
    return true;
}

void YinDaoLayer::close() {
    // The parent may hold the last reference, and removal would then delete the layer while this
    // method is still running.
    retain();  // keep ourselves through our own removal
    removeAllChildrenWithCleanup(true);
    setTouchEnabled(false);
    // Ends the pause made by jihuoAtPosition() before the round hears that the guide is over.
    eng::Director::getInstance()->resume();
    ComEventDispacher::getInstance()->dispachEvent(EVENT_GUIDE_RESUME_TIME);
    removeFromParentAndCleanup(true);
    release();
}
