#include "View/FindCore/FindLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "View/Dialog/ConditionHintDialog.h"
#include "View/Dialog/DialogExits.h"
#include "View/Dialog/FaultEvaluationDialog.h"
#include "View/Dialog/GamePausedDialog.h"
#include "View/Dialog/IntroduceBoxDialog.h"
#include "View/Dialog/LiePing.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/Dialog/ReceiveRewards/ReceiveRewardsSceneDialog.h"
#include "View/Dialog/SpecitalItemComponent.h"
#include "View/Dialog/SunflowerSceneEffect.h"
#include "View/Dialog/WindowsErrorDialog.h"
#include "View/FindCore/Effect/DaojuLayer.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/Effect/GoldParticleEffect.h"
#include "View/FindCore/Effect/YinDaoLayer.h"
#include "View/FindCore/FindLeftTimeEffect.h"
#include "View/FindCore/FindPopIn.h"
#include "View/FindCore/FindSceneTopView.h"
#include "View/FindCore/FindThingTimeViewNode.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "View/FindCore/FindToolBarView.h"
#include "View/FindCore/RoundEffectFile.h"
#include "View/Scene/OldGuideLayer.h"
#include "app/AudioHelper.h"
#include "app/events/ComEventDispacher.h"
#include "app/events/NotificationNames.h"
#include "app/host/HostBridge.h"
#include "app/texts/CreatNumSprite.h"
#include "app/texts/LangFactory.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/T_String.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Touch.h"
#include "player/UserData.h"
#include "round/FindRewards.h"
#include "round/NormalFind.h"
#include "round/SpecialItems.h"
#include "round/SoundEffects.h"

namespace {
constexpr int PICKER_TAG = 555555;
constexpr int PAGE_TURN_TAG = 505;
constexpr float START_DELAY = 6.5f;


struct EventBinding {
    EDataSaveType type;
    eng::SEL_CallFunc handler;
};

const std::vector<EventBinding>& eventBindings() {
    static const std::vector<EventBinding> bindings = {
        {EVENT_TIME_ITEM_USED, callfunc_selector(FindLayer::playerTimerFlyEffect)},
        {EVENT_BACK_FROM_FRONT, callfunc_selector(FindLayer::backFromFront)},
        {EVENT_ROUND_PAUSE, callfunc_selector(FindLayer::pause)},
        {EVENT_ROUND_RESUME, callfunc_selector(FindLayer::resume)},
        {EVENT_ROUND_LOST, callfunc_selector(FindLayer::showLose)},
        {EVENT_ROUND_LOST_QUIET, callfunc_selector(FindLayer::showLose)},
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
        {EVENT_UNSENT_40, callfunc_selector(FindLayer::onlyResumeTouch)},
    };
    return bindings;
}

eng::ActionInterval* slideIn(const eng::Vec2& overshoot, float first, float second) {
    return eng::Sequence::create(eng::MoveTo::create(first, overshoot),
                                 eng::EaseElasticOut::create(eng::MoveTo::create(second, eng::Vec2(0, 0))), nullptr);
}
}  // namespace

// ---- construction -------------------------------------------------------------------

FindLayer* FindLayer::create(const std::string& id, bool unused, NormalFind* round) {
    auto* layer = new FindLayer(id, unused, round);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FindLayer::FindLayer(const std::string& id, bool, NormalFind* theRound)
    : roundOwner(theRound), round(theRound), levelId(id) {
    Config::isGameOver = false;
    Config::hasTipsNewThing = false;
    rightEffects = eng::Array::create();
    rightEffects->retain();
    guanka = GuanKa::getone(Config::selectedGuankaId);
    if (!guanka && round) guanka = round->guanka;
    ComEventDispacher* events = ComEventDispacher::getInstance();
    for (const EventBinding& b : eventBindings()) events->addEventListener(this, b.type, b.handler);
    eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(FindLayer::jihuodaoju),
                                                       NOTIFY_JIHUODAOJU);
}

FindLayer::~FindLayer() {
    ComEventDispacher* events = ComEventDispacher::getInstance();
    for (const EventBinding& b : eventBindings()) events->removeEventListener(this, b.type, b.handler);
    eng::NotificationCenter::getInstance().removeObserver(this, NOTIFY_JIHUODAOJU);
    if (effects) effects->setHost(nullptr);
    rightEffects->release();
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
    if (!eng::Layer::init() || !round || !guanka) return false;
    AudioHelper::playBgMusic(BG_MUSIC_FIND, true);
    screenSize = eng::Director::getInstance()->getWinSize();
    UserData* user = UserData::sharedUserData();
    user->comboCount = 0;
    user->speedGrade = 0;
    setTouchEnabled(false);
    addBackground();
    // The first-level tutorial builds the rest of the screen when it is done (event 31).
    guideMode = OldGuideLayer::addOverFirstRound(this);
    if (!guideMode) initliaze();
    return true;
}

