/*
 * Runs the title menu: the start and versus buttons, the gear with its folding small buttons, the
 * sound switch and a girl who wanders along the ground. The constructor loads her frames and
 * subscribes to the matched battle; init then builds pictures, options, sound and girl in that
 * order, since later steps use nodes made by earlier ones. Her walk is a chain of callbacks in
 * which each step names the next through walkTo or standInWith, and a touch breaks into it through
 * runToJieCao. onExit cancels the subscription and empties the layer.
 */
#include "View/Scene/StartMenuScene/StartNewMenuLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Navigation.h"
#include "View/Scene/ResetDataLayer.h"
#include "View/Scene/UsItroduce.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileFactory.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Touch.h"
#include "engine/core/Layer.h"
#include "engine/widgets/Animation.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "player/UserData.h"
#include "View/Dialog/SettingsDialog.h"
#include "round/NormalFind.h"

namespace {
const std::string BEGIN = "sbResources/StartInterface/beginScene/";
const char* const SCENES = "Scenebook/StartMenuScene/";
// Stored the other way round: 0 means sound on and 1 means off. The one value governs both music
// and effects.
const char* const STOP_MUSIC = "STOPMUSIC";
const char* const FIRST_VISIT = "isFirstEnterStartGame";
constexpr float FRAME_TIME = 0.04f;
// Two tags keep her movement and her frame loop apart, so walkTo can replace the one and
// playFrames the other without disturbing its partner.
constexpr int CHARACTER_ACTION_TAG = 7;
constexpr int WALK_ANIMATION_TAG = 8;
// She runs 120 design points a second and walks 58.
constexpr float RUN_SPEED = 120;
constexpr float WALK_SPEED = 58;
// The small buttons come out (and go in) one after another, this far apart.
constexpr float OPTION_STEP_DELAY = 0.07f;

float randomUnit() { return static_cast<float>(drand48()); }
}  // namespace

StartNewMenuLayer* StartNewMenuLayer::create() {
    return eng::createChecked<StartNewMenuLayer>();
}

StartNewMenuLayer::StartNewMenuLayer() {
    windowWidth = eng::Director::getInstance()->getWinSize().width;
    setKeypadEnabled(true);
    // The girl's frames are looked up by name in the shared cache, so the sheet has to be in
    // before init creates her. onExit takes it out again.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("jiejieAction.plist");
    setTouchPriority(TOUCH_PRIORITY);
    // touchBegan claims each touch, so without this setting the layer could keep touches from
    // whatever comes after it.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    subscription =
        EventSubscription(this, {{EVENT_BATTLE_MATCHED, callfunc_selector(StartNewMenuLayer::startBattle)}});
    setSomeSceneStartTimeAndSceneName(BiTexts::sceneStartMenu());
    UserData* user = UserData::sharedUserData();
    // The two first-visit reports go out once per player data; the value is set beforehand and
    // stops them on later visits.
    if (user->getAttrValue(FIRST_VISIT) == 0) {
        user->setAttrValue(FIRST_VISIT, 1);
        sendBiData(BiTexts::doRegister());
        sendBiData(BiTexts::kaishi());
    }
    optionButtons.reset(eng::Array::create());
}

StartNewMenuLayer::~StartNewMenuLayer() = default;

bool StartNewMenuLayer::init() {
    if (!eng::Layer::init()) return false;
    winSize = eng::Director::getInstance()->getWinSize();
    addPictures();
    addOptions();
    setUpSound();
    initJieJie();
    return true;
}

// ---- the pictures -----------------------------------------------------------

