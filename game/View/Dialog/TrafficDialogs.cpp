/*
 * Runs the two dialogs for a theme's traffic stops. One offers to buy the ticket, to play the
 * stops or, once they are all passed, to ride on; the other shows how far the player has come and
 * starts the current level. Each replaces itself with the other by leaving the parent and adding a
 * fresh dialog there. Both measure progress with leadingPassedCount over the theme's ids. Payment
 * answers arrive as events and count only while the purchase is waiting for one. initialize must
 * follow create, because the other methods rely on the panel it builds.
 */
#include "View/Dialog/TrafficDialogs.h"

#include "View/Navigation.h"
#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/Tips.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/Theme.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

namespace {
const std::string FOLDER = "sbResources/Traffic/";

// A null button is left out and the rest of the menu still works. The menus here sit at (0, 0) of
// the panel, so the point is in panel coordinates.
void addTo(eng::Menu* menu, ExtMenuItemImage* button, const eng::Vec2& at) {
    if (!button) return;
    button->setPosition(at);
    menu->addChild(button);
}

// Builds the round of the player's current level and goes into it.
void playCurrentLevel() {
    // The level comes from the player's record, not from the theme the dialog shows. An id without
    // a level record ends the call before anything is changed.
    GuanKa* level = GuanKa::getone(UserData::sharedUserData()->getAtId());
    if (!level) return;
    Config::selectedGuankaId = level->id;
    Config::selectedThemeId = level->theme;
    // The theme's items have to be merged before the round is built, because the round takes its
    // pictures from them.
    Item::merge_Item(level->theme);
    auto* round = new NormalFind(level, eng::Director::getInstance()->getWinSize().width);
    // The security view takes its first pictures from the round's layer 0.
    if (level->is_anjianmode()) round->getNodes(0);
    Navigation::startRound(level->id, round);
}
}  // namespace

// Stops at the first id that is not passed, so a later passed one does not count: passed, passed,
// open, passed gives 2. The result is therefore also the index of the stop to play next. An empty
// list gives 0.
int leadingPassedCount(const std::vector<std::string>& ids) {
    UserData* user = UserData::sharedUserData();
    int n = 0;
    while (n < static_cast<int>(ids.size()) && user->isPassed(ids[static_cast<std::size_t>(n)])) ++n;
    return n;
}

// n counts from 0, the text keys from 1: n = 2 asks for "TrafficIndexDialog_task_3". Outside 1 to
// 6 only the general word is shown. The label is placed for a parent of the given size and hangs
// below its lower edge, at y -17 for a height of 100.
eng::LabelTTF* get_task_ttf(int n, const eng::Size& size) {
    std::string text = dialogText("TrafficIndexDialog_task");
    if (n + 1 >= 1 && n + 1 <= 6) text += dialogText("TrafficIndexDialog_task_" + std::to_string(n + 1));
    eng::LabelTTF* label = dialogLabel(text, 20, eng::Color3B(0, 0, 0));
    label->setPosition(size.width / 2, -0.17f * size.height);
    return label;
}

// --- the overview --------------------------------------------------------------------

TrafficIndexDialog* TrafficIndexDialog::create() {
    return eng::createChecked<TrafficIndexDialog>();
}

// The destructor does not take this notice back, so go_OnClick and close_OnClick post "false"
// themselves. get_OnClick does not, because the path dialog that follows wants the markers hidden
// too.
TrafficIndexDialog::TrafficIndexDialog() {
    postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "true");
    // Listening starts here, before a ticket has been asked for. The handlers therefore check the
    // purchase first and ignore an answer nobody waits for.
    subscription = EventSubscription(this, {
        {EVENT_PAY_SUCCESS, callfunc_selector(TrafficIndexDialog::buyGoodsSuccess)},
        {EVENT_PAY_FAILED, callfunc_selector(TrafficIndexDialog::buyGoodsFailed)},
    });
}

TrafficIndexDialog::~TrafficIndexDialog() = default;

int TrafficIndexDialog::getCurrentTicketNum(const std::vector<std::string>& ids) { return leadingPassedCount(ids); }