void FindLayer::addBackground() {
    std::string file;
    if (guanka->is_Line()) {
        file = "FindCore/backGrounds/lunkuo.png";
    } else {
        const std::string& theme = guanka->theme;
        std::string name = theme;
        if (theme != "6" && theme != "17" && theme != "20") name = std::atoi(theme.c_str()) % 2 == 1 ? "1" : "2";
        file = "FindCore/backGrounds/" + name + ".png";
    }
    if (eng::Sprite* bg = eng::Sprite::create(file)) {
        eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
        eng::Size visible = eng::Director::getInstance()->getVisibleSize();
        bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(bg, 0);
    }
}

void FindLayer::initliaze() {
    world = FindThingsWorld::create(round, guideMode);
    addChild(world, 0);
    effects = FindCoreEffect::create();
    effects->setAnchorPoint(eng::Vec2(0, 0));
    effects->setHost(this);
    touchRoad.attach(this, world, effects);
    // The belt carries a security board; the finger never drags it.
    touchRoad.setDraggable(!round->isSecurityMode());

    topView = FindSceneTopView::create(round);
    topView->setAnchorPoint(eng::Vec2(0, 0));
    topView->setPause();
    if (guideMode) {
        topView->setPosition(0, 0);
    } else {
        topView->setPosition(0, 200);
        topView->runAction(slideIn(eng::Vec2(0, 10), 0.3f, 0.15f));
    }
    addChild(topView, 1);
    addDecoration();

    toolBar = FindToolBarView::create();
    toolBar->initialize(effects, round, false);
    toolBar->setPause();
    if (guideMode) {
        toolBar->setPosition(0, 0);
    } else {
        toolBar->setPosition(0, -150);
        toolBar->runAction(slideIn(eng::Vec2(0, -10), 0.3f, 0.15f));
    }
    toolBar->topView = topView;
    addChild(toolBar, 2);
    addChild(effects, 3);
    timeEffect = FindLeftTimeEffect::create(topView);
    addChild(timeEffect, 4);

    setDragRect(round->isSecurityMode() ? screenSize.width : round->width);

    bool hiddenPassed = false;
    for (const std::string& hidden : GuanKa::get_hide()) {
        if (UserData::sharedUserData()->isPassed(hidden)) hiddenPassed = true;
    }
    if (!round->isSecurityMode() && !guanka->is_Line() && hiddenPassed) {
        specialPicker = SpecitalItemComponent::create();
        specialPicker->initialize(this, static_cast<SpecitalItemComponent::ItemCallback>(&FindLayer::showItemIntroduce));
        specialPicker->setPosition(0, screenSize.height * 200 / 480);
        addChild(specialPicker, 5, PICKER_TAG);
        specialPicker->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.35f, eng::Vec2(0, 10)),
            eng::EaseElasticOut::create(eng::MoveTo::create(0.1f, eng::Vec2(0, 0))),
            eng::CallFunc::create(this, callfunc_selector(FindLayer::pickerSlidIn)), nullptr));
        specialPicker->setpause();
    }

    ConditionHintDialog* hint = ConditionHintDialog::create();
    if (guideMode) {
        showNewTargets();
    } else {
        std::vector<std::string> texts = round->getContentsOnStart();
        round->get_newfind();  // the first targets are all new: the list is not needed
        hint->initialize(texts, ConditionHintDialog::THREE_SECOND, false, false, false);
        addChild(hint, 200);
        runAction(eng::Sequence::create(eng::DelayTime::create(START_DELAY),
                                        eng::CallFunc::create(this, callfunc_selector(FindLayer::resumeFirst)), nullptr));
    }
}

void FindLayer::pickerSlidIn() { daojuYinDaoTips(); }

void FindLayer::showItemIntroduce(eng::Node*, bool* isLeiFeng) {
    IntroduceBoxDialog* box = IntroduceBoxDialog::create();
    box->initialize(isLeiFeng && *isLeiFeng ? 1 : 0);
    addChild(box, 100);
}

void FindLayer::setDragRect(float w) {
    setContentSize(eng::Size(w, static_cast<float>(static_cast<int>(screenSize.height * 380 / 480))));
    touchRoad.setTouchArea(eng::Rect(0, 40, w, round->height + 50));
    touchRoad.setBoardWidth(w);
}

void FindLayer::resumeFirst() {
    if (std::atoi(levelId.c_str()) < 104) {
        if (eng::Node* stars = createPassingRoundEffect("Scenebook/Effect/pageTurningxingxing.sbi")) {
            stars->setAnchorPoint(eng::Vec2(0, 0));
            addChild(stars, 100, PAGE_TURN_TAG);
        }
    }
    setTouchEnabled(true);
    topView->setResume();
    toolBar->setResume();
    if (specialPicker) specialPicker->setresume();
    checkFirstDaoju();
}

// ---- decorations ------------------------------------------------------------------------