void StartNewMenuLayer::addPictures() {
    const float w = winSize.width;
    const float h = winSize.height;
    eng::Sprite* back = eng::Sprite::create(BEGIN + "kaishi02.png");
    // A missing picture becomes an empty sprite here and for the logo, ground, clump and jiecao,
    // so later code can use these nodes without null checks. Its size is then 0, and positions
    // derived from it collapse to the parent's corner.
    if (!back) back = eng::Sprite::create();
    back->setAnchorPoint(eng::Vec2(0.5f, 0));
    back->setPosition(w / 2, 0);
    addChild(back, 3);

    logo = eng::Sprite::create("logo3.png");
    if (!logo) logo = eng::Sprite::create();
    logo->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    logo->setPosition(w / 2, h * 0.68f);
    addChild(logo, 9);

    startButton = ExtMenuItemImage::create(BEGIN + "kaishiyouxi1.png", BEGIN + "kaishiyouxi1.png", this,
                                           menu_selector(StartNewMenuLayer::startBtnOnClick), true);
    vsButton = ExtMenuItemImage::create(BEGIN + "duorenyouxi1.png", BEGIN + "duorenyouxi1.png", this,
                                        menu_selector(StartNewMenuLayer::vsBtnOnClick), true);
    eng::Menu* buttons = eng::Menu::create();
    // The buttons stand at 35 and 65 percent of the width, 280 and 520 in an 800 wide window. One
    // that could not be created is skipped, and setSomethingVisible allows for that too.
    for (auto [button, x] : {std::pair{startButton, 0.35f}, std::pair{vsButton, 0.65f}}) {
        if (!button) continue;
        button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        button->setPosition(w * x, h * 0.28f);
        buttons->addChild(button);
    }
    buttons->setPosition(0, 0);
    addChild(buttons, 2);

    ground = eng::Sprite::create(BEGIN + "kaishi03.png");
    if (!ground) ground = eng::Sprite::create();
    ground->setAnchorPoint(eng::Vec2(0.5f, 0));
    ground->setPosition(w / 2, 0);
    addChild(ground, 4);
    const eng::Size groundSize = ground->getContentSize();

    characterLayer = eng::Node::create();
    characterLayer->setPosition(0, groundSize.height * 64 / 176);
    // In front of the start and versus buttons at 2, behind the ground at 4.
    addChild(characterLayer, 3);

    grassClump = eng::Sprite::create(BEGIN + "jiejiezhao_19.png");
    if (!grassClump) grassClump = eng::Sprite::create();
    grassClump->setAnchorPoint(eng::Vec2(0.5f, 0));
    // Uses the same height fraction as characterLayer. The ground starts at y 0, so the clump
    // stands on the line she walks on.
    grassClump->setPosition(groundSize.width * 884.6f / 1136, groundSize.height * 64 / 176);
    ground->addChild(grassClump);

    const eng::Size backSize = back->getContentSize();
    jiecaoHolder = eng::Node::create();
    // The still picture, its button and the later animation all hang on this node near its origin,
    // so one can replace another without working out the position again.
    jiecaoHolder->setAnchorPoint(eng::Vec2(0, 0));
    jiecaoHolder->setPosition(backSize.width * 0.5f, backSize.height * 88 / 235 + 10);
    back->addChild(jiecaoHolder);
    jiecaoSprite = eng::Sprite::create(BEGIN + "jiecao.png");
    if (!jiecaoSprite) jiecaoSprite = eng::Sprite::create();
    jiecaoSprite->setPosition(0, 0);
    jiecaoHolder->addChild(jiecaoSprite);
    if (eng::MenuItemImage* jiecaoButton =
            eng::MenuItemImage::create(BEGIN + "jiecao00.png", BEGIN + "jiecao00.png", this,
                                       menu_selector(StartNewMenuLayer::jieCaoBtnOnClick))) {
        jiecaoButton->setPosition(0, 0);
        eng::Menu* jiecaoMenu = eng::Menu::create(jiecaoButton);
        jiecaoMenu->setPosition(0, 0);
        jiecaoHolder->addChild(jiecaoMenu);
    }

    struct Floating {
        const char* file;
        float x, y;
        int z;
    };
    // Positions are given for an 800 by 480 picture and scaled to the window: 55/800 and 345/480
    // become 110 and 690 in a 1600 by 960 window. Nothing refers to these sprites later, so a
    // missing one is just skipped.
    for (const Floating& f : {Floating{"sheep01.png", w * 55 / 800, h * 345 / 480, 6},
                              Floating{"sheep02.png", w, h * 405 / 480, 6},
                              Floating{"kaishireiqiu.png", w * 700 / 800, h * 200 / 480, 2}}) {
        eng::Sprite* sprite = eng::Sprite::create(BEGIN + f.file);
        if (!sprite) continue;
        sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        sprite->setPosition(f.x, f.y);
        addChild(sprite, f.z);
        runactionYun(sprite);
    }
}