void TrafficIndexDialog::initialize(Theme* forTheme) {
    theme = forTheme;
    const float W = winSize.width;
    const float H = winSize.height;
    const std::vector<std::string> ids = theme ? GuanKa::get_traffics(theme->getid()) : std::vector<std::string>();
    // Without a theme or without stops both counts are 0, which the code below treats as all done.
    const int owned = getCurrentTicketNum(ids);
    const int total = static_cast<int>(ids.size());

    panel = dialogPicture(FOLDER + "bg.png");
    const eng::Size p = panel->getContentSize();
    // Starts one panel height above the centre. In a window of 800 by 480 the entrance is then
    // given the points (400, 300) and (400, 240).
    panel->setPosition(W / 2, H / 2 + p.height);
    addChild(panel, 1, PANEL_TAG);
    // The title band names the ticket the stop sells.
    if (theme) {
        eng::LabelTTF* band = dialogLabel(theme->ticket, 28);
        band->setPosition(p.width / 2, p.height - 36);
        panel->addChild(band);
    }
    append_Title(owned, total);
    append_Car();

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    const bool allDone = owned == total;
    // Only one set of buttons is built: buy and play while a stop is still open, ride on when none
    // is. The pointers of the other set are not assigned here.
    if (!allDone) {
        buyButton = ExtMenuItemImage::create("sbResources/Common/greenBtn.png", "sbResources/Common/greenBtn.png",
                                             dialogText("TrafficIndexDialog_btn_buy"), 30.0f, this,
                                             menu_selector(TrafficIndexDialog::buy_OnClick), true);
        // Places are shares of the panel: at 600 by 400 the buy button lies at (180, 60) and the
        // play button at (420, 60).
        addTo(menu, buyButton, eng::Vec2(0.3f * p.width, 0.15f * p.height));
        playButton = ExtMenuItemImage::create("sbResources/Common/blueBtn.png", "sbResources/Common/blueBtn.png",
                                              dialogText("TrafficIndexDialog_btn_go"), 30.0f, this,
                                              menu_selector(TrafficIndexDialog::get_OnClick), true);
        addTo(menu, playButton, eng::Vec2(0.7f * p.width, 0.15f * p.height));
    } else {
        rideOnButton = ExtMenuItemImage::create(FOLDER + "go.png", FOLDER + "go.png", this,
                                                menu_selector(TrafficIndexDialog::go_OnClick), true);
        addTo(menu, rideOnButton, eng::Vec2(211, 68));
    }
    const std::string close = "sbResources/Common/closeBtn.png";
    closeButton = ExtMenuItemImage::create(close, close, this, menu_selector(TrafficIndexDialog::close_OnClick), true);
    if (closeButton) {
        const eng::Size c = closeButton->getContentSize();
        addTo(menu, closeButton, eng::Vec2(p.width - c.width / 3, p.height - c.height / 3));
        setCancelButton(closeButton);
    }
    ExtMenuItemImage* tips = ExtMenuItemImage::create("sbResources/Common/tipsBtn.png", "sbResources/Common/tipsBtn_an.png",
                                                      this, menu_selector(TrafficIndexDialog::tips_OnClick), false);
    if (tips) addTo(menu, tips, eng::Vec2(p.width - tips->getContentSize().width - 10, 0.4f * p.height));
    panel->addChild(menu, 5);
    touchTarget = menu;

    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    panel->runAction(dialogEntrance(eng::Vec2(W / 2, H * 300 / 480), eng::Vec2(W / 2, H / 2), nullptr, nullptr));
}

// Needs the panel to exist already. While stops are open the sentence is put together from three
// pieces, the middle one being the ticket's name as LangFactory words it. On a panel 544 high the
// title sits at 210.
void TrafficIndexDialog::append_Title(int owned, int total) {
    const std::string text = owned == total
                                 ? dialogText("TrafficIndexDialog_i_go")
                                 : dialogText("TrafficIndexDialog_i_need") +
                                       (theme ? LangFactory::sharedLangFactory()->words(theme->ticket) : std::string()) +
                                       dialogText("TrafficIndexDialog_one_ticket");
    // Dark on the light panel.
    title = dialogLabel(text, 28, eng::Color3B(80, 40, 20));
    const eng::Size p = panel->getContentSize();
    title->setPosition(p.width / 2, p.height * 210 / 544);
    panel->addChild(title);
}

