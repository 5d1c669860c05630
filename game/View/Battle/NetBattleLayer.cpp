/*
 * Runs an online battle on one board, from the opening hint to the return to the start menu. init
 * builds the screen with touches off, and resumeFirst turns them on after the opening. A tap goes
 * through handleTap to the round, whose answer leads to handleWrong or checkLianJiNET; these
 * update the top bar and send the result to the opponent. Events bring in the eye, the glue, the
 * stools, the broom and the end of time. Nearly all steps check the end state first, because
 * endBattle sets it once and takeDown then clears the pointers to the screen's parts.
 */
#include "View/Battle/NetBattleLayer.h"

#include <string>

#include "battle/NetBattleData.h"
#include "View/Battle/NetBattleTimeView.h"
#include "View/Battle/NetBattleTopView.h"
#include "View/Dialog/ConditionHintDialog.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/FindPopIn.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "View/FindCore/FindToolBarView.h"
#include "View/FindCore/RoundEffectFile.h"
#include "View/FindCore/RoundFeedback.h"
#include "View/Navigation.h"
#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "player/UserData.h"
#include "round/NormalFind.h"
#include "app/SoundEffects.h"

namespace {
// Larger values draw in front: the board and bars are added at the default order, the opening hint
// lies above them and the stars above the hint. The tag lets removeStars find the stars without a
// stored pointer.
constexpr int HINT_Z = 5;
constexpr int NEW_TARGETS_Z = 200;
constexpr int STARS_Z = 100;
constexpr int STARS_TAG = 505;

// Joins each event to the method that answers it; the table is built at the first call and shared
// by all later layers.
const std::vector<EventBinding>& eventBindings() {
    static const std::vector<EventBinding> bindings = {
        {EVENT_EYE_USED, callfunc_selector(NetBattleLayer::showFireEye)},
        {EVENT_BATTLE_TIME_UP, callfunc_selector(NetBattleLayer::replaceSceneToBattleScene)},
        {EVENT_SEND_ENEMY_GLUE, callfunc_selector(NetBattleLayer::sendEnemyJiaoshui)},
        {EVENT_ENEMY_STOOL, callfunc_selector(NetBattleLayer::readyToShowStool)},
        {EVENT_BESOM_USED, callfunc_selector(NetBattleLayer::clearJiaoshui)},
    };
    return bindings;
}
}  // namespace

// ---- construction ------------------------------------------------------------------

NetBattleLayer* NetBattleLayer::create(NormalFind* round) {
    return eng::createChecked<NetBattleLayer>(round);
}

NetBattleLayer::NetBattleLayer(NormalFind* theRound) : BoardScreen(TAP_SLOP), round(theRound) {
    subscription = EventSubscription(this, eventBindings());
}

NetBattleLayer::~NetBattleLayer() {
    subscription.cancel();  // before the screen takes itself apart
    // The effects layer points back to this screen, so the link is cut before the screen goes.
    // After takeDown the pointer is null, hence the check.
    if (effects) effects->setHost(nullptr);
    // The flag is static and outlives the layer; left set, it would tell the next battle that a
    // stool is on the board.
    Config::isBattleLayerHasJiaoShui = false;
    // The children and the feedback go before the texture clean-up, so that pictures only they
    // were using can be dropped by it.
    removeAllChildren();
    feedback.reset();
    eng::TextureCache::getInstance().removeUnusedTextures();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"sbResources/findSomething/zhaodui.plist", "sbResources/timeMachine/timeMachine.plist",
                              "sbResources/universalGlue/universalGlue.plist",
                              "sbResources/broom/qianglisaoba.plist"}) {
        frames.removeSpriteFramesFromFile(sheet);
    }
}

bool NetBattleLayer::init() {
    // A layer without a round is refused here, since everything below reads it.
    if (!eng::Layer::init() || !round) return false;
    AudioHelper::playBgMusic(BG_MUSIC_FIND, true);
    // The board stays closed to touches until resumeFirst.
    setTouchEnabled(false);
    screenSize = eng::Director::getInstance()->getWinSize();
    if (eng::Sprite* background = eng::Sprite::create("FindCore/backGrounds/1.png")) {
        background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        background->setPosition(screenSize.width / 2, screenSize.height / 2);
        addChild(background);
    }
    std::vector<std::string> texts = round->getContentsOnStart();
    round->get_newfind();  // the first targets are all new: the list is not needed
    ConditionHintDialog* hint = ConditionHintDialog::create();
    hint->initialize(texts, ConditionHintDialog::THREE_SECOND, false, false, false);
    addChild(hint, HINT_Z);
    buildScreen();
    return true;
}

