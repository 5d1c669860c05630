/*
 * Runs one round on screen: it builds the board, bars and helpers around the round model and turns
 * taps and events into model calls and their display. A tap goes through handleTap to the model,
 * and handleRight or handleWrong pass the result on to clock, gold, feedback and board. The other
 * views reach this layer through the event table. The views exist only after initliaze, which the
 * first-level tutorial delays. The flags won and loseShown are shared by the ending methods and
 * settle which way the round ends.
 */
#include "View/FindCore/FindLayer.h"

#include <cstdlib>

#include "View/Dialog/ConditionHintDialog.h"
#include "View/Navigation.h"
#include "View/Dialog/FaultEvaluationDialog.h"
#include "View/Dialog/GamePausedDialog.h"
#include "View/Dialog/IntroduceBoxDialog.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/Dialog/ReceiveRewards/ReceiveRewardsSceneDialog.h"
#include "View/Dialog/SpecitalItemComponent.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/FindLeftTimeEffect.h"
#include "View/FindCore/FindPopIn.h"
#include "View/FindCore/FindSceneTopView.h"
#include "View/FindCore/FindThingTimeViewNode.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "View/FindCore/FindToolBarView.h"
#include "View/FindCore/RoundDecorations.h"
#include "View/FindCore/RoundEffectFile.h"
#include "View/FindCore/RoundFeedback.h"
#include "View/FindCore/RoundGuides.h"
#include "View/Scene/OldGuideLayer.h"
#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/host/HostBridge.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "player/UserData.h"
#include "round/FindRewards.h"
#include "round/NormalFind.h"
#include "round/SpecialItems.h"

namespace {
constexpr int PICKER_TAG = 555555;
constexpr int PAGE_TURN_TAG = 505;
constexpr float START_DELAY = 6.5f;
constexpr int DIALOG_Z = 100;
constexpr int HINT_Z = 200;

const std::vector<EventBinding>& eventBindings() {
    // Built on the first call and shared by every later round, since it holds method pointers and
    // no object.
    static const std::vector<EventBinding> bindings = {
        {EVENT_TIME_ITEM_USED, callfunc_selector(FindLayer::playerTimerFlyEffect)},
        {EVENT_ROUND_PAUSE, callfunc_selector(FindLayer::pause)},
        {EVENT_ROUND_RESUME, callfunc_selector(FindLayer::resume)},
        {EVENT_ROUND_LOST, callfunc_selector(FindLayer::showLose)},
        {EVENT_SHOW_PAUSE_DIALOG, callfunc_selector(FindLayer::showPause)},
        {EVENT_SHOP_GOLD_SHORT, callfunc_selector(FindLayer::showShop)},
        {EVENT_SHOP_ON_CLICK, callfunc_selector(FindLayer::showShopOnClick)},
        {EVENT_BESOM_USED, callfunc_selector(FindLayer::clearBadEffect)},
        {EVENT_EYE_USED, callfunc_selector(FindLayer::showFireEye)},
        {EVENT_END_ROUND_FROM_PAUSE, callfunc_selector(FindLayer::showLosePanel)},
        {EVENT_FIRST_LEVEL_GUIDE_DONE, callfunc_selector(FindLayer::firstLevelAfterApple)},
        {EVENT_ATOM_CHOSEN, callfunc_selector(FindLayer::useDaoJuU235)},
        {EVENT_LEIFENG_CHOSEN, callfunc_selector(FindLayer::useDaoJuLeiFeng)},
        {EVENT_GUIDE_RESUME_TIME, callfunc_selector(FindLayer::omlyResumeTime)},
        {EVENT_GUIDE_TOUCH_ONLY, callfunc_selector(FindLayer::onlySetTouchEnabled)},
    };
    return bindings;
}
}  // namespace

// ---- construction -------------------------------------------------------------------

FindLayer* FindLayer::create(const std::string& id, NormalFind* round) {
    return eng::createChecked<FindLayer>(id, round);
}