void FindLayer::addDecoration() {
    const std::string& theme = guanka->theme;
    const char* file = nullptr;
    if (theme == "4") file = "Scenebook/mapEffects/dianzhui/huaban.sbi";
    if (theme == "12") file = "Scenebook/mapEffects/dianzhui/xiaYu.sbi";
    if (theme == "13") file = "Scenebook/mapEffects/dianzhui/haidishijie.sbi";
    if (theme == "17") file = "Scenebook/mapEffects/dianzhui/xiaxue.sbi";
    if (theme == "18") file = "Scenebook/mapEffects/dianzhui/fengsha_youxi.sbi";
    if (file) {
        if (eng::Node* decoration = createRoundEffect(file)) addChild(decoration, 1);
    }
    if (theme == "6") startWindLeaf();
    if (theme == "18") startSand();
}

void FindLayer::startWindLeaf() {
    std::string file = "Scenebook/mapEffects/dianzhui/fengsha_yezi_" + T_String::itoa(T_String::irand(2)) + ".sbi";
    eng::Node* leaf = createRoundEffect(file, this, callfunc_selector(FindLayer::windLeafOver));
    if (!leaf) return;
    leaf->setPosition(0, static_cast<float>(T_String::irand(100)));
    addChild(leaf, 1);
    windLeafEffect = leaf;
}

void FindLayer::windLeafOver() {
    if (windLeafEffect) windLeafEffect->removeFromParent();
    windLeafEffect = nullptr;
    startWindLeaf();
}

void FindLayer::startSand() {
    std::string file = "Scenebook/mapEffects/dianzhui/fengsha_fengsha" + T_String::itoa(T_String::irand(2)) + ".sbi";
    eng::Node* sand = createRoundEffect(file, this, callfunc_selector(FindLayer::sandOver));
    if (!sand) return;
    sand->setPosition(static_cast<float>(T_String::irand(500) - 200), static_cast<float>(T_String::irand(300)));
    sand->setScale(2);
    addChild(sand, 1);
    sandEffect = sand;
}

void FindLayer::sandOver() {
    if (sandEffect) sandEffect->removeFromParent();
    sandEffect = nullptr;
    startSand();
}

// ---- touches ---------------------------------------------------------------------------------

void FindLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void FindLayer::setTouchEnabled(bool enabled) {
    if (!enabled) touchRoad.reset();
    eng::Layer::setTouchEnabled(enabled);
}

void FindLayer::onExit() {
    touchRoad.reset();
    eng::Layer::onExit();
}

bool FindLayer::touchBegan(eng::Touch* touch) { return touchRoad.touchBegan(touch); }
void FindLayer::touchMoved(eng::Touch* touch) { touchRoad.touchMoved(touch); }
void FindLayer::touchEnded(eng::Touch* touch) { touchRoad.touchEnded(touch); }
void FindLayer::touchCancelled(eng::Touch* touch) { touchRoad.touchCancelled(touch); }

// A picture under the target hint cannot be seen: a tap there costs nothing
// and finds nothing while the hint is on screen.
bool FindLayer::boardPointHidden(const eng::Vec2& worldPoint) const {
    for (eng::Node* child : getChildren()) {
        auto* hint = dynamic_cast<ConditionHintDialog*>(child);
        if (hint && hint->coversPoint(worldPoint)) return true;
    }
    return false;
}

void FindLayer::boardTouchLifted() { Config::isGameOver = false; }

void FindLayer::boardTapped(FindThingsNode* picture) {
    picked = picture;
    handleTap();
    picked = nullptr;
}

void FindLayer::boardTouchEnded() { checkFirstDaoju(); }

eng::Vec2 FindLayer::pictureInBoard(FindThingsNode* view) const {
    eng::Vec2 worldPoint = view->getParent()->convertToWorldSpace(view->getPosition());
    return world->convertToNodeSpace(worldPoint);
}

eng::Vec2 FindLayer::pictureInLayer(FindThingsNode* view) const {
    return convertToNodeSpace(view->getParent()->convertToWorldSpace(view->getPosition()));
}

// ---- a tap ---------------------------------------------------------------------------------------

void FindLayer::handleTap() {
    FindNode* node = picked->get_FindNode();
    if (!node) return;
    Item* item = node->item;  // the model may put a new picture in its place
    int offset = static_cast<int>(boardOffset());
    int result = round->checkYourFind(node->layer, node->id, offset);
    Config::isGameOver = result == NormalFind::RESULT_WON;
    if (result == NormalFind::RESULT_GONE) return;
    lastTapFoundAll = result == NormalFind::RESULT_WON;
    if (result == NormalFind::RESULT_WRONG) {
        handleWrong();
        return;
    }

    bool counted = round->targetChanged;
    if (counted) {
        only_add_time(FindRewards::RIGHT_SECONDS);
        only_add_gold(FindRewards::countedFindGold(topView->checkLianji()));
        topView->checkCondition(GuanKa::CONDITION_RIGHT_IN_SECONDS, true);
        topView->checkCondition(GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, true);
    }
    FindRewards::Reward shown = FindRewards::shownReward(counted, item && item->isClock(), item && item->isGold(),
                                                         UserData::sharedUserData()->getgold_on_shensu());
    click_right_effect(shown.gold, shown.seconds);

    std::string thing = item ? item->getid() : "";
    if (item && item->isChest()) thing = round->chestContent;
    topView->updateFindingThings(thing == SpecialItems::LEI_FENG, false);
    checkSpecialThing(thing);
    updateScreen(node->id, thing);
    topView->updateLeftThingsNum();
    showNewTargets();
    if (!(item && item->isSpecial()) && thing != UserData::KEY) showSuccessEffect();
    picked->found = true;

    if (result == NormalFind::RESULT_WON) {
        if (!topView->check_Have_Use_Daoju()) {
            showLose();
            return;
        }
        won = true;
        topView->updateLeftThingsNum();
        setTouchEnabled(false);
        runAction(eng::Sequence::create(eng::DelayTime::create(1.5f),
                                        eng::CallFunc::create(this, callfunc_selector(FindLayer::showWin)), nullptr));
    }
}

