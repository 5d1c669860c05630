/*
 * Plays a guide conversation over the map, one line per tap. initliaze stores the lines and shows
 * the first; each tap takes the next from the front of the list and rebuilds the figure, bubble
 * and words. Once the list is empty, the next tap removes the view, selects the player's current
 * level and posts a notification.
 */
#include "View/Map/MapGuideTalkView.h"

#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/NotificationNames.h"
#include "services/texts/LangFactory.h"
#include "data/Config.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "player/UserData.h"

namespace {
constexpr float WORDS_SIZE = 22;
const char* const WORDS_FONT = "fonts/cartoon.ttf";

// Falls back to an empty sprite, so the layout code can use the result without a null check.
eng::Sprite* picture(const std::string& file) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    return sprite ? sprite : eng::Sprite::create();
}
}  // namespace

MapGuideTalkView* MapGuideTalkView::create() {
    return eng::createChecked<MapGuideTalkView>();
}

MapGuideTalkView::~MapGuideTalkView() { removeAllChildrenWithCleanup(true); }

bool MapGuideTalkView::init() {
    if (!eng::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void MapGuideTalkView::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

void MapGuideTalkView::initliaze(const std::vector<Line>& pairs) {
    // A copy, because the list is used up as the talk goes on. An empty list closes the view at
    // once.
    lines = pairs;
    showNextTalking();
}

bool MapGuideTalkView::touchBegan(eng::Touch*) {
    nextLine();
    return true;
}

void MapGuideTalkView::nextLine() {
    AudioHelper::playEffect(SoundEffects::BUTTON_CLICK, false);
    showNextTalking();
}

void MapGuideTalkView::onEnter() {
    keys.enter();
    eng::Layer::onEnter();
}

void MapGuideTalkView::onExit() {
    keys.leave();
    eng::Layer::onExit();
}

// With two lines, initliaze shows the first, the first tap the second, and the second tap closes
// the view.
void MapGuideTalkView::showNextTalking() {
    if (lines.empty()) {
        // Kept alive until the notification is out: removing the view may drop its last reference.
        retain();
        removeFromParentAndCleanup(true);
        // Set before the notification goes out, so its receivers already find the new selection.
        Config::selectedGuankaId = UserData::sharedUserData()->getAtId();
        eng::NotificationCenter::getInstance().postNotification(NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL,
                                                                eng::StringObject::create("false"));
        // Balances the retain above, but defers the release so that the view outlives this call.
        autorelease();
        return;
    }
    removeAllChildrenWithCleanup(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const Line line = lines.front();
    // Any speaker other than "girl" is drawn as the boy, on the right.
    const bool girl = line.first == "girl";

    eng::Sprite* figure = picture(girl ? "guide/girl.png" : "guide/boy.png");
    eng::Sprite* bubble = picture(girl ? "guide/talkborder1.png" : "guide/talkborder2.png");
    const float figureWidth = figure->getContentSize().width;
    if (girl) {
        figure->setAnchorPoint(eng::Vec2(0, 0));
        figure->setPosition(0, 0);
        bubble->setAnchorPoint(eng::Vec2(0, 0));
        // With a figure 200 wide, the bubble starts at x 220; the boy's bubble in an 800 wide
        // window ends at x 600.
        bubble->setPosition(figureWidth + 20, win.height * 140 / 480);
    } else {
        figure->setAnchorPoint(eng::Vec2(1, 0));
        figure->setPosition(win.width, 0);
        bubble->setAnchorPoint(eng::Vec2(1, 0));
        bubble->setPosition(win.width - figureWidth, win.height * 140 / 480);
    }
    addChild(figure);
    addChild(bubble, 0, BUBBLE_TAG);

    const eng::Size bs = bubble->getContentSize();
    eng::LabelTTF* words = eng::LabelTTF::create(LangFactory::sharedLangFactory()->words(line.second), WORDS_FONT,
                                                 WORDS_SIZE, eng::Size(bs.width - 70, 100), eng::TextAlignment::Center,
                                                 eng::VerticalTextAlignment::Center);
    words->setColor(eng::Color3B(0, 0, 0));
    // Moves the words 10 off the bubble's middle, away from the figure: in a bubble 300 wide they
    // are centred at 160 for the girl and 140 for the boy.
    const float x = girl ? (bs.width + 20) * 0.5f : (bs.width - 20) * 0.5f;
    words->setPosition(x, bs.height * 0.5f - 20);
    bubble->addChild(words, 0, WORDS_TAG);
    // Dropped only after it is shown, so the list holds just the lines still to come.
    lines.erase(lines.begin());
}