FindLayer::FindLayer(const std::string& id, NormalFind* theRound)
    : BoardScreen(TAP_SLOP), round(theRound), levelId(id) {
    // These flags are static and outlive a screen, so a new round clears what the last one left in
    // them.
    Config::isGameOver = false;
    Config::hasTipsNewThing = false;
    guanka = GuanKa::getone(Config::selectedGuankaId);
    // An unknown selected id falls back to the level of the round itself; if that is null too,
    // init fails.
    if (!guanka && round) guanka = round->guanka;
    subscription = EventSubscription(this, eventBindings());
    // Registered apart from the table because this call-back takes a payload, the name of the
    // item, while those in the table take none.
    eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(FindLayer::jihuodaoju),
                                                       NOTIFY_JIHUODAOJU);
}

FindLayer::~FindLayer() {
    subscription.cancel();  // before the screen takes itself apart
    // Pairs with addObserver in the constructor, so that no item notice reaches a destroyed
    // screen.
    eng::NotificationCenter::getInstance().removeObserver(this, NOTIFY_JIHUODAOJU);
    // The effects layer calls its host when glue goes; the tie is cut before the children are
    // removed, while this screen is being destroyed.
    if (effects) effects->setHost(nullptr);
    // The children go first: textures they still hold would not count as unused in the next step.
    removeAllChildren();
    eng::TextureCache::getInstance().removeUnusedTextures();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"sbResources/taoxinposui/taoxinposui.plist", "sbResources/crackedScreen/crackedScreen.plist",
                              "sbResources/findSomething/zhaodui.plist", "sbResources/timeMachine/timeMachine.plist",
                              "sbResources/shaobaanniu/saoba.plist"}) {
        frames.removeSpriteFramesFromFile(sheet);
    }
}

bool FindLayer::init() {
    // Once this test has passed, the methods below use round and guanka without checking them
    // again.
    if (!eng::Layer::init() || !round || !guanka) return false;
    AudioHelper::playBgMusic(BG_MUSIC_FIND, true);
    screenSize = eng::Director::getInstance()->getWinSize();
    UserData* user = UserData::sharedUserData();
    // Combo and speed grade live in the shared user data, so they would carry over from the round
    // before.
    user->comboCount = 0;
    user->speedGrade = 0;
    // Touches stay off while the opening runs; resumeFirst turns them on in a round without the
    // tutorial.
    setTouchEnabled(false);
    decorations.reset(RoundDecorations::create(this, *guanka));
    decorations->addBackground();
    // The first-level tutorial builds the rest of the screen when it is done (event 31).
    guideMode = OldGuideLayer::addOverFirstRound(this);
    // In the tutorial world, topView, toolBar and effects stay null for now, which is why pause,
    // resume, stop and showLose test for them.
    if (!guideMode) initliaze();
    return true;
}