void NetBattleLayer::buildScreen() {
    UserData* user = UserData::sharedUserData();
    // These counters live in the shared user data, so values from an earlier game would otherwise
    // carry over into the first find.
    user->comboCount = 0;
    user->speedGrade = 0;

    world = FindThingsWorld::create(round.get(), false);
    effects = FindCoreEffect::create();
    effects->setAnchorPoint(eng::Vec2(0, 0));
    effects->setHost(this);
    // The road keeps using the board and the effects layer until takeDown attaches it to null.
    road().attach(this, world, effects);

    toolBar = FindToolBarView::create();
    toolBar->initialize(effects, round.get(), true);
    toolBar->setPause();
    toolBar->setPosition(0, -150);
    toolBar->runAction(slideIn(eng::Vec2(0, -10), 0.25f, 0.1f));

    topView = NetBattleTopView::create(round.get());
    topView->setAnchorPoint(eng::Vec2(0, 0));
    topView->setPosition(0, 200);
    topView->runAction(slideIn(eng::Vec2(0, 10), 0.3f, 0.15f));
    topView->setOpponentFinishedHandler([this] { endBattle(End::OpponentFinished); });

    // These four share one drawing order, so the order of adding decides: the effects come last
    // and draw over the board and both bars.
    addChild(world);
    addChild(toolBar);
    addChild(topView);
    addChild(effects);

    // The feedback draws over the board; it plays no seconds or gold here.
    feedback.reset(RoundFeedback::create());
    feedback->attach(this, world, effects, nullptr, toolBar);

    // Needs world to exist already, because the drag area takes the width of its pictures.
    setDragRect(round->width);
    if (eng::Node* stars = createRoundEffect("Scenebook/Effect/pageTurningxingxing.sbi", this,
                                             callfunc_selector(NetBattleLayer::removeStars))) {
        stars->setAnchorPoint(eng::Vec2(0, 0));
        addChild(stars, STARS_Z, STARS_TAG);
    }
    // The tool bar was paused above and touches are off, so the player can do nothing for these
    // 4.5 seconds.
    runAction(callLater(OPENING_SECONDS, this, callfunc_selector(NetBattleLayer::resumeFirst)));
}

// The battle takes touches over the whole layer's height.
void NetBattleLayer::setDragRect(float w) {
    // The area takes 380/480 of the screen's height: a screen 960 high gives 960 * 380 / 480 =
    // 760.
    float height = screenSize.height * 380 / 480;
    setBoardArea(eng::Size(w, height), height, world->getPicturesWidth());
}

void NetBattleLayer::removeStars() { removeChildByTag(STARS_TAG); }

void NetBattleLayer::resumeFirst() {
    // The battle can end during the opening, for instance when the opponent finishes; touches must
    // then stay off, and toolBar may already be null.
    if (end != End::None) return;
    setTouchEnabled(true);
    toolBar->setResume();
}

// ---- the board's touches ---------------------------------------------------------------

void NetBattleLayer::boardTapped(FindThingsNode* picture) {
    if (end == End::None) handleTap(picture);
}

// ---- a tap ----------------------------------------------------------------------------

void NetBattleLayer::handleTap(FindThingsNode* picture) {
    FindNode* node = picture->get_FindNode();
    if (!node) return;
    int result = round->checkYourFind(node->layer, node->id, static_cast<int>(road().offset()));
    // This result changes nothing: the combo, the quick run and both scores stay as they are.
    if (result == NormalFind::RESULT_GONE) return;
    if (result == NormalFind::RESULT_WRONG) {
        handleWrong(picture);
        return;
    }
    // The winning find takes this path too, so it is shown, counted and sent before the battle
    // ends on the next line.
    checkLianJiNET(picture);
    if (result == NormalFind::RESULT_WON) endBattle(End::PlayerFinished);
}

void NetBattleLayer::handleWrong(FindThingsNode* picture) {
    UserData* user = UserData::sharedUserData();
    // A wrong tap breaks the combo here and the quick run below, so finds before the mistake do
    // not help towards the next stool.
    user->comboCount = 0;
    user->speedGrade = 0;
    topView->getClock()->setFirstFind();
    picture->showFindWrong(false);
    netBattleFindSomethingWrong();
    quickFinds.clear();
    topView->myScoreWrong();
}

