/*
 * Shows the player's lives with a ticking countdown and sells a refill. initialize reads the life
 * count once and builds the panel from it; later updateLeftTime refreshes texts and buttons from
 * the player's record when the countdown runs out. A refill goes from addLife_OnClick through the
 * host's payment events to buyGoodsSuccess, which after a short pause swaps this dialog for a
 * newly built one. Both closing buttons share close_OnClick, which slides the panel away before
 * the callback is called.
 */
#include "View/Dialog/LifeUpingDialog.h"

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "app/texts/SceneFileFactory.h"
#include "app/texts/TimeUtil.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/PlayerClock.h"
#include "player/UserData.h"

namespace {
const std::string FOLDER = "sbResources/GameOver/";
// Title heights are measured against a picture 546 high, so 515 lies about 94% of the way up
// whatever the picture's real size.
constexpr float DESIGN_H = 546.0f;

int livesNow() { return UserData::sharedUserData()->getAttrValue(UserData::LIFE); }
}  // namespace

LifeUpingDialog* LifeUpingDialog::create() {
    return eng::createChecked<LifeUpingDialog>();
}

LifeUpingDialog::LifeUpingDialog() {
    postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "true");
    subscription = EventSubscription(this, {
        {EVENT_PAY_SUCCESS, callfunc_selector(LifeUpingDialog::buyGoodsSuccess)},
        {EVENT_PAY_FAILED, callfunc_selector(LifeUpingDialog::buyGoodsFailed)},
    });
}

LifeUpingDialog::~LifeUpingDialog() {
    if (!handedOver) postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "false");
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("sbResources/diaoping/tilitaoxin.plist");
}

// The order matters: init_Bg sets bgPosition, bgSize and bgBottom, from which the later steps
// place their parts, and the menu must exist before the buttons are added to it.
void LifeUpingDialog::initialize(eng::Ref* target, eng::SEL_CallFunc selector) {
    callbackTarget.reset(target);
    callbackSelector = selector;
    livesAtStart = livesNow();
    root = eng::Node::create();
    // The panel starts one window height up, out of sight, and the entrance brings it down to (0,
    // 0).
    root->setPosition(0, winSize.height);
    menu = eng::Menu::create();
    menu->setPosition(0, 0);

    init_Bg();
    add_Cls_Btn();
    init_Add_Btn();
    initOkBtn();
    touchTarget = menu;
    root->addChild(menu, 5);
    init_NowLife_Number();
    init_Counter();

    // Only what is shown now pops in at the entrance.
    for (eng::Node* child : menu->getChildren()) {
        // A button hidden by the life count gets no mark, so the entrance leaves it hidden. With 0
        // lives the refill and close buttons are marked and OK is not.
        if (!child->isVisible()) continue;
        child->setUserData(&popInMark);
        child->setVisible(false);
    }
    addChild(root, 1, PANEL_TAG);
    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    root->runAction(dialogEntrance(eng::Vec2(0, 60), eng::Vec2(0, 0), this,
                                   callfunc_selector(LifeUpingDialog::showMenuChaildDisplay)));
}

void LifeUpingDialog::init_Bg() {
    const float W = winSize.width;
    const float H = winSize.height;
    bgSprite = dialogPicture(FOLDER + "life_uping.png");
    bgSprite->setPosition(W / 2, H / 2);
    root->addChild(bgSprite);
    const eng::Size p = bgSprite->getContentSize();
    // Both titles stand on the same spot, and showTitles lets just one of them be seen.
    const eng::Vec2 titleAt(p.width / 2, p.height * 515 / DESIGN_H);
    upingTitle = dialogLabel(dialogText("LifeUpingDialog_UpingTitleTTF"), 32);
    upingTitle->setPosition(titleAt);
    bgSprite->addChild(upingTitle);
    fullTitle = dialogLabel(dialogText("LifeUpingDialog_FillTitleTTF"), 32);
    fullTitle->setHorizontalAlignment(eng::TextAlignment::Center);
    fullTitle->setPosition(titleAt);
    bgSprite->addChild(fullTitle);
    showTitles(livesAtStart);

    noLifeSprite = dialogPicture(FOLDER + "life_none.png");
    noLifeSprite->setPosition(W / 2, H / 2);
    root->addChild(noLifeSprite);
    eng::LabelTTF* none = dialogLabel(dialogText("LifeUpingDialog_NoneTitleTTF"), 32, eng::Color3B(51, 51, 51));
    const eng::Size n = noLifeSprite->getContentSize();
    none->setPosition(n.width / 2, n.height * 515 / DESIGN_H);
    noLifeSprite->addChild(none);
    // This picture is added after bgSprite at the same place, so it covers it while no life is
    // left.
    noLifeSprite->setVisible(livesAtStart <= 0);

    bgPosition = bgSprite->getPosition();
    bgSize = p;
    // The buttons and the life count hang on the menu and root, not on bgSprite, so they need the
    // picture's lower edge in root's coordinates.
    bgBottom = bgPosition.y - p.height / 2;

    SceneFileFactory* files = SceneFileFactory::sharedSceneFileFactory();
    if (eng::Node* hearts = files->createEffect("Scenebook/diaoping.sbi")) {
        hearts->setPosition(p.width / 2, p.height / 2);
        bgSprite->addChild(hearts);
    }
    // A node can have only one parent, so each picture gets its own copy of the effect. If the
    // effect can't be made, the dialog opens without it.
    if (eng::Node* hearts = files->createEffect("Scenebook/diaoping.sbi")) {
        hearts->setPosition(p.width / 2, p.height / 2);
        noLifeSprite->addChild(hearts);
    }
}