void FindLayer::initliaze() {
    // The world comes first because the road, the feedback and the guides are all handed a pointer
    // to it.
    world = FindThingsWorld::create(round.get(), guideMode);
    addChild(world, 0);
    effects = FindCoreEffect::create();
    effects->setAnchorPoint(eng::Vec2(0, 0));
    effects->setHost(this);
    road().attach(this, world, effects);
    // The belt carries a security board; the finger never drags it.
    road().setDraggable(!round->isSecurityMode());

    topView = FindSceneTopView::create(round.get());
    topView->setAnchorPoint(eng::Vec2(0, 0));
    // The clock must not run during the opening; resumeFirst or resume starts it.
    topView->setPause();
    // After the tutorial the bars are in place at once.
    if (guideMode) {
        topView->setPosition(0, 0);
    } else {
        // The same places, 200 for the top view and -150 for the tool bar, are where pause() parks
        // them.
        topView->setPosition(0, 200);
        topView->runAction(slideIn(eng::Vec2(0, 10), 0.3f, 0.15f));
    }
    addChild(topView, 1);
    decorations->addThemeEffects();

    toolBar = FindToolBarView::create();
    toolBar->initialize(effects, round.get(), false);
    toolBar->setPause();
    if (guideMode) {
        toolBar->setPosition(0, 0);
    } else {
        toolBar->setPosition(0, -150);
        toolBar->runAction(slideIn(eng::Vec2(0, -10), 0.3f, 0.15f));
    }
    toolBar->topView = topView;
    addChild(toolBar, 2);
    // At depth 3 the effects draw over the board and both bars. The tool bar was given the pointer
    // earlier, before the layer had a parent.
    addChild(effects, 3);
    timeEffect = FindLeftTimeEffect::create(topView);
    addChild(timeEffect, 4);

    feedback.reset(RoundFeedback::create());
    feedback->attach(this, world, effects, topView, toolBar);
    guides.reset(RoundGuides::create());
    // The function handed over here stops the clock and the touches for a guide;
    // EVENT_GUIDE_RESUME_TIME undoes both through omlyResumeTime.
    guides->attach(this, world, toolBar, round.get(), [this] {
        onlyPauseTime();
        setTouchEnabled(false);
    });

    // Has to follow the creation of the world, whose picture width is read for a normal board.
    setDragRect(round->isSecurityMode() ? screenSize.width : round->width);

    bool hiddenPassed = false;
    for (const std::string& hidden : GuanKa::get_hide()) {
        // One passed hidden level is enough to bring up the picker.
        if (UserData::sharedUserData()->isPassed(hidden)) hiddenPassed = true;
    }
    if (!round->isSecurityMode() && !guanka->is_Line() && hiddenPassed) {
        specialPicker = SpecitalItemComponent::create();
        specialPicker->initialize(this, static_cast<SpecitalItemComponent::ItemCallback>(&FindLayer::showItemIntroduce));
        // Starts at 200/480 of the screen height, which is y = 400 on a screen 960 high, and drops
        // to 10 before it settles at 0.
        specialPicker->setPosition(0, screenSize.height * 200 / 480);
        addChild(specialPicker, 5, PICKER_TAG);
        specialPicker->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.35f, eng::Vec2(0, 10)),
            eng::EaseElasticOut::create(eng::MoveTo::create(0.1f, eng::Vec2(0, 0))),
            eng::CallFunc::create(this, callfunc_selector(FindLayer::pickerSlidIn)), nullptr));
        // The picker waits like the bars until resumeFirst.
        specialPicker->setpause();
    }

    // After the tutorial only the new targets are shown, and the tutorial
    // starts the round itself (events 38 to 40).
    if (guideMode) {
        showNewTargets(*round, HINT_Z);
        return;
    }
    std::vector<std::string> texts = round->getContentsOnStart();
    round->get_newfind();  // the first targets are all new: the list is not needed
    ConditionHintDialog* hint = ConditionHintDialog::create();
    hint->initialize(texts, ConditionHintDialog::THREE_SECOND, false, false, false);
    addChild(hint, HINT_Z);
    // The clock, the bars and the touches wait these 6.5 seconds, while the hint with the first
    // targets is shown.
    runAction(callLater(START_DELAY, this, callfunc_selector(FindLayer::resumeFirst)));
}

// Last step of the picker's slide, so the guide finds it in place. guides is set by then, because
// initliaze makes it before the picker.
void FindLayer::pickerSlidIn() { guides->daojuYinDaoTips(*guanka); }

void FindLayer::showItemIntroduce(eng::Node*, bool* isLeiFeng) {
    IntroduceBoxDialog* box = IntroduceBoxDialog::create();
    // A null flag counts as false: the box opens with 1 for a true flag and with 0 otherwise.
    box->initialize(isLeiFeng && *isLeiFeng ? 1 : 0);
    addChild(box, DIALOG_Z);
}

// A round's board takes touches as high as its rows, with 50 points to
// spare; a security belt is a screen wide and rests within the screen.
void FindLayer::setDragRect(float w) {
    // The height is cut to whole points: a screen 720 high gives 570, one 500 high gives 395 and
    // not 395.83.
    setBoardArea(eng::Size(w, static_cast<float>(static_cast<int>(screenSize.height * 380 / 480))),
                 round->height + 50, round->isSecurityMode() ? w : world->getPicturesWidth());
}

void FindLayer::resumeFirst() {
    // An id that does not start with a number reads as 0 and so gets the stars as well.
    if (std::atoi(levelId.c_str()) < 104) {
        if (eng::Node* stars = createPassingRoundEffect("Scenebook/Effect/pageTurningxingxing.sbi")) {
            stars->setAnchorPoint(eng::Vec2(0, 0));
            addChild(stars, DIALOG_Z, PAGE_TURN_TAG);
        }
    }
    setTouchEnabled(true);
    topView->setResume();
    toolBar->setResume();
    if (specialPicker) specialPicker->setresume();
    // The first check for a guide comes once the round is running; later ones follow the end of
    // each board touch.
    checkFirstDaoju();
}