void FindLayer::handleWrong() {
    picked->showFindWrong(true);
    only_add_time(-FindRewards::WRONG_SECONDS);
    UserData* user = UserData::sharedUserData();
    user->comboCount = 0;
    user->speedGrade = 0;
    topView->onFindError();
    topView->checkCondition(GuanKa::CONDITION_ERROR_LESS, false);
}

void FindLayer::showNewTargets() {
    std::vector<int> slots = round->get_newfind();
    if (slots.empty()) return;
    std::vector<std::string> texts;
    const std::string times = LangFactory::sharedLangFactory()->getTest("Common_Multiply");
    for (int i : slots) {
        if (i < 0 || i >= NormalFind::SLOT_COUNT) continue;
        const FindingOne& slot = round->finding[i];
        if (slot.num > 0) texts.push_back(slot.caty + times + T_String::itoa(slot.num));
    }
    if (texts.empty()) return;
    ConditionHintDialog* hint = ConditionHintDialog::create();
    hint->initialize(texts, ConditionHintDialog::ONE_SECOND, false, false, false);
    addChild(hint, 200);
}

void FindLayer::showSuccessEffect() {
    UserData* user = UserData::sharedUserData();
    int c = user->comboCount;
    int g = user->speedGrade;
    eng::Node* effect = nullptr;
    if (c < 1 && g < 1) {
        AudioHelper::playEffect(SoundEffects::FIND_RIGHT, false);
        effect = createRoundEffect("Scenebook/findSomething.sbi", this, callfunc_selector(FindLayer::rightEffectOnComplete));
    } else {
        effect = createRoundEffect("Scenebook/lianji.sbi", this, callfunc_selector(FindLayer::rightEffectOnComplete));
        eng::Node* label = eng::Node::create();
        label->setCascadeOpacityEnabled(true);
        if (c >= 2) {
            CreatNumSprite(c, "ziti/ss_", label, NUM_SPRITE_COMBO);
            AudioHelper::playEffect(SoundEffects::FIND_GODLIKE, false);
        } else if (g == 1) {
            CreatNumSprite(0, "ziti/ss_", label, NUM_SPRITE_COMBO);
            AudioHelper::playEffect(SoundEffects::FIND_GODLIKE, false);
        } else if (g == 2) {
            CreatNumSprite(0, "ziti/zhao_", label, NUM_SPRITE_FASTEST);
            AudioHelper::playEffect(SoundEffects::FIND_VERY_FAST, false);
        } else {
            AudioHelper::playEffect(SoundEffects::FIND_RIGHT, false);
        }
        if (effect) {
            label->setScale(0);
            effect->addChild(label, 10);
            label->runAction(eng::Sequence::create(
                createPopInAction(0),
                eng::Spawn::create(eng::MoveBy::create(0.3f, eng::Vec2(0, 30)), eng::FadeIn::create(0.3f), nullptr),
                eng::RemoveSelf::create(), nullptr));
        }
    }
    if (!effect) return;
    effect->setPosition(pictureInBoard(picked));
    world->addChild(effect, 200);
    rightEffects->addObject(effect);
}

void FindLayer::rightEffectOnComplete() {
    if (rightEffects->empty()) return;
    auto* oldest = static_cast<eng::Node*>(rightEffects->firstObject());
    oldest->removeFromParent();
    rightEffects->removeObjectAtIndex(0);
}

void FindLayer::click_right_effect(int gold, int time) {
    if (!picked) return;
    picked->stopAllActions();
    picked->setScale(1.0f);
    float top = picked->getSprite() ? picked->getSprite()->getPositionY() + 30 : 30;
    float middle = picked->getContentSize().width / 2;
    if (gold > 0) {
        eng::Node* amount = eng::Node::create();
        amount->setCascadeOpacityEnabled(true);
        CreatNumSprite(gold, "ziti/zhao_", amount, NUM_SPRITE_GOLD);
        amount->setVisible(false);
        amount->setPosition(middle, top);
        picked->addChild(amount, 200);
        amount->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.3f), eng::Show::create(),
            eng::Spawn::create(eng::FadeOut::create(0.5f), eng::MoveBy::create(0.5f, eng::Vec2(0, 50)), nullptr),
            eng::RemoveSelf::create(), nullptr));
    }
    if (time > 0) {
        eng::Node* amount = eng::Node::create();
        amount->setCascadeOpacityEnabled(true);
        CreatNumSprite(time, "ziti/zhao_", amount, NUM_SPRITE_SECONDS);
        amount->setPosition(middle, top);
        picked->addChild(amount, 200);
        amount->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::FadeOut::create(0.5f), eng::MoveBy::create(0.5f, eng::Vec2(0, 50)), nullptr),
            eng::RemoveSelf::create(), nullptr));
    }
}