// Bobs a sprite up by 10 to 40 points and back, each way taking 1.5 to 5.5 s. With r3 at 0.5 the
// rise is 25 points. The random values are drawn once per sprite, so each repeats its own rhythm
// and the three drift apart.
void StartNewMenuLayer::runactionYun(eng::Node* sprite) {
    const eng::Vec2 p = sprite->getPosition();
    float r1 = randomUnit(), r2 = randomUnit(), r3 = randomUnit();
    auto* bob = eng::Sequence::create(eng::MoveTo::create(1.5f + r1 * 4, eng::Vec2(p.x, p.y + 10 + r3 * 30)),
                                      eng::MoveTo::create(1.5f + r2 * 4, p), nullptr);
    sprite->runAction(eng::RepeatForever::create(bob));
}

// ---- the gear and its small buttons -----------------------------------------

void StartNewMenuLayer::addOptions() {
    optionsButton = eng::MenuItemImage::create("chilun_back.png", "chilun_back.png", this,
                                               menu_selector(StartNewMenuLayer::optionsBtnOnClick));
    // Without the gear there are no small buttons either. optionsMenu and gearSprite are then not
    // set up here, which is why the other methods test them.
    if (!optionsButton) return;
    const eng::Size b = optionsButton->getContentSize();
    // The centre lies 65 percent of the button's size from the corner: a 100 point button is
    // centred at 65 and leaves a gap of 15.
    const eng::Vec2 gear(b.width * 0.65f, b.height * 0.65f);
    optionsButton->setPosition(gear);

    auto* musicOff = eng::MenuItemImage::create("music_off.png", "music_on.png");
    auto* musicOn = eng::MenuItemImage::create("music_on.png", "music_off.png");
    std::vector<eng::MenuItem*> states;
    // The order fixes the meaning of the index: 0 shows sound off, 1 shows sound on. setUpSound
    // and btn3OnClick both count on it.
    if (musicOff) states.push_back(musicOff);
    if (musicOn) states.push_back(musicOn);
    eng::MenuItemToggle* toggle =
        eng::MenuItemToggle::create(this, menu_selector(StartNewMenuLayer::btn3OnClick), states);
    eng::MenuItemImage* reset = eng::MenuItemImage::create("share_btn.png", "share_btn.png", this,
                                                           menu_selector(StartNewMenuLayer::btn2OnClick));
    eng::MenuItemImage* about = eng::MenuItemImage::create("aboutus_bth.png", "aboutus_bth.png", this,
                                                           menu_selector(StartNewMenuLayer::addAboutUsLayer));
    eng::MenuItemImage* settings = eng::MenuItemImage::create("settings_btn.png", "settings_btn.png", this,
                                                              menu_selector(StartNewMenuLayer::addSettingsPanel));
    optionsMenu = eng::Menu::create();
    struct Small {
        eng::MenuItem* item;
        float rise;
        const char* caption;
    };
    // Each rise is in gear heights above the gear's centre. With a gear 100 high, centred at 65,
    // the buttons come to 170, 270, 375 and 480. The toggle has to stay first, because
    // getMusicToggle looks at index 0; the order also sets the order of unfolding.
    for (const Small& s : {Small{toggle, 1.05f, "gear_music"}, Small{reset, 2.05f, "gear_reset"},
                           Small{about, 3.1f, "gear_about"}, Small{settings, 4.15f, "gear_settings"}}) {
        if (!s.item) continue;
        addCaption(s.item, s.caption);
        s.item->setPosition(gear.x, gear.y + b.height * s.rise);
        s.item->setScale(0);
        optionsMenu->addChild(s.item);
        optionButtons->addObject(s.item);
    }
    optionsMenu->setPosition(0, 0);
    // Folded buttons have no size on screen: they must not be hit either.
    optionsMenu->setEnabled(false);
    addChild(optionsMenu, 10);

    // The gear gets a menu of its own because optionsMenu is disabled while folded, and the gear
    // must still answer then.
    eng::Menu* gearMenu = eng::Menu::create(optionsButton);
    gearMenu->setPosition(0, 0);
    addChild(gearMenu, 10);

    // The visible gear is a separate sprite above the button, so it can turn without turning the
    // button that takes the tap.
    gearSprite = eng::Sprite::create("chilun.png");
    if (!gearSprite) gearSprite = eng::Sprite::create();
    gearSprite->setPosition(gear);
    addChild(gearSprite, 11, GEAR_TAG);
}