// The first-level tutorial reports its end; the screen is built only once.
void FindLayer::firstLevelAfterApple() {
    // world is null until initliaze has run, so it doubles as the mark that the screen is built,
    // and a repeated event does nothing.
    if (!world) initliaze();
}

// ---- the board's touches ---------------------------------------------------------------------

void FindLayer::boardTouchLifted() { Config::isGameOver = false; }
void FindLayer::boardTapped(FindThingsNode* picture) { handleTap(picture); }
void FindLayer::boardTouchEnded() { checkFirstDaoju(); }
// Before the screen is built there is no feedback, and the answer is no.
bool FindLayer::hasScreenCrack() const { return feedback && feedback->hasScreenCrack(); }

// ---- a tap ---------------------------------------------------------------------------------------

void FindLayer::handleTap(FindThingsNode* picture) {
    FindNode* node = picture->get_FindNode();
    if (!node) return;
    Item* item = node->item;  // the model may put a new picture in its place
    int result = round->checkYourFind(node->layer, node->id, static_cast<int>(boardOffset()));
    // True just after a winning tap, which makes jihuodaoju drop item notices; boardTouchLifted
    // clears it again.
    Config::isGameOver = result == NormalFind::RESULT_WON;
    // A tap on a picture that is gone counts as neither right nor wrong: no time is lost and the
    // combo stays.
    if (result == NormalFind::RESULT_GONE) return;
    // Kept for showLosePanelLater, which needs to know whether the targets themselves were missed.
    lastTapFoundAll = result == NormalFind::RESULT_WON;
    if (result == NormalFind::RESULT_WRONG) {
        handleWrong(picture);
    } else {
        handleRight(picture, item, result);
    }
}

void FindLayer::handleRight(FindThingsNode* picture, Item* item, int result) {
    FindNode* node = picture->get_FindNode();
    bool counted = round->targetChanged;
    // Only a find that changed the targets earns time and gold here and counts for the timed
    // conditions. Other right taps still go through the display steps below.
    if (counted) {
        only_add_time(FindRewards::RIGHT_SECONDS);
        only_add_gold(FindRewards::countedFindGold(topView->checkLianji()));
        topView->checkCondition(GuanKa::CONDITION_RIGHT_IN_SECONDS, true);
        topView->checkCondition(GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, true);
    }
    FindRewards::Reward shown = FindRewards::shownReward(counted, item && item->isClock(), item && item->isGold(),
                                                         UserData::sharedUserData()->getgold_on_shensu());
    // These amounts are for display. The clock and gold pictures' own rewards are added in
    // applySpecialThing.
    feedback->click_right_effect(picture, shown.gold, shown.seconds);

    // Works on the item saved before the model's check, since the node may already carry its
    // replacement.
    std::string thing = item ? item->getid() : "";
    // A chest counts as what it holds, so a key or clock from a chest takes the same path as one
    // found on the board.
    if (item && item->isChest()) thing = round->chestContent;
    topView->updateFindingThings(thing == SpecialItems::LEI_FENG, false);
    applySpecialThing(thing, picture);
    updateScreen(node->id, thing);
    topView->updateLeftThingsNum();
    showNewTargets(*round, HINT_Z);
    // Special pictures and keys do not get the combo effect; a key has its reward dialog instead.
    if (!(item && item->isSpecial()) && thing != UserData::KEY) {
        UserData* user = UserData::sharedUserData();
        feedback->showSuccessEffect(picture, user->comboCount, user->speedGrade);
    }
    picture->found = true;

    if (result == NormalFind::RESULT_WON) {
        // Finding the last target can still lose the round when this check fails. It has to come
        // before winAfter, which sets won and would make showLose return at once.
        if (!topView->check_Have_Use_Daoju()) {
            showLose();
            return;
        }
        topView->updateLeftThingsNum();
        winAfter(1.5f);
    }
}

