/*
 * Starts the animations of the special pictures and the besom and takes them away again. Each add
 * method creates an effect with an end call-back, adds it as a child and appends it to the list of
 * its kind; the call-back then removes the front of that list. The clear methods empty a whole
 * list at once. Glue also changes the board's drag through the host, so its list and the drag
 * factor have to change together.
 */
#include "View/FindCore/Effect/FindCoreEffect.h"

#include <algorithm>

#include "View/FindCore/Effect/CloundLayer.h"
#include "app/AudioHelper.h"
#include "services/events/NotificationNames.h"
#include "app/texts/SceneFileFactory.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/SpriteFrameCache.h"
#include "player/UserData.h"
#include "app/SoundEffects.h"

namespace {

// A finger move of 10 points shifts the board by 2 while glue is on it.
constexpr float GLUE_DRAG_FACTOR = 0.2f;
const char* const ATOM_SHEET = "sbResources/atomicBomb/yuanzidan.plist";
// Set once the besom has been introduced.
const char* const BESOM_INTRODUCED = "THRFINDITEM";

eng::Node* playEffect(const std::string& file, eng::Node* target, eng::SEL_CallFunc end) {
    return SceneFileFactory::sharedSceneFileFactory()->createEffect(file, target, end);
}

}  // namespace

FindCoreEffect* FindCoreEffect::create() {
    return eng::createChecked<FindCoreEffect>();
}

FindCoreEffect::FindCoreEffect() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Stretch against a layout of 800 by 480: a window of 1600 by 720 gives 2 and 1.5. The atom
    // alone is scaled by these.
    scaleX = win.width / 800.0f;
    scaleY = win.height / 480.0f;
}

FindCoreEffect::~FindCoreEffect() {
    // The lists hold bare pointers to children, so they are emptied before the children go.
    glueEffects.clear();
    fireEffects.clear();
    atomEffects.clear();
    cucumberEffects.clear();
    clouds.clear();
    jiecaoEffects.clear();
    smokeEffects.clear();
    besomEffects.clear();
    removeAllChildrenWithCleanup(true);
    // The effect atlases are big; nothing else on the board uses them.
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet :
         {ATOM_SHEET, "sbResources/smoke/yanwutexiao.plist", "sbResources/broom/qianglisaoba.plist",
          "sbResources/crackedScreen/crackedScreen.plist", "sbResources/cucumber/huangguatexiao.plist",
          "sbResources/findSomething/zhaodui.plist", "sbResources/flameEffects/fire.plist",
          "sbResources/jiecao/jiecao.plist", "sbResources/universalGlue/universalGlue.plist"}) {
        frames.removeSpriteFramesFromFile(sheet);
    }
}

bool FindCoreEffect::init() { return eng::Node::init(); }

void FindCoreEffect::setDragFactor(float factor) const {
    if (host) host->setBoardDragFactor(factor);
}

void FindCoreEffect::addEffect(eng::Node* effect, std::vector<eng::Node*>& list) {
    addChild(effect);
    // Being a child keeps the effect alive; the list records the order of arrival, which makes its
    // front the oldest.
    list.push_back(effect);
}

template <typename T>
void FindCoreEffect::removeOldest(std::vector<T*>& list) {
    // An end that finds its list empty has nothing to remove, and front() on an empty vector would
    // be undefined.
    if (list.empty()) return;
    T* oldest = list.front();
    // The entry leaves the list before the node is removed, so the list is never left with a
    // pointer to a removed node.
    list.erase(list.begin());
    oldest->removeAllChildrenWithCleanup(true);
    oldest->removeFromParentAndCleanup(true);
}

template <typename T>
void FindCoreEffect::removeAll(std::vector<T*>& list) {
    std::vector<T*> gone;
    // After the swap the member list is already empty, and whatever looks at it during the
    // removals sees no effect of this kind.
    gone.swap(list);
    for (T* effect : gone) {
        effect->removeAllChildrenWithCleanup(true);
        effect->removeFromParentAndCleanup(true);
    }
}

void FindCoreEffect::askForBesomGuide() {
    // A value of 1 means that the guide has been given; until then each glue or cloud asks again.
    if (UserData::sharedUserData()->getAttrValue(BESOM_INTRODUCED) == 1) return;
    // An action of this layer, so it waits while the layer is paused.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f),
                                    eng::CallFunc::create(this, callfunc_selector(FindCoreEffect::jihuodaoju)),
                                    nullptr));
}

void FindCoreEffect::jihuodaoju() {
    // The string names the item; FindLayer::jihuodaoju receives it and decides whether a guide may
    // open now.
    eng::NotificationCenter::getInstance().postNotification(NOTIFY_JIHUODAOJU, eng::StringObject::create("SAOBA"));
}

void FindCoreEffect::addFire(float offset) {
    AudioHelper::playEffect(SoundEffects::ITEM_FIRE, false);
    eng::Node* fire = playEffect("Scenebook/Effect/fire/flameEffects.sbi", this,
                                 callfunc_selector(FindCoreEffect::fireEffectOver));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The offset is the window's left edge on the board, so half a window more centres the fire:
    // offset 300 in a window 800 wide gives x = 700.
    fire->setPosition(offset + win.width * 0.5f, win.height * 0.5f);
    addEffect(fire, fireEffects);
}