// ---- special things --------------------------------------------------------------------------------

void FindLayer::checkSpecialThing(const std::string& thing) {
    if (!picked) return;
    eng::Vec2 inBoard = pictureInBoard(picked);
    float offset = boardOffset();
    if (thing == UserData::KEY) {
        UserData::sharedUserData()->addAttrValue(UserData::KEY, 1);
        eng::log("round reward: key 1");
        pause();
        ReceiveRewardsSceneDialog* reward = ReceiveRewardsSceneDialog::createFromSceneFile();
        reward->initialize(UserData::KEY, 1, this, callfunc_selector(FindLayer::resume));
        addChild(reward, 100);
    } else if (thing == SpecialItems::CLOCK) {
        AudioHelper::playEffect(SoundEffects::ITEM_CLOCK, false);
        flyClock(pictureInLayer(picked), 0, true);
        only_add_time(FindRewards::CLOCK_PICTURE_SECONDS);
    } else if (thing == SpecialItems::GOLD) {
        AudioHelper::playEffect(SoundEffects::ITEM_GOLD, false);
        flyGold();
        only_add_gold(FindRewards::GOLD_PICTURE_GOLD);
    } else if (thing == SpecialItems::FIRE) {
        effects->addFire(offset);
    } else if (thing == SpecialItems::ATOM) {
        effects->addU235(offset);
        vibratorStart("500");
    } else if (thing == SpecialItems::GLUE) {
        effects->addGlue(inBoard);
    } else if (thing == SpecialItems::CLOUDS) {
        effects->addCloud(offset);
    } else if (thing == SpecialItems::SCREEN_CRACK) {
        AudioHelper::playEffect(SoundEffects::ITEM_SCREEN_CRACK, false);
        LiePing* crack = LiePing::create();
        crack->initialize(this, callfuncN_selector(FindLayer::crackOver));
        addChild(crack, 3);
        crackEffects.push_back(crack);
    } else if (thing == SpecialItems::FAKE_ERROR) {
        AudioHelper::playEffect(SoundEffects::ITEM_FAKE_ERROR, false);
        addChild(WindowsErrorDialog::create(), 3);
    } else if (thing == SpecialItems::SUNFLOWER) {
        addChild(SunflowerSceneEffect::create(), 3);
    } else if (thing == SpecialItems::MAGIC) {
        AudioHelper::playEffect(SoundEffects::ITEM_MAGIC, false);
        effects->addDiaosEffect(inBoard, picked->get_FindNode() ? picked->get_FindNode()->rotation : 0);
    } else if (thing == SpecialItems::CUCUMBER) {
        effects->addHuanggua(inBoard);
        vibratorStart("500");
    } else if (thing == SpecialItems::JIECAO) {
        effects->addJiecao(inBoard);
    }
}

void FindLayer::crackOver(eng::Node* crack) {
    crackEffects.erase(std::remove(crackEffects.begin(), crackEffects.end(), crack), crackEffects.end());
}

void FindLayer::flyClock(const eng::Vec2& from, float duration, bool bezierThirds) {
    eng::Sprite* clock = eng::Sprite::create("FindCore/clock.png");
    if (!clock) return;
    eng::Vec2 to = convertToNodeSpace(topView->getTimerItemPoint()) + eng::Vec2(7, -2);
    float distance = from.distance(to);
    if (duration <= 0) duration = static_cast<float>(static_cast<int>(distance)) / 200 / 10;
    eng::BezierConfig curve;
    curve.endPosition = to;
    float share = bezierThirds ? 1.0f / 3 : 2.0f / 3;
    curve.controlPoint_1 = from + (to - from) * share;
    curve.controlPoint_2 = curve.controlPoint_1;
    clock->setPosition(from);
    addChild(clock, 200);
    clock->runAction(eng::Sequence::create(eng::BezierTo::create(duration, curve),
                                           eng::CallFuncN::create(this, callfuncN_selector(FindLayer::playerTimerStarEffect)),
                                           nullptr));
}

void FindLayer::playerTimerStarEffect(eng::Node* clock) {
    if (!clock) return;
    if (eng::Node* machine = createPassingRoundEffect("Scenebook/Effect/TimeFly/timeMachine.sbi")) {
        machine->setPosition(clock->getPosition());
        addChild(machine, 200);
    }
    clock->removeFromParent();
}