void FindLayer::handleWrong(FindThingsNode* picture) {
    picture->showFindWrong(true);
    // The seconds are signed: a wrong tap takes time off the clock through the same call that adds
    // it.
    only_add_time(-FindRewards::WRONG_SECONDS);
    UserData* user = UserData::sharedUserData();
    // A wrong tap ends the run of quick finds, so the next right one builds it up from 0.
    user->comboCount = 0;
    user->speedGrade = 0;
    topView->onFindError();
    topView->checkCondition(GuanKa::CONDITION_ERROR_LESS, false);
}

void FindLayer::applySpecialThing(const std::string& thing, FindThingsNode* picture) {
    if (thing == UserData::KEY) {
        UserData::sharedUserData()->addAttrValue(UserData::KEY, 1);
        eng::log("round reward: key 1");
        // The board waits behind the dialog, whose end calls resume. handleRight carries on
        // meanwhile, so the board and the targets are brought up to date during the pause.
        pause();
        ReceiveRewardsSceneDialog* reward = ReceiveRewardsSceneDialog::createFromSceneFile();
        if (!reward) {
            // The key is granted already; without its dialog the round goes on.
            resume();
            return;
        }
        reward->initialize(UserData::KEY, 1, this, callfunc_selector(FindLayer::resume));
        addChild(reward, DIALOG_Z);
        // A key has no effect on the board, so the special picture's show and the rewards below
        // are skipped.
        return;
    }
    feedback->playSpecialPicture(thing, picture, boardOffset());
    // The test is on the thing and not on the tapped item, so a clock out of a chest gives these
    // seconds too.
    if (thing == SpecialItems::CLOCK) only_add_time(FindRewards::CLOCK_PICTURE_SECONDS);
    if (thing == SpecialItems::GOLD) only_add_gold(FindRewards::GOLD_PICTURE_GOLD);
}

void FindLayer::updateScreen(int id, const std::string& item) {
    // The atom leaves what it cleared on the board in grey.
    if (item == SpecialItems::ATOM) UserData::is_atom = true;
    // After fire or atom the pictures change 0.2 seconds earlier than after other finds.
    float delay = (item == SpecialItems::FIRE || item == SpecialItems::ATOM) ? 0.8f : 1.0f;
    for (FindNode* node : round->get_Affect_FindNodes()) {
        FindThingsNode* view = world->viewForId(node->id);
        // A node without a view on the board has nothing to redraw.
        if (!view) continue;
        // A cleared node gets no tag and skips the tests below, which are for pictures that stay
        // or are new.
        if (!node->alive) {
            view->setData(node, false, delay, "");
            continue;
        }
        std::string tag;
        // The order decides between tags: when the tapped place now holds a gold picture and the
        // find counted, the tag is target, not gold.
        if (node->id == id && round->targetChanged) {
            tag = "target";
        } else if (node->item && node->item->isGold()) {
            tag = "gold";
        } else if (node->item && node->item->isClock()) {
            tag = "clock";
        }
        view->setData(node, true, delay, tag);
    }
    // The flag is static and seen by the whole program, so it may be set only while the loop above
    // runs.
    UserData::is_atom = false;
    // The pictures the model names here are shaken; ids without a view are passed over.
    for (int revealed : round->getYourTarget()) {
        if (FindThingsNode* view = world->viewForId(revealed)) view->showShakeTheThing();
    }
}

// ---- guides --------------------------------------------------------------------------------------------

void FindLayer::checkFirstDaoju() {
    // Once the round is won no guide may cover the ending, and before the screen is built there
    // are no guides.
    if (!won && guides) guides->checkFirstDaoju(levelId);
}

void FindLayer::jihuodaoju(eng::Ref* payload) {
    auto* name = dynamic_cast<eng::StringObject*>(payload);
    // The notice may come late: the effects layer posts it a second after glue or clouds appear.
    // It is dropped if the payload is no string, another guide is open or the round has ended by
    // then.
    if (!name || Config::notShowTishi || Config::isGameOver || Config::hasTipsNewThing || loseShown || won) return;
    if (guides) guides->jihuodaoju(name->getString());
}

// ---- items ------------------------------------------------------------------------------------------------

void FindLayer::pointAtTarget() {
    FindNode* target = round->getOneTarget();
    // With no target left there is nothing to point at, which can happen when showLose calls this
    // after the last find.
    if (!target) return;
    FindThingsNode* view = world->viewForId(target->id);
    if (!view) return;
    view->showEyeEffect();
    // The belt moves a security board, so the target is marked but the board is not centred on it.
    if (round->isSecurityMode()) return;
    road().centreOn(*view);
}

