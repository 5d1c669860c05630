/*
 * Gives the dialogs pictures, labels, texts and motions to build with. The picture and label
 * makers fall back to an empty object when creation fails, so callers such as
 * ConditionHintDialog::updateLeftTime set the result up without testing for null.
 */
#include "View/Dialog/DialogPictures.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "services/texts/LangFactory.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"

eng::Sprite* dialogPicture(const std::string& file) {
    if (eng::Sprite* sprite = eng::Sprite::create(file)) return sprite;
    return eng::Sprite::create();
}

eng::LabelTTF* dialogLabel(const std::string& text, float size, const eng::Color3B& colour) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "fonts/cartoon.ttf", size);
    if (!label) label = eng::LabelTTF::create();
    label->setColor(colour);
    return label;
}

// Buttons already showing are passed over, since the animated setVisible would restart them from
// scale 0. Children that are not ExtMenuItemImage stay as they are, and a null menu does nothing.
void popInHiddenButtons(eng::Node* menu) {
    if (!menu) return;
    for (eng::Node* child : menu->getChildren()) {
        auto* button = dynamic_cast<ExtMenuItemImage*>(child);
        if (button && !button->isVisible()) button->setVisible(true, true);
    }
}

std::string dialogText(const std::string& key) { return LangFactory::sharedLangFactory()->getTest(key); }

eng::ActionInterval* dialogEntrance(const eng::Vec2& via, const eng::Vec2& rest, eng::Ref* dialog,
                                    eng::SEL_CallFunc showButtons, eng::SEL_CallFunc then) {
    return eng::Sequence::create(eng::MoveTo::create(0.16f, via),
                                 showButtons ? eng::CallFunc::create(dialog, showButtons) : nullptr,
                                 eng::EaseElasticOut::create(eng::MoveTo::create(0.6f, rest)),
                                 then ? eng::CallFunc::create(dialog, then) : nullptr, nullptr);
}