// The file name is built from the theme's id, so a new theme with traffic stops needs a car
// picture under its own id.
void TrafficIndexDialog::append_Car() {
    eng::Sprite* car = dialogPicture(FOLDER + (theme ? theme->getid() : std::string()) + ".big.png");
    const eng::Size p = panel->getContentSize();
    car->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Under the title band, its smoke clear of the title.
    car->setPosition(0.5f * p.width, 0.65f * p.height);
    panel->addChild(car);
}

void TrafficIndexDialog::buy_OnClick(eng::Ref*) {
    // One ticket at a time: a second tap while the host is asking, or once
    // the ticket is paid, pays nothing more.
    if (purchase.waiting() || ticketPaid) return;
    // The click is reported only for a tap that got past the check above, so repeated taps do not
    // add to the count.
    purchase.ask("1", "7", "6");
    sendBiData(BiTexts::buyBusTicketClick());
}

void TrafficIndexDialog::get_OnClick(eng::Ref*) {
    // A paid ticket is on its way: it passes these stops and closes the overview.
    if (ticketPaid) return;
    // Removal gives up the parent's hold on this dialog, so a reference is kept until the method
    // ends. The parent is read before the removal, because the dialog has none afterwards. If
    // there was none to begin with, no path dialog is opened.
    eng::RefPtr<TrafficIndexDialog> keep(this);
    eng::Node* parent = getParent();
    Theme* forTheme = theme;
    removeFromParentAndCleanup(true);
    if (!parent) return;
    TrafficGoDialog* path = TrafficGoDialog::create();
    path->initialize(forTheme);
    parent->addChild(path, 200);
}

void TrafficIndexDialog::go_OnClick(eng::Ref*) {
    // Keeps the dialog alive through the event, so the removal at the end still has an object to
    // work on even if a listener has already taken it down.
    eng::RefPtr<TrafficIndexDialog> keep(this);
    postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "false");
    ComEventDispacher::getInstance()->dispachEvent(EVENT_MOVE_TO_NEXT);
    removeFromParentAndCleanup(true);
}

// The closing flag lets the way out run once, whether the close button or buyGoodsSuccessAfter
// asks first. The sender may be null, in which case there is simply no button to disable.
void TrafficIndexDialog::close_OnClick(eng::Ref* sender) {
    if (closing) return;
    closing = true;
    if (auto* button = dynamic_cast<eng::MenuItem*>(sender)) button->setEnabled(false);
    // A ticket still unanswered is given up: a late answer passes nothing.
    purchase.takeAnswer();
    postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "false");
    fadeOutShade();
    const float W = winSize.width;
    // An entrance that is still running would pull the panel against the way out. The two moves
    // take 0.4 seconds, and only then is the dialog removed.
    panel->stopAllActions();
    panel->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, eng::Vec2(W / 2, winSize.height * 190 / 480)),
                                           eng::MoveTo::create(0.3f, eng::Vec2(W / 2, 960)),
                                           eng::CallFunc::create(this, callfunc_selector(TrafficIndexDialog::removeFromParentT)),
                                           nullptr));
}

// The sender is the button the bubble attaches to. It stands near the right edge of the panel, so
// the tip opens to the left and upwards.
void TrafficIndexDialog::tips_OnClick(eng::Ref* sender) {
    Tips* tips = Tips::create();
    if (!tips) return;
    tips->initialize(dynamic_cast<eng::Node*>(sender), dialogText("TrafficIndexDialog_tips_1"), Tips::LEFT_TOP, 220);
    addChild(tips, 10);
}

void TrafficIndexDialog::buyGoodsSuccess() {
    // False means no ticket is awaited, because it was given up on closing or already answered.
    // The event is then left alone.
    if (!purchase.takeAnswer()) return;
    // The stops are already passed in the record (handed over with the
    // host's confirmation); the overview closes a moment later.
    ticketPaid = true;
    sendBiData(BiTexts::buyBusTicket());
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                    eng::CallFunc::create(this, callfunc_selector(TrafficIndexDialog::buyGoodsSuccessAfter)),
                                    nullptr));
}