void FindLayer::showFireEye() {
    analytics.use_eye += 1;
    pointAtTarget();
}

void FindLayer::playerTimerFlyEffect() {
    analytics.use_time += 1;
    // The tool bar's point is turned into this layer's coordinates; the flight starts 100 points
    // to the right of it.
    feedback->flyClock(convertToNodeSpace(toolBar->getTimerItemPoint()) + eng::Vec2(100, 0), 0.5f);
    only_add_time(FindRewards::TIME_ITEM_SECONDS);
}

void FindLayer::clearBadEffect() {
    analytics.use_broom += 1;
    // The window's left edge on the board goes along, so the broom sweeps what the player sees.
    effects->clearBadEffect(boardOffset());
}

void FindLayer::useDaoJuU235() {
    if (won || loseShown) return;  // the picker is still on screen for a moment after the end
    analytics.use_bomb += 1;
    // Cut to whole points once, so that the model and the blast work with the same offset.
    int offset = static_cast<int>(boardOffset());
    // The model goes first: updateScreen below draws the nodes it reports as affected.
    round->on_Atom(offset);
    effects->addU235(static_cast<float>(offset));
    vibratorStart("500");
    // No picture was tapped, so -1 stands in for its id and no node is meant to get the target
    // tag.
    updateScreen(-1, "");
}

void FindLayer::useDaoJuLeiFeng() {
    // After the end it would win (or count) a second time.
    if (won || loseShown) return;
    analytics.use_lei += 1;
    int result = round->on_Mr_Lei();
    // A winning use adds no time or gold; the ending starts at once, with half a second more than
    // after a tap.
    if (result == NormalFind::RESULT_WON) {
        topView->updateLeftThingsNum();
        topView->updateFindingThings(true, true);
        winAfter(2.0f);
        return;
    }
    // From here on it counts like a right find, with its own amounts of time and gold and the same
    // timed conditions.
    topView->updateFindingThings(true, false);
    only_add_time(FindRewards::LEI_FENG_SECONDS);
    only_add_gold(FindRewards::LEI_FENG_GOLD);
    topView->checkCondition(GuanKa::CONDITION_RIGHT_IN_SECONDS, true);
    topView->checkCondition(GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, true);
    topView->updateLeftThingsNum();
    showNewTargets(*round, HINT_Z);
}

void FindLayer::only_add_time(int const& seconds) { topView->addTime(seconds); }

void FindLayer::only_add_gold(int const& gold) {
    UserData::sharedUserData()->addAttrValue(UserData::GOLD, gold);
    // The bar does not follow the user data by itself here, so its number is renewed after each
    // change.
    toolBar->updataGoldNumTTF();
}

void FindLayer::onlyPauseTime() {
    topView->getTimeView()->pause();
    // Pauses the actions run by the effects layer itself, such as the one-second wait before the
    // besom guide.
    effects->pauseSchedulerAndActions();
}

void FindLayer::omlyResumeTime() {
    // Gives back the touches as well, since opening a guide through RoundGuides turned them off.
    setTouchEnabled(true);
    topView->setResume();
    effects->resumeSchedulerAndActions();
}

void FindLayer::onlySetTouchEnabled() { setTouchEnabled(true); }

// ---- pause, resume, shop -------------------------------------------------------------------------------------

void FindLayer::pause() {
    // topView stands for the whole screen here: initliaze makes it together with the other views
    // used below.
    if (!topView) return;
    // A slide still running would pull the bar against the new move, so it is stopped first.
    topView->stopAllActions();
    toolBar->stopAllActions();
    topView->runAction(eng::MoveTo::create(0.2f, eng::Vec2(0, 200)));
    toolBar->runAction(eng::MoveTo::create(0.2f, eng::Vec2(0, -150)));
    for (eng::Ref* r : *world->getThingsArr()) {
        // The cast is unchecked and relies on the array holding nothing but FindThingsNode
        // objects.
        auto* view = static_cast<FindThingsNode*>(r);
        view->stopAllActions();
        // The pictures shrink to nothing, so the board cannot be studied while the clock stands;
        // resume pops them in again.
        view->runAction(eng::ScaleTo::create(0.2f, 0));
    }
    if (specialPicker) {
        specialPicker->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, eng::Vec2(0, -10)),
                                                       eng::MoveTo::create(0.4f, eng::Vec2(0, screenSize.height)),
                                                       nullptr));
    }
    setTouchEnabled(false);
    topView->setPause();
    toolBar->setPause();
}