// The battle's answer to a right find: graded for speed (no bonus), the
// found effect, the new targets, the count, and a stool after a quick run.
void NetBattleLayer::checkLianJiNET(FindThingsNode* picture) {
    topView->checkLianji();
    AudioHelper::playEffect(SoundEffects::FIND_RIGHT, false);
    showNewTargets(*round, NEW_TARGETS_Z);
    UserData* user = UserData::sharedUserData();
    feedback->click_right_effect(picture, 0, 0);  // no seconds and no gold: only the picture's size comes back
    feedback->showSuccessEffect(picture, user->comboCount, user->speedGrade);

    // Each changed picture is redrawn in its own view (the found one shows
    // its replacement).
    for (FindNode* changed : round->get_Affect_FindNodes()) {
        // A changed picture that has no view on the board is passed over.
        if (FindThingsNode* view = world->viewForId(changed->id)) view->setData(changed, changed->alive, 1.0f, "");
    }
    picture->found = true;
    topView->updateFindingThings();

    // A Lei Feng picture can complete a slot of several at once: each find counts.
    while (topView->getMyCount() < round->foundCount) {
        netBattleFindSomething();
        topView->myScorePlus();
    }

    // Recorded once for each right tap, even when the loop above counted several finds. A run that
    // is quick enough sends a stool with the same message as the glue item.
    if (quickFinds.recordFind(wallClock())) {
        netBattleSentDaBian();
        topView->showIPushGlue();
    }
}

// ---- items and stools -------------------------------------------------------------------

void NetBattleLayer::showFireEye() {
    if (end != End::None) return;
    FindNode* target = round->getOneTarget();
    if (!target) return;
    FindThingsNode* view = world->viewForId(target->id);
    // Without a view there is nothing to mark or to move the board to, so the call has no effect.
    if (!view) return;
    view->showEyeEffect();
    road().centreOn(*view);
}

void NetBattleLayer::sendEnemyJiaoshui() {
    if (end != End::None) return;
    eng::Sprite* glue = eng::Sprite::create("FindCore/Battle/shixulie_end.png");
    if (glue) {
        eng::Vec2 from = convertToNodeSpace(toolBar->getTimerItemPoint());
        eng::Sprite* head = topView->getEnemyHead();
        // The head's position is in its parent's space, so it goes to world space and then into
        // this layer's space, where the glue sprite moves.
        eng::Vec2 to = convertToNodeSpace(head->getParent()->convertToWorldSpace(head->getPosition())) +
                       eng::Vec2(head->getContentSize().width / 2, 0);
        glue->setPosition(from);
        addChild(glue);
        // Used twice: directly for the start of the flight and by the CallFuncN action for its
        // end. It reads the sprite's position at the time of the call, so the second flash appears
        // at the head.
        auto timeMachineHere = [](eng::Node* at) {
            if (eng::Node* flash = createPassingRoundEffect("Scenebook/Effect/TimeFly/timeMachine.sbi")) {
                flash->setPosition(at->getPosition());
                if (at->getParent()) at->getParent()->addChild(flash);
            }
        };
        timeMachineHere(glue);
        eng::BezierConfig curve;
        curve.endPosition = to;
        // Both control points are the same, which gives a single bend. From (300, 50) to (100,
        // 600) the point is (300 + 100, 600 - 100) = (400, 500).
        curve.controlPoint_1 = eng::Vec2(from.x + 100, to.y - 100);
        curve.controlPoint_2 = curve.controlPoint_1;
        // Half a second of flight, a flash, five seconds resting on the head, then the sprite
        // removes itself.
        glue->runAction(eng::Sequence::create(eng::BezierTo::create(0.5f, curve), eng::CallFuncN::create(timeMachineHere),
                                              eng::DelayTime::create(5.0f), eng::RemoveSelf::create(), nullptr));
    }
    // Stands outside the block above, so the opponent gets the stool even when the picture could
    // not be loaded.
    netBattleSentDaBian();
}

void NetBattleLayer::readyToShowStool() {
    if (end != End::None) return;
    runAction(callLater(0.1f, this, callfunc_selector(NetBattleLayer::showStool)));
}

