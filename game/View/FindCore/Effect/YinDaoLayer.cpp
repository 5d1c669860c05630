#include "View/FindCore/Effect/YinDaoLayer.h"

#include <algorithm>
#include <cmath>

#include "View/Dialog/DialogPictures.h"
#include "app/events/ComEventDispacher.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

namespace {
constexpr std::uint8_t OVERLAY_ALPHA = 200;
}

YinDaoLayer* YinDaoLayer::create() {
    auto* layer = new YinDaoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

YinDaoLayer::~YinDaoLayer() { Config::hasTipsNewThing = false; }

bool YinDaoLayer::init() {
    if (!eng::Layer::init()) return false;
    // While a guide exists the round opens no other item guide.
    Config::hasTipsNewThing = true;
    holeRadius = 0;
    holeCentre = eng::Vec2(-200, -200);
    setTouchEnabled(true);
    return true;
}

void YinDaoLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

eng::Sprite* YinDaoLayer::buildOverlay(const eng::Size& size, const std::string& ringFile,
                                       const eng::Vec2& ringCentre, float ringScale) {
    const int w = static_cast<int>(std::lround(size.width));
    const int h = static_cast<int>(std::lround(size.height));
    eng::Image overlay(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) overlay.setPixel(x, y, {0, 0, 0, OVERLAY_ALPHA});
    }
    // Where the ring is opaque the overlay becomes clear: alpha × (1 − ring alpha).
    eng::Image ring;
    if (ringScale > 0 && ring.initWithFile(ringFile) && !ring.empty()) {
        const float rw = static_cast<float>(ring.width());
        const float rh = static_cast<float>(ring.height());
        const int x0 = std::max(0, static_cast<int>(std::floor(ringCentre.x - rw * ringScale / 2)));
        const int x1 = std::min(w, static_cast<int>(std::ceil(ringCentre.x + rw * ringScale / 2)));
        // Image rows run top to bottom, design y runs up.
        const int top = std::max(0, static_cast<int>(std::floor(size.height - (ringCentre.y + rh * ringScale / 2))));
        const int bottom = std::min(h, static_cast<int>(std::ceil(size.height - (ringCentre.y - rh * ringScale / 2))));
        for (int py = top; py < bottom; ++py) {
            const float designY = size.height - (static_cast<float>(py) + 0.5f);
            const int ry = static_cast<int>(std::floor(rh / 2 - (designY - ringCentre.y) / ringScale));
            if (ry < 0 || ry >= ring.height()) continue;
            for (int px = x0; px < x1; ++px) {
                const float designX = static_cast<float>(px) + 0.5f;
                const int rx = static_cast<int>(std::floor((designX - ringCentre.x) / ringScale + rw / 2));
                if (rx < 0 || rx >= ring.width()) continue;
                const int ringAlpha = ring.pixelAt(rx, ry).a;
                overlay.setPixel(px, py, {0, 0, 0, static_cast<std::uint8_t>(OVERLAY_ALPHA * (255 - ringAlpha) / 255)});
            }
        }
    }
    eng::Texture2D* texture = eng::Texture2D::createWithImage(overlay);
    eng::Sprite* sprite = texture ? eng::Sprite::createWithTexture(texture) : eng::Sprite::create();
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(size.width / 2, size.height / 2);
    return sprite;
}

void YinDaoLayer::jihuoAtPosition(const eng::Vec2& point, float scale, int n) {
    eng::Director::getInstance()->pause();
    windowSize = eng::Director::getInstance()->getWinSize();
    holeCentre = point;
    eng::Sprite* ringPicture = dialogPicture("tipsquan_little.png");
    holeRadius = ringPicture->getContentSize().width * 0.5f * scale * 2.5f;
    addChild(buildOverlay(windowSize, "tipsquan_little.png", point, 1.0f));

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
    const eng::Size ring = ringPicture->getContentSize();
    holeRadius = ring.width * 0.5f * scale;
    addChild(buildOverlay(windowSize, "tipsquan.png", point, scale));

    // The Lei Feng and chest pictures are drawn smaller: the hand comes closer.
    const float s = (itemId == 6 || itemId == 15) ? scale * 0.9f : scale;
    eng::Node* hand = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/MapGuide/hands.sbi");
    hand->setPosition(point.x + ring.width * 0.5f * s, point.y - ring.height * 0.4f * s - 25 * s);
    addChild(hand);

    eng::Sprite* girl = dialogPicture("sbResources/IntroduceBox/tips_girl.png");
    const eng::Size girlSize = girl->getContentSize();
    const std::string id = std::to_string(itemId);
    if (point.x <= windowSize.width / 2) {
        // The picture is on the left: the girl stands on the right, facing it.
        eng::Sprite* bubble = dialogPicture("sbResources/IntroduceBox/tips_girl_f" + id + ".png");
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
    retain();  // keep ourselves through our own removal
    removeAllChildrenWithCleanup(true);
    setTouchEnabled(false);
    eng::Director::getInstance()->resume();
    ComEventDispacher::getInstance()->dispachEvent(EVENT_GUIDE_RESUME_TIME);
    removeFromParentAndCleanup(true);
    release();
}