void FindLayer::resume() {
    // A dialog or the shop may close after the round has been decided, and that must not bring the
    // board back.
    if (!topView || loseShown || won) return;
    AudioHelper::resumeBgMusic();
    toolBar->stopAllActions();
    topView->stopAllActions();
    toolBar->runAction(slideIn(eng::Vec2(0, -10), 0.25f, 0.1f));
    topView->runAction(slideIn(eng::Vec2(0, 10), 0.25f, 0.1f));
    toolBar->setVisible(true);
    setTouchEnabled(true);
    topView->setResume();
    toolBar->setResume();
    if (specialPicker) specialPicker->runAction(eng::MoveTo::create(0.4f, eng::Vec2(0, 0)));
    // Right after the tutorial the pictures are already popping in.
    if (guideMode) {
        // The exception holds for one resume; later ones pop the pictures in as usual.
        guideMode = false;
        return;
    }
    for (eng::Ref* r : *world->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        view->stopAllActions();
        // The pop-in starts from nothing, also when the shrinking of pause() was cut off halfway.
        view->setScale(0);
        view->runAction(createPopInAction(0));
    }
}

void FindLayer::showPause() {
    AudioHelper::pauseBgMusic();
    GamePausedDialog* dialog = GamePausedDialog::create();
    dialog->initialize(guanka->getContionDesc());
    addChild(dialog, DIALOG_Z);
}

void FindLayer::showShop() {
    eng::log("shop wanted: gold is short");
    // The pause goes out as an event, which reaches pause() through the table; closeShop sends the
    // matching resume event.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_PAUSE);
    Navigation::openShop(this, this, callfunc_selector(FindLayer::closeShop), false);
}
void FindLayer::showShopOnClick() {
    eng::log("shop wanted: shop button");
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_PAUSE);
    Navigation::openShop(this, this, callfunc_selector(FindLayer::closeShop), true);
}
void FindLayer::closeShop() { ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_RESUME); }

void FindLayer::stop() {
    // Unlike pause(), this leaves the bars and pictures where they are, so the player still sees
    // the board before the end dialog.
    setTouchEnabled(false);
    if (topView) topView->setStop();
    // The bar stays on screen until the round's end slides it away; it sells nothing more.
    if (toolBar) toolBar->setPause();
    if (world) world->pause();
}

// ---- the end ------------------------------------------------------------------------------------------------

void FindLayer::winAfter(float seconds) {
    // Set at once and not after the delay: while the win is waiting, showLose, showLosePanel,
    // resume and the picker's items all turn back on this flag.
    won = true;
    setTouchEnabled(false);
    runAction(callLater(seconds, this, callfunc_selector(FindLayer::showWin)));
}

void FindLayer::clearEffectsAtTheEnd() {
    // Clearing the glue also sets the board's drag back to normal.
    effects->clearAllGlueEffect();
    effects->clearAllCloud();
    effects->clearAllHuangGua();
}