void FindLayer::flyGold() {
    eng::Sprite* coin = eng::Sprite::create("sbResources/Common/gold.png");
    if (!coin) coin = eng::Sprite::create();
    eng::Vec2 from = pictureInLayer(picked);
    eng::Vec2 to = convertToNodeSpace(toolBar->getGoldSpritePoint());
    float duration = static_cast<float>(static_cast<int>(from.distance(to))) / 200 / 7;
    eng::BezierConfig curve;
    curve.endPosition = to;
    curve.controlPoint_1 = from + (to - from) * (2.0f / 3);
    curve.controlPoint_2 = curve.controlPoint_1;
    coin->setPosition(from);
    addChild(coin, 200);
    flyingGold.push_back(coin);
    coin->runAction(eng::Sequence::create(eng::BezierTo::create(duration, curve),
                                          eng::CallFunc::create(this, callfunc_selector(FindLayer::goldEffectOver)),
                                          nullptr));
    if (GoldParticleEffect* trail = GoldParticleEffect::create()) {
        trail->setPosition(from);
        addChild(trail, 199);
        trail->runAction(eng::Sequence::create(eng::BezierTo::create(duration, curve),
                                               eng::CallFuncN::create([](eng::Node* n) {
                                                   static_cast<GoldParticleEffect*>(n)->stopSystem();
                                               }),
                                               eng::DelayTime::create(1.0f), eng::RemoveSelf::create(), nullptr));
    }
}

void FindLayer::goldEffectOver() {
    toolBar->showGoldSpriteFlash();
    if (flyingGold.empty()) return;
    eng::Node* oldest = flyingGold.front();
    flyingGold.erase(flyingGold.begin());
    oldest->removeFromParent();
}

// ---- redrawing ---------------------------------------------------------------------------------------

void FindLayer::updateScreen(int id, const std::string& item) {
    if (item == SpecialItems::ATOM) UserData::is_atom = true;
    float delay = (item == SpecialItems::FIRE || item == SpecialItems::ATOM) ? 0.8f : 1.0f;
    for (FindNode* node : round->get_Affect_FindNodes()) {
        FindThingsNode* view = world->viewForId(node->id);
        if (!view) continue;
        if (!node->alive) {
            view->setData(node, false, delay, "");
            continue;
        }
        std::string tag;
        if (node->id == id && round->targetChanged) {
            tag = "target";
        } else if (node->item && node->item->isGold()) {
            tag = "gold";
        } else if (node->item && node->item->isClock()) {
            tag = "clock";
        }
        view->setData(node, true, delay, tag);
    }
    UserData::is_atom = false;
    for (int revealed : round->getYourTarget()) {
        if (FindThingsNode* view = world->viewForId(revealed)) view->showShakeTheThing();
    }
}

// ---- guides --------------------------------------------------------------------------------------------

void FindLayer::checkFirstDaoju() {
    if (guideShown || won || levelId == "101" || !world) return;
    float scroll = std::max(std::min(world->getPositionX(), 0.0f), screenSize.width - round->width);
    for (eng::Ref* r : *world->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        FindNode* node = view->get_FindNode();
        if (!view->isVisible() || !node || !node->item) continue;
        const std::string& itemId = node->item->getid();
        if (itemId != SpecialItems::CLOCK && itemId != SpecialItems::GOLD && itemId != SpecialItems::ATOM &&
            itemId != SpecialItems::LEI_FENG && itemId != SpecialItems::CHEST) {
            continue;
        }
        float x = view->getPositionX() + scroll;
        float y = view->getPositionY();
        if (x < 100 || x > screenSize.width - 100 || y <= 140) continue;
        std::string key = "HASFIRSTDAOJUYINDAO" + itemId;
        UserData* user = UserData::sharedUserData();
        if (user->getAttrValue(key) != 0) return;
        user->setAttrValue(key, 1);
        guideShown = true;
        onlyPauseTime();
        setTouchEnabled(false);
        eng::Sprite* sprite = view->getSprite();
        float h = sprite ? sprite->getContentSize().height : 60;
        float w = sprite ? sprite->getContentSize().width : 60;
        float scale = (h * 1.2f / 188) * 1.2f;
        if (itemId == SpecialItems::LEI_FENG || itemId == SpecialItems::CHEST) scale = (w * 0.8f / 188) * 1.2f;
        if (itemId == SpecialItems::ATOM) scale = (w * 1.3f / 188) * 1.2f;
        YinDaoLayer* guide = YinDaoLayer::create();
        guide->pauseAtPosition(eng::Vec2(x, y), scale, std::atoi(itemId.c_str()));
        addChild(guide, 100);
        return;
    }
}

void FindLayer::daojuYinDaoTips() {
    if (guanka->is_Line()) return;
    UserData* user = UserData::sharedUserData();
    if (user->getAttrValue("HASFIRSTDAOJUYINDAO") != 0) return;
    addChild(DaojuLayer::create(), 1000);
    user->setAttrValue("HASFIRSTDAOJUYINDAO", 1);
}