// What a small button does, beside it on a dark plate (legible on the sky and
// on the figures running past); it grows and folds with its button.
void StartNewMenuLayer::addCaption(eng::Node* button, const std::string& key) {
    eng::LabelTTF* label = eng::LabelTTF::create(LangFactory::sharedLangFactory()->getTest(key), "fonts/cartoon.ttf",
                                                 CAPTION_SIZE);
    // With no text for the key the button stays without a plate.
    if (!label || label->getString().empty()) return;
    const eng::Size text = label->getContentSize();
    const eng::Size size = button->getContentSize();
    eng::LayerColor* plate =
        eng::LayerColor::create(eng::Color4B(40, 25, 15, 190), text.width + 2 * CAPTION_PAD, text.height + 4);
    // A layer ignores its anchor point by default; without this the (0, 0.5) anchor would not
    // centre the plate on the button's height.
    plate->ignoreAnchorPointForPosition(false);
    plate->setAnchorPoint(eng::Vec2(0, 0.5f));
    plate->setPosition(size.width + 4, size.height / 2);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(CAPTION_PAD, plate->getContentSize().height / 2);
    label->setColor(eng::Color3B::WHITE);
    plate->addChild(label);
    button->addChild(plate, 1, CAPTION_TAG);
}

// Reads the first small button. If the toggle was never added, another item may stand there, and
// the cast turns that into null.
eng::MenuItemToggle* StartNewMenuLayer::getMusicToggle() const {
    if (!optionButtons || optionButtons->count() == 0) return nullptr;
    return dynamic_cast<eng::MenuItemToggle*>(optionButtons->objectAtIndex(0));
}

void StartNewMenuLayer::setUpSound() {
    const bool on = UserData::sharedUserData()->getAttrValue(STOP_MUSIC) == 0;
    AudioHelper::setPlayMusicEnabled(on);
    AudioHelper::setPlayEffectEnabled(on);
    AudioHelper::applyPlayerVolumes();
    if (on) {
        // Three cases start or resume the menu music: another track is current, the start-game
        // flag is set (it is cleared here), or the menu track is current but silent. If it is
        // already playing it is left alone, so coming back to the menu does not restart it.
        if (AudioHelper::getCurrentBgMusicType() != BG_MUSIC_MENU) {
            AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
        } else if (AudioHelper::getIsStartGame()) {
            AudioHelper::setIsStartGame(false);
            AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
        } else if (!AudioHelper::isPlayingBgMusic()) {
            AudioHelper::resumeBgMusic();
        }
    } else {
        AudioHelper::stopBgMusic(false);
        AudioHelper::stopAllEffects();
    }
    // The switch shows whether music is really playing, not the stored wish.
    if (eng::MenuItemToggle* toggle = getMusicToggle()) toggle->setSelectedIndex(AudioHelper::isPlayingBgMusic() ? 1 : 0);
}