void LifeUpingDialog::showTitles(int lives) {
    const bool full = lives == UserData::sharedUserData()->get_max_life();
    upingTitle->setVisible(!full);
    fullTitle->setVisible(full);
}

void LifeUpingDialog::add_Cls_Btn() {
    const std::string close = "sbResources/Common/closeBtn.png";
    closeButton = ExtMenuItemImage::create(close, close, this, menu_selector(LifeUpingDialog::close_OnClick), true);
    if (!closeButton) return;
    closeButton->setPosition(bgSize.width / 2 + bgPosition.x - 10, bgBottom + bgSize.height - 20);
    menu->addChild(closeButton);
}

void LifeUpingDialog::init_Add_Btn() {
    const std::string picture = FOLDER + "lifeBtn.png";
    addLifeButton = ExtMenuItemImage::create(picture, picture, dialogText("LifeUpingDialog_AddLifeButton"), 24.0f,
                                             50.0f, 10.0f, this, menu_selector(LifeUpingDialog::addLife_OnClick), true);
    if (!addLifeButton) return;
    eng::Sprite* heart = dialogPicture(FOLDER + "add_life.png");
    heart->setPosition(50, 30);
    addLifeButton->addChild(heart);
    addLifeButton->setPosition(bgPosition.x, bgBottom + 65);
    // The refill and OK buttons stand almost on the same spot, 65 and 60 above the lower edge.
    // Their conditions are opposites, so just one shows at the start: OK from 1 life up, refill
    // below that.
    addLifeButton->setVisible(livesAtStart < 1);
    menu->addChild(addLifeButton);
}

void LifeUpingDialog::initOkBtn() {
    const std::string green = "sbResources/Common/greenBtn.png";
    okButton = ExtMenuItemImage::create(green, green, dialogText("Common_OkBtn"), 32.0f, this,
                                        menu_selector(LifeUpingDialog::close_OnClick), true);
    if (!okButton) return;
    okButton->setPosition(bgPosition.x, bgBottom + 60);
    okButton->setVisible(livesAtStart >= 1);
    menu->addChild(okButton);
}

void LifeUpingDialog::init_NowLife_Number() {
    lifeCountLabel = dialogLabel(std::to_string(livesAtStart > 0 ? livesAtStart : 0), 100);
    lifeCountLabel->setPosition(bgPosition.x, bgBottom + 215);
    root->addChild(lifeCountLabel, 2);
}

void LifeUpingDialog::init_Counter() {
    const long long next = UserData::sharedUserData()->getNextAddLifeTime();
    // With no next life due, no countdown is built or scheduled, and nextLifeSprite and
    // countdownLabel stay null. That is why updateLeftTime and others must check them.
    if (next < 1) return;
    nextLifeSprite = dialogPicture(FOLDER + "next_life.png");
    nextLifeSprite->setPosition(bgPosition.x, bgBottom + 120);
    root->addChild(nextLifeSprite, 2);
    // The record holds a moment, not a duration: a life due at 1000 with the clock at 940 leaves
    // 60 seconds.
    secondsToNextLife = static_cast<int>(next - PlayerClock::now());
    countdownLabel = dialogLabel(TimeUtil::timeFormat(secondsToNextLife), 21, eng::Color3B(255, 0, 0));
    // Anchored at its right edge, the text keeps its distance from the picture's border when its
    // width changes.
    countdownLabel->setAnchorPoint(eng::Vec2(1, 0.5f));
    const eng::Size s = nextLifeSprite->getContentSize();
    countdownLabel->setPosition(s.width - 15, s.height / 2 - 2);
    nextLifeSprite->addChild(countdownLabel);
    schedule(schedule_selector(LifeUpingDialog::updateLeftTime), 1.0f);
}