void FindLayer::jihuodaoju(eng::Ref* payload) {
    auto* name = dynamic_cast<eng::StringObject*>(payload);
    if (!name || Config::notShowTishi || Config::isGameOver || Config::hasTipsNewThing || loseShown || won) return;
    const std::string& which = name->getString();
    int n = 0;
    eng::Vec2 point;
    if (which == "HUOYAN") {
        if (round->isSecurityMode()) return;
        n = 1;
        point = toolBar->getOneItemPos();
    } else if (which == "ADDTIME") {
        n = 2;
        point = toolBar->getTwoItemPos();
    } else if (which == "SAOBA") {
        n = 3;
        point = toolBar->getThreeItemPos();
    } else {
        return;
    }
    YinDaoLayer* guide = YinDaoLayer::create();
    guide->setPosition(0, 0);
    guide->jihuoAtPosition(point, 0.4f, n);
    toolBar->actionJiHuo(n);
    onlyPauseTime();
    setTouchEnabled(false);
    addChild(guide, 100);
}

// ---- items ------------------------------------------------------------------------------------------------

void FindLayer::pointAtTarget() {
    FindNode* target = round->getOneTarget();
    if (!target) return;
    FindThingsNode* view = world->viewForId(target->id);
    if (!view) return;
    view->showEyeEffect();
    if (round->isSecurityMode()) return;
    touchRoad.scrollTo(touchRoad.restingX(screenSize.width / 2 - view->getPositionX()), false);
}

void FindLayer::showFireEye() {
    biEyeUses += 1;
    biItemGold += 200;
    pointAtTarget();
}

void FindLayer::playerTimerFlyEffect() {
    biTimeUses += 1;
    biItemGold += 300;
    eng::Vec2 from = convertToNodeSpace(toolBar->getTimerItemPoint()) + eng::Vec2(100, 0);
    flyClock(from, 0.5f, true);
    only_add_time(FindRewards::TIME_ITEM_SECONDS);
}

void FindLayer::clearBadEffect() {
    biBesomUses += 1;
    biItemGold += 180;
    effects->clearBadEffect(boardOffset());
}

void FindLayer::useDaoJuU235() {
    if (won || loseShown) return;  // the picker is still on screen for a moment after the end
    biAtomUses += 1;
    int offset = static_cast<int>(boardOffset());
    round->on_Atom(offset);
    effects->addU235(static_cast<float>(offset));
    vibratorStart("500");
    updateScreen(-1, "");
}

void FindLayer::useDaoJuLeiFeng() {
    // After the end it would win (or count) a second time.
    if (won || loseShown) return;
    biLeiFengUses += 1;
    int result = round->on_Mr_Lei();
    if (result == NormalFind::RESULT_WON) {
        topView->updateLeftThingsNum();
        topView->updateFindingThings(true, true);
        won = true;
        setTouchEnabled(false);
        runAction(eng::Sequence::create(eng::DelayTime::create(2.0f),
                                        eng::CallFunc::create(this, callfunc_selector(FindLayer::showWin)), nullptr));
        return;
    }
    topView->updateFindingThings(true, false);
    only_add_time(FindRewards::LEI_FENG_SECONDS);
    only_add_gold(FindRewards::LEI_FENG_GOLD);
    topView->checkCondition(GuanKa::CONDITION_RIGHT_IN_SECONDS, true);
    topView->checkCondition(GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, true);
    topView->updateLeftThingsNum();
    showNewTargets();
}

void FindLayer::only_add_time(int const& seconds) { topView->addTime(seconds); }

void FindLayer::only_add_gold(int const& gold) {
    UserData::sharedUserData()->addAttrValue(UserData::GOLD, gold);
    toolBar->updataGoldNumTTF();
}

void FindLayer::onlyPauseTime() {
    topView->getTimeView()->pause();
    effects->pauseSchedulerAndActions();
}

void FindLayer::omlyResumeTime() {
    setTouchEnabled(true);
    topView->setResume();
    effects->resumeSchedulerAndActions();
}

void FindLayer::onlySetTouchEnabled() { setTouchEnabled(true); }
void FindLayer::onlyResumeTouch() { setTouchEnabled(true); }
void FindLayer::firstLevelAfterApple() { initliaze(); }

// ---- pause, resume, shop -------------------------------------------------------------------------------------

void FindLayer::pause() {
    if (!topView) return;
    topView->stopAllActions();
    toolBar->stopAllActions();
    topView->runAction(eng::MoveTo::create(0.2f, eng::Vec2(0, 200)));
    toolBar->runAction(eng::MoveTo::create(0.2f, eng::Vec2(0, -150)));
    for (eng::Ref* r : *world->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        view->stopAllActions();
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
    if (guideMode) {
        guideMode = false;
        return;
    }
    popInPictures();
}

void FindLayer::popInPictures() {
    for (eng::Ref* r : *world->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        view->stopAllActions();
        view->setScale(0);
        view->runAction(createPopInAction(0));
    }
}

void FindLayer::showPause() {
    AudioHelper::pauseBgMusic();
    GamePausedDialog* dialog = GamePausedDialog::create();
    dialog->initialize(guanka->getContionDesc());
    addChild(dialog, 100);
}

void FindLayer::backFromFront() {
    if (!topView) return;
    int left = topView->getLeftTime();
    if (left > 2 && left < guanka->seconds - 1 && topView->getTimeView()->getState() == 0) {
        pause();
        showPause();
    }
}

void FindLayer::showShop() {
    eng::log("shop wanted: gold is short");
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_PAUSE);
    DialogExits::openShop(this, this, callfunc_selector(FindLayer::closeShop), false);
}
void FindLayer::showShopOnClick() {
    eng::log("shop wanted: shop button");
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_PAUSE);
    DialogExits::openShop(this, this, callfunc_selector(FindLayer::closeShop), true);
}
void FindLayer::closeShop() { ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_RESUME); }