// Runs 0.2 seconds after the payment. If the player closed the dialog by hand just after paying,
// it still exists, as its way out takes 0.4 seconds. close_OnClick then returns at once, and the
// bought event goes out all the same.
void TrafficIndexDialog::buyGoodsSuccessAfter() {
    eng::RefPtr<TrafficIndexDialog> keep(this);
    // Read now rather than earlier, because the purchase has passed stops and may have moved the
    // player's current level.
    Config::selectedGuankaId = UserData::sharedUserData()->getAtId();
    close_OnClick(closeButton);
    ComEventDispacher::getInstance()->dispachEvent(EVENT_TRAFFIC_BOUGHT);
}

// Taking the answer also ends the wait, so the buy button can ask again after a refusal. A failure
// that belongs to no waiting ticket shows nothing.
void TrafficIndexDialog::buyGoodsFailed() {
    if (purchase.takeAnswer()) showPaymentDeclined(this, buyButton);
}

void TrafficIndexDialog::removeFromParentT() { removeFromParentAndCleanup(true); }

// --- the path --------------------------------------------------------------------------

TrafficGoDialog* TrafficGoDialog::create() {
    return eng::createChecked<TrafficGoDialog>();
}

TrafficGoDialog::TrafficGoDialog() { postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "true"); }

// The unlock effect's frames are taken out of the shared cache together with the dialog that plays
// it.
TrafficGoDialog::~TrafficGoDialog() {
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("sbResources/TrafficUnlock/trafficUnlock.plist");
}

int TrafficGoDialog::get_ing_I(const std::vector<std::string>& ids) { return leadingPassedCount(ids); }

// The order of the steps matters: init_Bg sets the panel and its size, which the others measure
// from; the menu must exist before buttons are added; and the current stop must be placed before
// its number and its lock. The overview builds its play button only while a stop is open, so on
// that way in i is below total.
void TrafficGoDialog::initialize(Theme* forTheme) {
    theme = forTheme;
    init_Bg();
    const std::vector<std::string> ids = theme ? GuanKa::get_traffics(theme->getid()) : std::vector<std::string>();
    const int i = get_ing_I(ids);
    const int total = static_cast<int>(ids.size());
    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    get_Back_Btn();
    // With nothing passed there is no earlier stop to draw, so the current one goes near the top.
    // Otherwise it moves to the middle and leaves room for the passed one.
    if (i == 0) {
        get_Go_Btn_Frist(i, total);
    } else {
        get_Go_Btn_Second(i, total);
    }
    append_Playing_Number(i);
    get_Start_Btn();
    append_Title(i, total);
    panel->addChild(menu, 5);
    touchTarget = menu;
    if (nowButton) {
        // The lock covers the current stop at order 6, above the menu's 5, until oppendMissions
        // takes it off.
        lockSprite = dialogPicture(FOLDER + "lock.png");
        lockSprite->setPosition(nowButton->getPosition());
        panel->addChild(lockSprite, 6);
    }
    append_Bottom_Line();

    const float W = winSize.width;
    const float H = winSize.height;
    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    // oppendMissions is handed to the entrance as a callback, so the unlocking belongs to the
    // panel's arrival and not to its building.
    panel->runAction(dialogEntrance(eng::Vec2(W / 2, H * 300 / 480), eng::Vec2(W / 2, H / 2), this, nullptr,
                                    callfunc_selector(TrafficGoDialog::oppendMissions)));
}

void TrafficGoDialog::init_Bg() {
    panel = dialogPicture(FOLDER + "bg." + (theme ? theme->getid() : std::string()) + ".png");
    panelSize = panel->getContentSize();
    panel->setPosition(winSize.width / 2, winSize.height / 2 + panelSize.height);
    addChild(panel, 1, PANEL_TAG);
}

void TrafficGoDialog::get_Back_Btn() {
    backButton = ExtMenuItemImage::create("sbResources/Common/back.png", "sbResources/Common/back_an.png", this,
                                          menu_selector(TrafficGoDialog::back_OnClick), false);
    addTo(menu, backButton, eng::Vec2(panelSize.width - 5, panelSize.height - 5));
}