void StartNewMenuLayer::optionsBtnOnClick(eng::Ref*) {
    if (!optionsReady) return;
    optionsReady = false;
    // The timer runs on a node of its own, because runToJieCao stops the actions of this layer on
    // a touch. On the layer the timer would be lost and optionsReady would stay false, leaving the
    // gear dead. The node removes itself at the end.
    eng::Node* guard = eng::Node::create();
    addChild(guard);
    guard->runAction(eng::Sequence::create(eng::DelayTime::create(OPTIONS_GUARD),
                                           eng::CallFunc::create(this, callfunc_selector(StartNewMenuLayer::optionsReadyAgain)),
                                           eng::RemoveSelf::create(), nullptr));
    const std::size_t n = optionButtons->count();
    if (optionsClosed) {
        if (gearSprite) gearSprite->runAction(eng::RotateTo::create(0.25f, 180));
        for (std::size_t i = 0; i < n; ++i) {
            auto* item = static_cast<eng::Node*>(optionButtons->objectAtIndex(i));
            // The waits are 0.07, 0.14, 0.21 and 0.28 s, so with four buttons the last has grown
            // by 0.38 s.
            item->runAction(eng::Sequence::create(eng::DelayTime::create(OPTION_STEP_DELAY * (i + 1)),
                                                  eng::ScaleTo::create(0.1f, 1), nullptr));
        }
        optionsClosed = false;
        if (optionsMenu) optionsMenu->setEnabled(true);
    } else {
        foldOptions();
    }
}

// Also called when a page opens, so it does nothing if the buttons are already in. It leaves
// optionsReady to the gear's own handler.
void StartNewMenuLayer::foldOptions() {
    if (optionsClosed) return;
    if (gearSprite) gearSprite->runAction(eng::RotateTo::create(0.25f, 0));
    const std::size_t n = optionButtons->count();
    for (std::size_t i = 0; i < n; ++i) {
        // The last to come out goes in first.
        auto* item = static_cast<eng::Node*>(optionButtons->objectAtIndex(n - 1 - i));
        // With four buttons the last one starts at once and the first after 0.21 s, so all are in
        // by 0.31 s.
        item->runAction(eng::Sequence::create(eng::DelayTime::create(OPTION_STEP_DELAY * i),
                                              eng::ScaleTo::create(0.1f, 0), nullptr));
    }
    optionsClosed = true;
    // Taps are cut off right away, while the buttons are still shrinking.
    if (optionsMenu) optionsMenu->setEnabled(false);
}

void StartNewMenuLayer::optionsReadyAgain() { optionsReady = true; }

void StartNewMenuLayer::btn3OnClick(eng::Ref*) {
    eng::MenuItemToggle* toggle = getMusicToggle();
    if (!toggle) return;
    // The toggle has already moved on when this runs, so the index is the new state, not the one
    // before the tap.
    const bool on = toggle->getSelectedIndex() == 1;
    UserData* user = UserData::sharedUserData();
    if (!on) {
        sendBiData(BiTexts::doMusic());
        user->setAttrValue(STOP_MUSIC, 1);
    } else {
        user->setAttrValue(STOP_MUSIC, 0);
    }
    AudioHelper::setPlayMusicEnabled(on);
    AudioHelper::setPlayEffectEnabled(on);
    AudioHelper::applyPlayerVolumes();
    if (!on) {
        AudioHelper::pauseBgMusic();
        AudioHelper::pauseAllEffects();
    } else if (AudioHelper::getCurrentBgMusicType() == BG_MUSIC_MENU && !AudioHelper::getIsStartGame()) {
        AudioHelper::resumeBgMusic();
    } else {
        AudioHelper::setIsStartGame(false);
        AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
    }
}

// The settings panel opens over the menu; the small buttons fold away behind it.
void StartNewMenuLayer::addSettingsPanel(eng::Ref*) {
    SettingsDialog* panel = SettingsDialog::create();
    if (!panel) return;
    panel->initialize(nullptr);
    addChild(panel, PAGE_Z);
    foldOptions();
}

// A page opens over the menu; the small buttons fold away behind it.
void StartNewMenuLayer::addAboutUsLayer(eng::Ref*) {
    sendBiData(BiTexts::doTeam());
    if (UsItroduce* about = UsItroduce::create()) {
        about->setSelfParent(this);
        addChild(about, PAGE_Z);
    }
    foldOptions();
}

void StartNewMenuLayer::btn2OnClick(eng::Ref*) {
    setSomethingVisible(false);
    if (ResetDataLayer* reset = ResetDataLayer::create()) addChild(reset, PAGE_Z);
    foldOptions();
}

