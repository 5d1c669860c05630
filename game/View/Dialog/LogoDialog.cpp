/*
 * Shows the logo as a chain of timed steps, each started by the callback that ends the one before.
 * init waits 0.5 seconds on white, showTeam takes 4 seconds for fading in, staying and fading out,
 * and showStart hands over to the start menu, about 4.5 seconds in all.
 */
#include "View/Dialog/LogoDialog.h"

#include "View/Dialog/DialogPictures.h"
#include "View/Navigation.h"
#include "engine/core/Actions.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

LogoDialog* LogoDialog::create() {
    return eng::createChecked<LogoDialog>();
}

eng::Scene* LogoDialog::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (LogoDialog* logo = LogoDialog::create()) scene->addChild(logo);
    return scene;
}

bool LogoDialog::init() {
    if (!BaseModeDialog::init()) return false;
    eng::LayerColor* white = eng::LayerColor::create(eng::Color4B(255, 255, 255, 255));
    white->setAnchorPoint(eng::Vec2(0, 0));
    white->setPosition(0, 0);
    addChild(white);  // over the shade: the logo stands on plain white
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                    eng::CallFuncN::create(this, callfuncN_selector(LogoDialog::showTeam)), nullptr));
    return true;
}

void LogoDialog::showTeam(eng::Node*) {
    eng::Sprite* picture = dialogPicture("logo/workroomLogo.png");
    picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    picture->setPosition(winSize.width / 2, winSize.height / 2);
    // The picture starts fully transparent so that it doesn't flash up before the fade-in begins.
    picture->setOpacity(0);
    addChild(picture, 1);
    logo = picture;
    picture->runAction(eng::Sequence::create(eng::FadeIn::create(1.0f), eng::DelayTime::create(2.0f),
                                             eng::FadeOut::create(1.0f),
                                             eng::CallFuncN::create(this, callfuncN_selector(LogoDialog::showStart)),
                                             nullptr));
}

void LogoDialog::showStart(eng::Node* node) {
    // The node is the picture that ran the fade. Removing it may destroy it, so logo is cleared
    // too and getLogo never returns a dead pointer.
    if (node) node->removeFromParentAndCleanup(true);
    logo = nullptr;
    Navigation::fadeToStartMenu();
}