// Draws the current stop with the next one hanging from it as a child, so the next stop's place is
// relative to the button. With i = 0 and total = 1 the next stop is shown without an arrow; from
// total = 2 the arrow is added.
void TrafficGoDialog::get_Go_Btn_Frist(int i, int total) {
    const float w = panelSize.width;
    const float h = panelSize.height;
    nowButton = ExtMenuItemImage::create(FOLDER + "now.png", FOLDER + "now.png", this,
                                         menu_selector(TrafficGoDialog::go_OnClick), false);
    if (!nowButton) return;
    addTo(menu, nowButton, eng::Vec2(w / 2, h - 130));
    eng::Sprite* down = dialogPicture(FOLDER + "rowdown.png");
    down->setPosition(135, -10);
    nowButton->addChild(down);
    // The next stop shows even when the theme has only this one.
    nextStop = dialogPicture(FOLDER + "lock.png");
    nextStop->setPosition(240, 0);
    append_Task_Desc(nextStop, i + 1);
    nowButton->addChild(nextStop);
    if (i + 1 < total) {
        upArrow = dialogPicture(FOLDER + "rowup.png");
        upArrow->setAnchorPoint(eng::Vec2(1, 1));
        upArrow->setPosition(170, 60);
        // Shows only a piece of the arrow picture, 30 wide and 39 high, taken from its corner.
        upArrow->setTextureRect(eng::Rect(0, 0, 30, 39));
        nextStop->addChild(upArrow);
    }
}

// Draws up to three stops. With i = 2 and total = 4 the passed one has caption 2, the current one
// number 3 and the next one caption 4. With i = 3 the test i + 1 < total fails, so the current
// stop is the last one drawn.
void TrafficGoDialog::get_Go_Btn_Second(int i, int total) {
    const float w = panelSize.width;
    const float h = panelSize.height;
    nowButton = ExtMenuItemImage::create(FOLDER + "now.png", FOLDER + "now.png", this,
                                         menu_selector(TrafficGoDialog::go_OnClick), false);
    if (!nowButton) return;
    addTo(menu, nowButton, eng::Vec2(w / 2, h * 221 / 456));
    passedStop = dialogPicture(FOLDER + "ok.png");
    // Shares of a panel of 679 by 456: at that size the passed stop lies at (149, 298) and the
    // current one at (339.5, 221).
    passedStop->setPosition(w * 149 / 679, h * 298 / 456);
    append_Task_Desc(passedStop, i - 1);
    eng::Sprite* down = dialogPicture(FOLDER + "rowdown.png");
    const eng::Size ok = passedStop->getContentSize();
    down->setAnchorPoint(eng::Vec2(0.65f, 0.5f));
    down->setPosition(ok.width, -0.1f * ok.height);
    passedStop->addChild(down);
    panel->addChild(passedStop);
    if (i + 1 < total) {
        upArrow = dialogPicture(FOLDER + "rowup.png");
        upArrow->setPosition(170, 60);
        nowButton->addChild(upArrow);
        nextStop = dialogPicture(FOLDER + "lock.png");
        nextStop->setPosition(240, 150);
        append_Task_Desc(nextStop, i + 1);
        eng::Sprite* nextDown = dialogPicture(FOLDER + "rowdown.png");
        nextDown->setPosition(130, -20);
        nextStop->addChild(nextDown);
        nowButton->addChild(nextStop);
    }
}

void TrafficGoDialog::append_Task_Desc(eng::Sprite* sprite, int n) {
    if (sprite) sprite->addChild(get_task_ttf(n, sprite->getContentSize()));
}

void TrafficGoDialog::append_Task_Desc_Btn(eng::Node* item, int n) {
    if (item) item->addChild(get_task_ttf(n, item->getContentSize()));
}

// i counts from 0 while the pictures count from 1, so i = 0 shows num_1.png. Without the current
// stop's button there is nothing to put the number on.
void TrafficGoDialog::append_Playing_Number(int i) {
    if (!nowButton) return;
    eng::Sprite* number = dialogPicture(FOLDER + "num_" + std::to_string(i + 1) + ".png");
    const eng::Size s = nowButton->getContentSize();
    number->setPosition(s.width / 2, s.height / 2);
    nowButton->addChild(number);
    append_Task_Desc_Btn(nowButton, i);
}

// Uses the same handler as the button of the current stop, so a tap on either starts the level.
void TrafficGoDialog::get_Start_Btn() {
    startButton = ExtMenuItemImage::create("sbResources/Common/greenBtn.png", "sbResources/Common/greenBtn.png",
                                           dialogText("TrafficIndexDialog_btn_start"), 32.0f, this,
                                           menu_selector(TrafficGoDialog::go_OnClick), true);
    addTo(menu, startButton, eng::Vec2(panelSize.width / 2, 55));
}