// Covers the large buttons, the logo and both parts of the gear. The small buttons are not in the
// list because foldOptions puts them away.
void StartNewMenuLayer::setSomethingVisible(bool visible) {
    for (eng::Node* node : {static_cast<eng::Node*>(startButton), static_cast<eng::Node*>(vsButton),
                            static_cast<eng::Node*>(logo), static_cast<eng::Node*>(gearSprite),
                            static_cast<eng::Node*>(optionsButton)}) {
        if (node) node->setVisible(visible);
    }
}

// ---- start and versus ---------------------------------------------------------

void StartNewMenuLayer::startBtnOnClick(eng::Ref*) {
    sendBiData(BiTexts::doPlay());
    Navigation::toIntro();
}

// This just opens the matching; the round starts from startBattle when EVENT_BATTLE_MATCHED
// arrives.
void StartNewMenuLayer::vsBtnOnClick(eng::Ref*) {
    sendBiData(BiTexts::doDuizhan());
    battleClientStartGameCenterActivity();
}

void StartNewMenuLayer::startBattle() {
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                    eng::CallFunc::create(this, callfunc_selector(StartNewMenuLayer::startBattleAfter)),
                                    nullptr));
}

// Builds the battle round and leaves the menu. The items of the level's theme are merged before
// the round is built, and the new NormalFind is handed on with the navigation call; this layer
// keeps no pointer to it and does not free it.
void StartNewMenuLayer::startBattleAfter() {
    GuanKa* level = GuanKa::getpk();
    if (!level) {
        eng::log("start menu: a match is ready but the battle level is missing; the menu stays");
        return;
    }
    Item::merge_Item(level->theme);
    Navigation::startBattle(level->id, new NormalFind(level, eng::Director::getInstance()->getWinSize().width));
}

void StartNewMenuLayer::keyBackClicked() { showExitDialog(); }

void StartNewMenuLayer::keyMenuClicked() { eng::log("start menu: menu key"); }

// ---- the jiecao -----------------------------------------------------------------

void StartNewMenuLayer::jieCaoBtnOnClick(eng::Ref*) {
    // She runs to the middle at each tap, while the animation, sound and report below belong to
    // the first tap alone.
    runToJieCao(winSize.width * 0.5f);
    if (!jiecaoUntouched) return;
    jiecaoUntouched = false;
    if (eng::Node* frames = SceneFileFactory::sharedSceneFileFactory()->createEffect(
            std::string(SCENES) + "jiecaoFrames.sbi")) {
        // The still picture goes when its animation could be created; otherwise it stays. The
        // button above the same spot remains, so later taps still call her.
        if (jiecaoSprite) jiecaoSprite->removeFromParentAndCleanup(true);
        jiecaoSprite = nullptr;
        frames->setPosition(-1, -1);
        jiecaoHolder->addChild(frames);
    }
    AudioHelper::playEffect(SoundEffects::START_JIECAO, false);
    sendBiData(BiTexts::doJiecao());
}

// A touch anywhere that reaches the layer sends her to its x.
bool StartNewMenuLayer::touchBegan(eng::Touch* touch) {
    runToJieCao(touch->getLocation().x);
    return true;
}

void StartNewMenuLayer::onEnter() {
    keyFocus.enter();  // before the children: a page opened over the menu answers first
    eng::Layer::onEnter();
}

void StartNewMenuLayer::onExit() {
    keyFocus.leave();
    setTouchEnabled(false);
    if (jiecaoHolder) jiecaoHolder->removeAllChildren();
    if (characterLayer) characterLayer->removeAllChildren();
    // The nodes behind these pointers have just been removed. A null character also makes
    // runToJieCao return at once.
    character = nullptr;
    characterEffect = nullptr;
    jiecaoSprite = nullptr;
    removeAllChildren();
    // Comes after the children are gone, since textures still held by sprites would not count as
    // unused.
    eng::TextureCache::getInstance().removeUnusedTextures();
    subscription.cancel();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    frames.removeSpriteFramesFromFile("jiejieAction.plist");
    frames.removeSpriteFramesFromFile("sbResources/jiejiedonghua/kaishijiejiedonghua.plist");
    eng::Layer::onExit();
}