void FindCoreEffect::addU235(float offset) {
    AudioHelper::playEffect(SoundEffects::ITEM_ATOM, false);
    eng::Node* atom =
        playEffect("Scenebook/Effect/U235/atomicBomb.sbi", this, callfunc_selector(FindCoreEffect::u235EffectOver));
    atom->setScaleX(scaleX);
    atom->setScaleY(scaleY);
    atom->setPositionX(offset);
    addEffect(atom, atomEffects);
}

void FindCoreEffect::addGlue(const eng::Vec2& point) {
    eng::Node* glue = playEffect("Scenebook/Effect/universal/universalGlue.sbi", this,
                                 callfunc_selector(FindCoreEffect::glueEffectOver));
    glue->setPosition(point);
    addEffect(glue, glueEffects);
    // The factor is set, not multiplied, so a second glue slows the drag no further.
    setDragFactor(GLUE_DRAG_FACTOR);
    askForBesomGuide();
    AudioHelper::playEffect(SoundEffects::ITEM_GLUE, false);
}

void FindCoreEffect::addCloud(float offset) {
    AudioHelper::playEffect(SoundEffects::ITEM_CLOUDS, false);
    CloundLayer* cloud = CloundLayer::create();
    // The first stage is already running after create; its target has to be set here, before that
    // stage ends.
    cloud->initlize(this, callfunc_selector(FindCoreEffect::cloudOver));
    cloud->setPositionX(offset);
    addChild(cloud);
    clouds.push_back(cloud);
    askForBesomGuide();
}

void FindCoreEffect::addHuanggua(const eng::Vec2& point) {
    AudioHelper::playEffect(SoundEffects::ITEM_CUCUMBER, false);
    eng::Node* cucumber =
        playEffect("Scenebook/Effect/huanggua/cucumber.sbi", this, callfunc_selector(FindCoreEffect::huangguaOver));
    cucumber->setPosition(point);
    addEffect(cucumber, cucumberEffects);
}

void FindCoreEffect::addJiecao(const eng::Vec2& point) {
    AudioHelper::playEffect(SoundEffects::ITEM_JIECAO, false);
    eng::Node* jiecao =
        playEffect("Scenebook/Effect/jiecao/jiecao.sbi", this, callfunc_selector(FindCoreEffect::jiecaoOver));
    jiecao->setPosition(point);
    addEffect(jiecao, jiecaoEffects);
}

void FindCoreEffect::addDiaosEffect(const eng::Vec2& point, float rotation) {
    eng::Node* smoke = playEffect("Scenebook/smoke.sbi", this, callfunc_selector(FindCoreEffect::diaosEffectOver));
    smoke->setPosition(point);
    smoke->setRotation(rotation);
    addEffect(smoke, smokeEffects);
}

void FindCoreEffect::clearBadEffect(float offset) {
    AudioHelper::playEffect(SoundEffects::SKILL_BESOM, false);
    eng::Node* broom = playEffect("Scenebook/broom.sbi", this, callfunc_selector(FindCoreEffect::besomOver));
    broom->setPosition(offset, 0);
    // The broom has its own list, which the three clears below leave alone, so the sweep plays on
    // while the bad effects vanish.
    addEffect(broom, besomEffects);
    clearAllGlueEffect();
    clearAllCloud();
    clearAllHuangGua();
}

void FindCoreEffect::clearAllGlueEffect() {
    // Without glue the host's drag factor is left as it is.
    if (glueEffects.empty()) return;
    removeAll(glueEffects);
    setDragFactor(1.0f);
}

void FindCoreEffect::clearAllCloud() { removeAll(clouds); }
void FindCoreEffect::clearAllHuangGua() { removeAll(cucumberEffects); }

bool FindCoreEffect::isHaveBadEffect() const {
    if (!glueEffects.empty() || !clouds.empty() || !cucumberEffects.empty()) return true;
    // The crack is not in these lists; the host knows of it. Without a host the three lists alone
    // decide.
    return host && host->hasScreenCrack();
}

void FindCoreEffect::fireEffectOver() { removeOldest(fireEffects); }

void FindCoreEffect::u235EffectOver() {
    // Like every end: nothing to do when no atom is playing.
    if (atomEffects.empty()) return;
    removeOldest(atomEffects);
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(ATOM_SHEET);
}

void FindCoreEffect::glueEffectOver() {
    if (glueEffects.empty()) return;
    removeOldest(glueEffects);
    // With two glues the end of the first leaves the drag slow; the end of the second brings it
    // back to 1.
    if (glueEffects.empty()) setDragFactor(1.0f);
}

void FindCoreEffect::cloudOver() { removeOldest(clouds); }
void FindCoreEffect::huangguaOver() { removeOldest(cucumberEffects); }
void FindCoreEffect::jiecaoOver() { removeOldest(jiecaoEffects); }
void FindCoreEffect::diaosEffectOver() { removeOldest(smokeEffects); }
void FindCoreEffect::besomOver() { removeOldest(besomEffects); }