void TrafficGoDialog::append_Title(int i, int total) {
    eng::Sprite* bar = dialogPicture(FOLDER + "jindu_title.png");
    const eng::Size b = bar->getContentSize();
    bar->setAnchorPoint(eng::Vec2(0.5f, 1));
    // With its top edge as anchor the bar hangs half its own height below the panel's top: on a
    // panel 456 high a bar of 60 reaches from 426 down to 366. The count reads "(2/5)" for two
    // stops passed out of five.
    bar->setPosition(panelSize.width / 2, panelSize.height - b.height / 2);
    title = dialogLabel(dialogText("TrafficIndexDialog_jindu_title") + "(" + std::to_string(i) + "/" +
                            std::to_string(total) + ")",
                        26, eng::Color3B(84, 44, 16));  // dark on the yellow bar
    title->setPosition(b.width / 2, b.height / 2);
    bar->addChild(title);
    panel->addChild(bar);
    tipsButton = ExtMenuItemImage::create("sbResources/Common/tipsBtn.png", "sbResources/Common/tipsBtn_an.png", this,
                                          menu_selector(TrafficGoDialog::tips_OnClick), false);
    // The bar is centred, so 0.67 of its width from the middle puts the tips button 0.17 of that
    // width beyond its right end.
    addTo(menu, tipsButton,
          eng::Vec2(bar->getPosition().x + 0.67f * b.width, 0.95f * bar->getPosition().y));
}

void TrafficGoDialog::append_Bottom_Line() {
    eng::Sprite* line = dialogPicture(FOLDER + "___.png");
    line->setPosition(panelSize.width / 2 - 5, 43);
    panel->addChild(line);
}

// The effect is laid over the current stop at order 7, above the lock. The lock is removed in a
// step of its own, so it goes even when the effect could not be made.
void TrafficGoDialog::oppendMissions() {
    AudioHelper::playEffect(SoundEffects::LOCK_OPEN_AGAIN, false);
    if (nowButton) {
        unlockEffect = SceneFileFactory::sharedSceneFileFactory()->createEffect(
            "Scenebook/TrafficUnlock.sbi", this, callfunc_selector(TrafficGoDialog::oppendMissionsOver));
        if (unlockEffect) {
            unlockEffect->setPosition(nowButton->getPosition());
            panel->addChild(unlockEffect, 7);
        }
    }
    if (lockSprite) {
        lockSprite->removeFromParentAndCleanup(true);
        // Cleared because the pointer must not be used after the removal; a second call then finds
        // no lock and skips this step.
        lockSprite = nullptr;
    }
}

// Called by the effect when it has played. The pointer is cleared, so another call does nothing.
void TrafficGoDialog::oppendMissionsOver() {
    if (!unlockEffect) return;
    unlockEffect->removeFromParentAndCleanup(true);
    unlockEffect = nullptr;
}

void TrafficGoDialog::go_OnClick(eng::Ref*) {
    // go_OnClick and back_OnClick share this flag. The first tap decides, so a round cannot be
    // started twice or started while the dialog is going back.
    if (leaving) return;
    leaving = true;
    playCurrentLevel();
}

void TrafficGoDialog::back_OnClick(eng::Ref*) {
    if (leaving) return;
    leaving = true;
    // Same care as in TrafficIndexDialog::get_OnClick: hold a reference, read the parent, then
    // remove. The new overview counts the passed stops afresh in its initialize.
    eng::RefPtr<TrafficGoDialog> keep(this);
    eng::Node* parent = getParent();
    Theme* forTheme = theme;
    removeFromParentAndCleanup(true);
    if (!parent) return;
    TrafficIndexDialog* overview = TrafficIndexDialog::create();
    overview->initialize(forTheme);
    parent->addChild(overview, 200);
}

void TrafficGoDialog::tips_OnClick(eng::Ref* sender) {
    Tips* tips = Tips::create();
    if (!tips) return;
    // The button is beside the title bar near the top of the panel, so this tip opens downwards
    // and to the left.
    tips->initialize(dynamic_cast<eng::Node*>(sender), dialogText("TrafficIndexDialog_tips_2"), Tips::LEFT_BOTTOM, 220);
    addChild(tips, 10);
}