void NetBattleLayer::showStool() {
    // Checked again because the battle may have ended in the 0.1 seconds since readyToShowStool.
    if (end != End::None) return;
    Config::isBattleLayerHasJiaoShui = true;
    AudioHelper::playEffect(SoundEffects::ITEM_SHIT, false);
    eng::Node* stool = createRoundEffect("Scenebook/Effect/universal/universalGlue.sbi", this,
                                         callfunc_selector(NetBattleLayer::glueEffectOver));
    if (stool) {
        // Where the screen's x 380 is on the board now.
        stool->setPosition(380 - world->getPositionX(), 200);
        // As a child of the board the stool moves along with it. With the board at x -200 it is
        // placed at 380 + 200 = 580, which shows at 580 - 200 = 380 on the screen.
        world->addChild(stool);
        stools.push_back(stool);
    }
    // The factor is set, not multiplied, so a second stool slows the drag no further.
    road().setDragFactor(STOOL_DRAG_FACTOR);
    topView->showEnemyPushGlue();
}

void NetBattleLayer::glueEffectOver() {
    if (stools.empty()) return;  // swept by the broom already
    // Stools are stored in the order they came and all play the same effect, so the one that has
    // just finished is the oldest.
    stools.front()->removeFromParent();
    stools.erase(stools.begin());
    // The drag stays slow while at least one stool is left: with two on the board, the end of the
    // first changes nothing here.
    if (!stools.empty()) return;
    road().setDragFactor(1.0f);
    Config::isBattleLayerHasJiaoShui = false;
}

void NetBattleLayer::clearJiaoshui() {
    // With no stool on the board the call returns before the gold is taken.
    if (end != End::None || stools.empty()) return;
    AudioHelper::playEffect(SoundEffects::SKILL_BESOM, false);
    UserData::sharedUserData()->addAttrValue(UserData::GOLD, -BROOM_GOLD);
    // The stools stay in place, and the drag stays slow, while the broom plays; besomOver clears
    // both when the effect ends.
    if (eng::Node* broom = createRoundEffect("Scenebook/broom.sbi", this, callfunc_selector(NetBattleLayer::besomOver))) {
        broom->setPosition(50, 70);
        addChild(broom);
        brooms.push_back(broom);
    }
    Config::isBattleLayerHasJiaoShui = false;
}

void NetBattleLayer::besomOver() {
    if (!brooms.empty()) {
        brooms.front()->removeFromParent();
        brooms.erase(brooms.begin());
    }
    // Sweeps every stool at once, including those that landed while the broom was moving. Any
    // glueEffectOver call that then finds the list empty does nothing.
    for (eng::Node* stool : stools) stool->removeFromParent();
    stools.clear();
    if (topView) topView->EnemyGlueOver();
    road().setDragFactor(1.0f);
}

// ---- the end ---------------------------------------------------------------------------------

void NetBattleLayer::replaceSceneToBattleScene() { endBattle(End::TimeUp); }

// Every end sends exactly one report: the first end wins, later ones (a
// second message on its way, the clock's last tick) find the battle over.
void NetBattleLayer::endBattle(End how) {
    if (end != End::None) return;
    // Set before anything else happens, so a call that comes back here from the steps below
    // returns at the check above.
    end = how;
    setTouchEnabled(false);
    topView->stopBattle();
    // Running out of time has its own message; a finish by either player sends the other one,
    // whatever its name suggests.
    if (how == End::TimeUp) {
        netBattleTimeOver();
    } else {
        netBattleLose();  // the top bar records the time left first
    }
    eng::log("battle over: %s, %d to %d", how == End::TimeUp ? "time up" : how == End::PlayerFinished ? "player finished" : "opponent finished",
             topView->getMyCount(), topView->getEnemyCount());
    Navigation::toStartMenu();
    // The end may come from inside a tap or a bar animation: the screen is
    // taken down once that call has returned.
    runAction(eng::CallFunc::create(this, callfunc_selector(NetBattleLayer::takeDown)));
}

// The layer itself may live on after this, so each pointer to a removed child is set to null and
// the stool and broom lists, which hold plain pointers, are emptied. The feedback is held by a
// counted reference and stays until the destructor.
void NetBattleLayer::takeDown() {
    if (effects) effects->setHost(nullptr);
    // The road lets go of the board and the effects layer before they go.
    road().attach(this, nullptr, nullptr);
    removeAllChildren();
    effects = nullptr;
    world = nullptr;
    toolBar = nullptr;
    topView = nullptr;
    stools.clear();
    brooms.clear();
}