// Counts down locally and looks at the record only when the count reaches zero. From 2, the first
// tick shows 1; the second reaches 0 and reads lives and next due time afresh. No life is granted
// here.
void LifeUpingDialog::updateLeftTime(float) {
    --secondsToNextLife;
    // The count can start at or below zero when the life was due already
    // (the clock moved on while the game was away): that is a life due now
    // too, not a countdown that never ends.
    if (secondsToNextLife > 0) {
        if (countdownLabel) countdownLabel->setString(TimeUtil::timeFormat(secondsToNextLife));
        return;
    }
    UserData* user = UserData::sharedUserData();
    const int lives = livesNow();
    lifeCountLabel->setString(std::to_string(lives > 0 ? lives : 0));
    if (lives != 0) {
        if (addLifeButton) addLifeButton->setVisible(false);
        // The visibility check keeps OK from popping in again each time a further life arrives.
        if (okButton && !okButton->isVisible()) okButton->setVisible(true, true);
    }
    const long long next = user->getNextAddLifeTime();
    if (next > 0) {
        // More lives are still to come, so the same schedule goes on with a new count.
        secondsToNextLife = static_cast<int>(next - PlayerClock::now());
    } else {
        secondsToNextLife = 0;
        unschedule(schedule_selector(LifeUpingDialog::updateLeftTime));
        if (nextLifeSprite) nextLifeSprite->setVisible(false);
    }
    // The new due time may itself have passed already. A count of -3 is shown as 0, and the next
    // tick takes it to -4 and reads the record again.
    if (countdownLabel) countdownLabel->setString(TimeUtil::timeFormat(secondsToNextLife > 0 ? secondsToNextLife : 0));
    showTitles(lives);
    if (lives >= 1) noLifeSprite->setVisible(false);
}

void LifeUpingDialog::showMenuChaildDisplay() {
    for (eng::Node* child : menu->getChildren()) {
        auto* button = dynamic_cast<ExtMenuItemImage*>(child);
        // The mark is compared by address, so what the string holds plays no part.
        if (button && button->getUserData() == &popInMark && !button->isVisible()) button->setVisible(true, true);
    }
}

void LifeUpingDialog::addLife_OnClick(eng::Ref*) {
    // One refill at a time: a second tap while the host is asking charges nothing more.
    // Nor once it is paid: the dialog is about to show the lives full.
    if (purchase.waiting() || refillPaid) return;
    purchaseKind = PURCHASE_LIVES;
    // This only puts the question to the host; the answer comes later as one of the two payment
    // events subscribed to in the constructor.
    purchase.ask(PAY_KIND, PAY_CODE, PAY_PRICE);
    sendBiData(BiTexts::buyLnClick());
}

void LifeUpingDialog::buyGoodsSuccess() {
    // With no purchase pending, because none was asked or it was given up on closing, the event is
    // ignored and nothing is reported or rebuilt.
    if (!purchase.takeAnswer()) return;
    // The lives are already full in the record (handed over with the host's
    // confirmation); the dialog shows it a moment later.
    refillPaid = true;
    if (purchaseKind == PURCHASE_LIVES) {
        for (const std::string& text : BiTexts::buyLn()) sendBiData(text);
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                    eng::CallFunc::create(this, callfunc_selector(LifeUpingDialog::buySucessAfter)),
                                    nullptr));
}

// Replaces the dialog instead of updating it. The callback isn't called here but passed on, so the
// opener hears only when the fresh dialog is closed by its buttons.
void LifeUpingDialog::buySucessAfter() {
    // Removal may drop the last reference to this dialog, so it is held until the method ends.
    eng::RefPtr<LifeUpingDialog> keep(this);
    if (eng::Node* parent = getParent()) {
        // A fresh dialog shows the new state with the usual entrance.
        LifeUpingDialog* fresh = LifeUpingDialog::create();
        // The fresh dialog takes its own hold on the target before this one lets go, so the target
        // outlives the swap.
        fresh->initialize(callbackTarget.get(), callbackSelector);
        parent->addChild(fresh, 100);
        handedOver = true;
    }
    removeFromParentAndCleanup(true);
}

// Taking the answer ends the waiting, so the refill button can ask again.
void LifeUpingDialog::buyGoodsFailed() { purchase.takeAnswer(); }

void LifeUpingDialog::close_OnClick(eng::Ref* sender) {
    // The tapped button is switched off so that a second tap can't start the closing again during
    // the slide.
    if (auto* button = dynamic_cast<eng::MenuItem*>(sender)) button->setEnabled(false);
    // A refill still unanswered is given up: a late answer grants nothing.
    purchase.takeAnswer();
    fadeOutShade();
    if (eng::Node* panel = getChildByTag(PANEL_TAG)) {
        // An entrance still running would pull the panel down while the exit moves it up.
        panel->stopAllActions();
        panel->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, eng::Vec2(0, -50)),
                                               eng::MoveTo::create(0.2f, eng::Vec2(0, 510)),
                                               eng::CallFunc::create(this, callfunc_selector(LifeUpingDialog::removeFromParentT)),
                                               nullptr));
    }
}

void LifeUpingDialog::removeFromParentT() {
    // The callback or the removal may release the dialog, and the callback must come first, while
    // the dialog still has its parent.
    eng::RefPtr<LifeUpingDialog> keep(this);
    if (callbackTarget && callbackSelector) (callbackTarget.get()->*callbackSelector)();
    removeFromParentAndCleanup(true);
}
