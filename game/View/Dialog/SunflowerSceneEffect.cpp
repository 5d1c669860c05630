/*
 * Plays the sunflower item as two effects with a wait for a tap between them. The end of the
 * growing effect brings up a full-screen button, a tap on it starts the closing effect, and the
 * end of that takes the dialog off the stage. Config::notShowTishi is set in init and cleared by
 * the destructor.
 */
#include "View/Dialog/SunflowerSceneEffect.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "engine/widgets/Menu.h"
#include "app/SoundEffects.h"

SunflowerSceneEffect* SunflowerSceneEffect::create() {
    return eng::createChecked<SunflowerSceneEffect>();
}

SunflowerSceneEffect::~SunflowerSceneEffect() { Config::notShowTishi = false; }

bool SunflowerSceneEffect::init() {
    Config::notShowTishi = true;
    if (!BaseModeDialog::init()) return false;
    AudioHelper::playEffect(SoundEffects::ITEM_SUNFLOWER, false);
    eng::Node* growing = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/Effect/Sunflower/mum.sbi", this, callfunc_selector(SunflowerSceneEffect::onSunflowerStartPlayOver));
    growing->setPositionX(0);
    addChild(growing, 1);
    return true;
}

void SunflowerSceneEffect::onSunflowerStartPlayOver() {
    // From now on a tap anywhere closes the flower.
    const std::string clear = "sbResources/Common/tou4ming2.png";
    menu.reset(eng::Menu::create());
    menu->setPosition(0, 0);
    if (ExtMenuItemImage* anywhere =
            ExtMenuItemImage::create(clear, clear, this, menu_selector(SunflowerSceneEffect::onClick), false)) {
        anywhere->setContentSize(winSize);
        anywhere->setPosition(winSize.width / 2, winSize.height / 2);
        menu->addChild(anywhere);
    }
    addChild(menu.get(), 2);
    touchTarget = menu.get();
}

void SunflowerSceneEffect::onClick(eng::Ref*) {
    // A second tap would start the closing effect again.
    if (closing) return;
    closing = true;
    // This call comes from the menu's own item. The reference held in menu keeps the menu alive
    // while the children are removed, and touchTarget goes on pointing to it.
    removeAllChildrenWithCleanup(true);
    if (menu) {
        menu->setVisible(false);
        addChild(menu.get(), 2);
    }
    eng::Node* closingFlower = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/Effect/Sunflower/mum2.sbi", this, callfunc_selector(SunflowerSceneEffect::onSunflowerEndPlayOver));
    closingFlower->setPositionX(0);
    addChild(closingFlower, 1);
}

void SunflowerSceneEffect::onSunflowerEndPlayOver() {
    // Leaving the parent may drop the last reference to this dialog, so it holds one itself until
    // release, after which no member may be touched.
    retain();
    removeAllChildrenWithCleanup(true);
    touchTarget = nullptr;
    removeFromParentAndCleanup(true);
    release();
}