// ---- the girl ---------------------------------------------------------------------

void StartNewMenuLayer::playFrames(const char* pattern, int first, int last) {
    std::vector<eng::SpriteFrame*> frames;
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    char name[32];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        if (eng::SpriteFrame* frame = cache.spriteFrameByName(name)) frames.push_back(frame);
    }
    character->stopActionByTag(WALK_ANIMATION_TAG);
    if (frames.empty()) return;
    eng::Action* loop = eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FRAME_TIME)));
    loop->setTag(WALK_ANIMATION_TAG);
    character->runAction(loop);
}

// Replaces any move under way and calls `next` on arrival. A replaced move never reports, so two
// steps of the chain cannot run side by side. Her frame loop has another tag and goes on; callers
// set it separately with playFrames.
void StartNewMenuLayer::walkTo(float x, float duration, eng::SEL_CallFunc next) {
    character->stopActionByTag(CHARACTER_ACTION_TAG);
    eng::Action* move = eng::Sequence::create(eng::MoveTo::create(duration, eng::Vec2(x, 0)),
                                              eng::CallFunc::create(this, next), nullptr);
    move->setTag(CHARACTER_ACTION_TAG);
    character->runAction(move);
}

// Hides her and plays a ready-made animation in her place, with `next` called when it ends.
// `position` is in the coordinates of `parent`, which is the ground rather than characterLayer for
// the clump scene. The effect is remembered in characterEffect so that endStandIn can remove it
// and runToJieCao can tell that she is hidden.
void StartNewMenuLayer::standInWith(const char* file, eng::Node* parent, const eng::Vec2& position,
                                    eng::SEL_CallFunc next) {
    eng::Node* effect =
        SceneFileFactory::sharedSceneFileFactory()->createEffect(std::string(SCENES) + file, this, next);
    character->stopAllActions();
    character->setVisible(false);
    walking = false;
    if (!effect) return;
    effect->setPosition(position);
    parent->addChild(effect);
    characterEffect = effect;
}

// The animation that stood in has run: she shows again where it stood.
void StartNewMenuLayer::endStandIn() {
    if (characterEffect) {
        characterEffect->removeFromParentAndCleanup(true);
        characterEffect = nullptr;
    }
    character->setVisible(true);
    walking = true;
}

// Puts her at the left edge and starts the endless round: walk, first look, walk, second look,
// walk to the clump, the clump scene, off to the right, and back through againRun to the first
// look. The first stretch covers 115 points in 1.8 s.
void StartNewMenuLayer::initJieJie() {
    character = eng::Sprite::createWithSpriteFrameName("zoupao1.png");
    if (!character) character = eng::Sprite::create();
    character->setAnchorPoint(eng::Vec2(0.5f, 0));
    character->setPosition(0, 0);
    characterLayer->addChild(character);
    walking = true;
    playFrames("zoupao%d.png", 1, 20);
    walkTo(115, 1.8f, callfunc_selector(StartNewMenuLayer::firstLook));
}

void StartNewMenuLayer::firstLook() {
    standInWith("jiejie_kan_01.sbi", characterLayer, character->getPosition(),
                callfunc_selector(StartNewMenuLayer::continueFirstGo));
}

void StartNewMenuLayer::continueFirstGo() {
    endStandIn();
    playFrames("zoupao%d.png", 1, 20);
    walkTo(170, 1.2f, callfunc_selector(StartNewMenuLayer::secondLook));
}

void StartNewMenuLayer::secondLook() {
    standInWith("jiejie_kan_02.sbi", characterLayer, character->getPosition(),
                callfunc_selector(StartNewMenuLayer::continueSecondGo));
}

void StartNewMenuLayer::continueSecondGo() {
    endStandIn();
    playFrames("zoupao%d.png", 1, 20);
    // The spot before the clump, 585 in an 800 wide window. afterJump computes the same value, and
    // the two must agree for the clump scene to start in the same place.
    walkTo(winSize.width * 0.5f + 185, 6.5f, callfunc_selector(StartNewMenuLayer::caoCongAnimate));
}