void FindLayer::stop() {
    setTouchEnabled(false);
    if (topView) topView->setStop();
    // The bar stays on screen until the round's end slides it away; it sells nothing more.
    if (toolBar) toolBar->setPause();
    if (world) world->pause();
}

// ---- the end ------------------------------------------------------------------------------------------------

void FindLayer::showWin() {
    if (loseShown) return;  // the round already ended the other way
    AudioHelper::pauseBgMusic();
    effects->clearAllGlueEffect();
    effects->clearAllCloud();
    effects->clearAllHuangGua();
    stop();
    std::vector<Gift> gifts = guanka->get_Gift_OnWin(false);
    pause();
    if (gifts.empty()) {
        runAction(eng::Sequence::create(eng::DelayTime::create(0.3f),
                                        eng::CallFunc::create(this, callfunc_selector(FindLayer::showPassDialog)),
                                        nullptr));
        return;
    }
    const Gift& gift = gifts.front();
    if (gift.type == UserData::KEY) biGiftKeys += gift.count;
    if (gift.type == UserData::LEIFENG) biGiftLeiFeng += gift.count;
    if (gift.type == UserData::ATOM) biGiftAtoms += gift.count;
    if (gift.type == UserData::GOLD) biGiftGold += gift.count;
    if (gift.type == UserData::LIFE) biGiftLives += gift.count;
    eng::log("level gift: %s %d", gift.type.c_str(), gift.count);
    ReceiveRewardsSceneDialog* reward = ReceiveRewardsSceneDialog::createFromSceneFile();
    reward->initialize(gift.type, gift.count, this, callfunc_selector(FindLayer::afterRewardDialog));
    addChild(reward, 100);
}

void FindLayer::afterRewardDialog() {
    runAction(eng::Sequence::create(eng::DelayTime::create(0.3f),
                                    eng::CallFunc::create(this, callfunc_selector(FindLayer::showPassDialog)), nullptr));
}

void FindLayer::showPassDialog() {
    int left = topView->getLeftTime();
    eng::log("round won: level %s, %d seconds left", levelId.c_str(), left);
    PassEvaluationDialog* dialog = PassEvaluationDialog::create();
    dialog->initialize(guanka, left);
    dialog->setBiData(getBiData());
    addChild(dialog, 100);
}

void FindLayer::showLose() {
    // The clock and the timed conditions run on until the pass dialog comes;
    // once the last target is found the round cannot be lost any more.
    if (loseShown || won || !topView) return;
    loseShown = true;
    effects->clearAllGlueEffect();
    effects->clearAllCloud();
    effects->clearAllHuangGua();
    stop();
    pointAtTarget();
    runAction(eng::Sequence::create(eng::DelayTime::create(2.0f),
                                    eng::CallFunc::create(this, callfunc_selector(FindLayer::showLosePanel)), nullptr));
}

void FindLayer::showLosePanel() {
    if (won) return;  // ended from the pause dialog after the last find: the pass dialog is coming
    AudioHelper::pauseBgMusic();
    pause();
    runAction(eng::Sequence::create(eng::DelayTime::create(0.3f),
                                    eng::CallFunc::create(this, callfunc_selector(FindLayer::showLosePanelLater)),
                                    nullptr));
}

void FindLayer::showLosePanelLater() {
    AudioHelper::stopBgMusic(false);
    UserData::sharedUserData()->addAttrValue(UserData::LIFE, -1);
    std::vector<bool> flags{!lastTapFoundAll};
    topView->getConditionInfo(guanka, &flags);
    std::string text;
    for (bool f : flags) text += f ? "1" : "0";
    eng::log("round lost: level %s, failures %s", levelId.c_str(), text.c_str());
    FaultEvaluationDialog* dialog = FaultEvaluationDialog::create();
    dialog->initialize(guanka->getContionDesc(), flags);
    dialog->setLevel(guanka);
    dialog->setBiData(getBiData());
    (getParent() ? getParent() : this)->addChild(dialog, 100);
}

std::vector<int> FindLayer::getBiData() const {
    return {biItemGold, biEyeUses, biTimeUses, biBesomUses, biLeiFengUses, biAtomUses,
            biGiftGold, biGiftKeys, biGiftLives, biGiftAtoms, biGiftLeiFeng};
}