void FindLayer::showWin() {
    if (loseShown) return;  // the round already ended the other way
    AudioHelper::pauseBgMusic();
    clearEffectsAtTheEnd();
    stop();
    // Fetching the gifts also grants them, so the dialog that follows only shows what the player
    // already has.
    std::vector<Gift> gifts = guanka->get_Gift_OnWin(false);
    pause();
    if (gifts.empty()) {
        // The 0.3 seconds let the bars and pictures finish their 0.2-second way out before the
        // dialog comes.
        runAction(callLater(0.3f, this, callfunc_selector(FindLayer::showPassDialog)));
        return;
    }
    // The empty list was dealt with above, so there is a first gift to take.
    const Gift& gift = gifts.front();
    // The gift is added to the counter of its type, which getBiData later hands to the pass
    // dialog.
    if (gift.type == UserData::KEY) analytics.get_key += gift.count;
    if (gift.type == UserData::LEIFENG) analytics.get_lei += gift.count;
    if (gift.type == UserData::ATOM) analytics.get_bomb += gift.count;
    if (gift.type == UserData::GOLD) analytics.get_money += gift.count;
    if (gift.type == UserData::LIFE) analytics.get_life += gift.count;
    eng::log("level gift: %s %d", gift.type.c_str(), gift.count);
    ReceiveRewardsSceneDialog* reward = ReceiveRewardsSceneDialog::createFromSceneFile();
    if (!reward) {
        afterRewardDialog();  // the gift is granted already: on to the pass dialog
        return;
    }
    reward->initialize(gift.type, gift.count, this, callfunc_selector(FindLayer::afterRewardDialog));
    addChild(reward, DIALOG_Z);
}

void FindLayer::afterRewardDialog() { runAction(callLater(0.3f, this, callfunc_selector(FindLayer::showPassDialog))); }

void FindLayer::showPassDialog() {
    // stop() has halted the clock by now, so this is the time that was left at the end.
    int left = topView->getLeftTime();
    eng::log("round won: level %s, %d seconds left", levelId.c_str(), left);
    PassEvaluationDialog* dialog = PassEvaluationDialog::create();
    dialog->initialize(guanka, left);
    dialog->setBiData(getBiData());
    addChild(dialog, DIALOG_Z);
}

void FindLayer::showLose() {
    // The clock and the timed conditions run on until the pass dialog comes;
    // once the last target is found the round cannot be lost any more.
    if (loseShown || won || !topView) return;
    // Set before the waiting starts, so that a second loss event, a late resume or an item from
    // the picker changes nothing.
    loseShown = true;
    clearEffectsAtTheEnd();
    stop();
    // Shows the player one of the targets still missing during the two seconds before the panel.
    pointAtTarget();
    runAction(callLater(2.0f, this, callfunc_selector(FindLayer::showLosePanel)));
}

void FindLayer::showLosePanel() {
    // Reached both from showLose and straight from the pause dialog's event, so loseShown need not
    // be set here.
    if (won) return;  // ended from the pause dialog after the last find: the pass dialog is coming
    AudioHelper::pauseBgMusic();
    pause();
    runAction(callLater(0.3f, this, callfunc_selector(FindLayer::showLosePanelLater)));
}

void FindLayer::showLosePanelLater() {
    AudioHelper::stopBgMusic(false);
    // The life is taken here, at the panel, and not when the loss begins; a round given up from
    // the pause dialog passes this way too.
    UserData::sharedUserData()->addAttrValue(UserData::LIFE, -1);
    // The first flag says that targets were missed. It is false when the last tap found everything
    // but handleRight refused the win, and then the reason lies in the other conditions.
    std::vector<bool> flags{!lastTapFoundAll};
    topView->getConditionInfo(guanka, &flags);
    std::string text;
    // The flags are written in order for the log: missed targets followed by one kept condition
    // reads 10.
    for (bool f : flags) text += f ? "1" : "0";
    eng::log("round lost: level %s, failures %s", levelId.c_str(), text.c_str());
    FaultEvaluationDialog* dialog = FaultEvaluationDialog::create();
    dialog->initialize(guanka->getContionDesc(), flags);
    dialog->setLevel(guanka);
    dialog->setBiData(getBiData());
    (getParent() ? getParent() : this)->addChild(dialog, DIALOG_Z);
}

MissionResultCounters FindLayer::getAnalytics() const {
    // The gold spent is kept by the tool bar and filled into this copy; the member's own use_money
    // is not touched. Without a tool bar it is 0.
    MissionResultCounters counters = analytics;
    counters.use_money = toolBar ? toolBar->getGoldSpent() : 0;
    return counters;
}

std::vector<int> FindLayer::getBiData() const {
    const MissionResultCounters a = getAnalytics();
    // The list carries no names, so a reader has to go by position: six use counts, then five get
    // counts. The two halves order their items differently.
    return {a.use_money, a.use_eye,   a.use_time, a.use_broom, a.use_lei, a.use_bomb,
            a.get_money, a.get_key,   a.get_life, a.get_bomb,  a.get_lei};
}