void StartNewMenuLayer::caoCongAnimate() {
    // The animation takes the clump's place at its very position, so the real one is hidden
    // meanwhile.
    grassClump->setVisible(false);
    eng::Vec2 at = character->getPosition();
    // Moved on by 0.3 of the clump's width while out of sight; goafterCaoCong adds another 0.5.
    // With a clump 100 wide she goes in at 585 and comes out at 665.
    character->setPosition(at.x + grassClump->getContentSize().width * 0.3f, at.y);
    standInWith("jiejeizhao.sbi", ground, grassClump->getPosition(),
                callfunc_selector(StartNewMenuLayer::goafterCaoCong));
}

void StartNewMenuLayer::goafterCaoCong() {
    endStandIn();
    grassClump->setVisible(true);
    eng::Vec2 at = character->getPosition();
    character->setPosition(at.x + grassClump->getContentSize().width * 0.5f, at.y);
    playFrames("zoupao%d.png", 1, 20);
    // 50 points past the right edge, so she is off the picture before againRun sets her back to
    // the left.
    walkTo(winSize.width + 50, 2.0f, callfunc_selector(StartNewMenuLayer::againRun));
}

// Closes the circle: from here the chain runs through firstLook again, with 120 instead of the
// opening 115 as its first stop.
void StartNewMenuLayer::againRun() {
    character->setPosition(0, 0);
    playFrames("zoupao%d.png", 1, 20);
    walkTo(120, 1.8f, callfunc_selector(StartNewMenuLayer::firstLook));
}

// Breaks off whatever she is doing and runs her to x. An animation standing in for her is removed
// first and the clump shown again, since the interruption may have come during the clump scene,
// before goafterCaoCong could do it.
void StartNewMenuLayer::runToJieCao(float x) {
    if (!character) return;
    if (characterEffect) {
        endStandIn();
        grassClump->setVisible(true);
    }
    // Whatever she was about to do next is called off (the pending ends of
    // the stand-in animations run on this layer).
    stopAllActions();
    character->stopAllActions();
    const float from = character->getPositionX();
    // One set of frames faces left, the other right. A touch exactly where she stands counts as
    // right and gives a run of length 0.
    if (x < from) {
        playFrames("fanpao%d.png", 1, 18);
    } else {
        playFrames("zoupao%d.png", 21, 38);
    }
    // The distance is converted to an 800 wide screen, so crossing the same share of the window
    // takes equally long at any width. From 200 to 1000 in a 1600 wide window is 800 points, 400
    // after conversion, and takes 400 / 120 = 3.3 s.
    walkTo(x, (800 / windowWidth) * std::fabs(from - x) / RUN_SPEED,
           callfunc_selector(StartNewMenuLayer::arriveAndJump));
}

void StartNewMenuLayer::arriveAndJump() {
    standInWith("jiejei_tanqi.sbi", characterLayer, character->getPosition(),
                callfunc_selector(StartNewMenuLayer::afterJump));
}

// Leads her back into the round from wherever the touch sent her. Short of the clump she walks to
// it and plays that scene; at or past it she goes straight off to the right. In an 800 wide
// window, 295 is 290 points short of 585 and takes 5 s, while from 618 the 232 points to 850 take
// 4 s.
void StartNewMenuLayer::afterJump() {
    endStandIn();
    playFrames("zoupao%d.png", 1, 20);
    const float from = character->getPositionX();
    const float clump = winSize.width * 0.5f + 185;
    if (from < clump) {
        walkTo(clump, (800 / windowWidth) * (clump - from) / WALK_SPEED,
               callfunc_selector(StartNewMenuLayer::caoCongAnimate));
    } else {
        const float away = winSize.width + 50;
        walkTo(away, (800 / windowWidth) * std::fabs(away - from) / WALK_SPEED,
               callfunc_selector(StartNewMenuLayer::againRun));
    }
}
