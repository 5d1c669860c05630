/*
 * Stacks the title screen from a centred background, the flag effect on it and the menu layer that
 * does the actual work, and gives the pictures back when it goes.
 */
#include "View/Scene/StartMenuScene/StartMenuScene.h"

#include "View/Scene/StartMenuScene/StartNewMenuLayer.h"
#include "app/texts/SceneFileFactory.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

StartMenuScene* StartMenuScene::create() {
    return eng::createChecked<StartMenuScene>();
}

StartMenuScene::~StartMenuScene() {
    // The children must go before the caches are cleared: a texture still held by a sprite counts
    // as used and would survive removeUnusedTextures.
    removeAllChildren();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    frames.removeSpriteFramesFromFile("sbResources/jiejiedonghua/kaishijiejiedonghua.plist");
    frames.removeSpriteFramesFromFile("jiejieAction.plist");
    // The menu's pictures are big and the next screen needs none of them.
    eng::TextureCache::getInstance().removeUnusedTextures();
}

bool StartMenuScene::init() {
    if (!eng::Scene::init()) return false;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    if (eng::Sprite* bg = eng::Sprite::create("sbResources/StartInterface/beginScene/bg.png")) {
        bg->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        bg->setPosition(win.width / 2, win.height / 2);
        addChild(bg);
        // The flags are a child of the background, placed from its lower left corner, so they stay
        // fixed to the picture. Without the background they are left out, while the menu is added
        // in either case.
        if (eng::Node* flags =
                SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/StartMenuScene/kaishijiemianqizi.sbi")) {
            flags->setAnchorPoint(eng::Vec2(0, 0));
            bg->addChild(flags);
        }
    }
    if (StartNewMenuLayer* menu = StartNewMenuLayer::create()) addChild(menu);
    return true;
}
