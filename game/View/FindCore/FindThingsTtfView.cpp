/*
 * Draws what the player has to find, either as a name with a count or as a sum of two numbers.
 * Both views take the model's state on update and rebuild their labels in a private refresh. They
 * share the Lei Feng helpers: an effect is queued when it starts, and its end callback drops the
 * oldest one. The slot view holds its labels back until the effect ends, while the equation view
 * changes them at once and lets the effect play on top.
 */
#include "View/FindCore/FindThingsTtfView.h"

#include "View/FindCore/RoundEffectFile.h"
#include "app/AudioHelper.h"
#include "services/texts/LangFactory.h"
#include "data/T_String.h"
#include "engine/widgets/LabelTTF.h"
#include "round/NormalFind.h"
#include "app/SoundEffects.h"

namespace {
const eng::Color3B SLOT_TEXT_COLOUR(102, 0, 0);
const char* const LEIFENG_EFFECT = "Scenebook/Effect/leifeng/leifeng.sbi";

eng::Node* playLeiFeng(eng::Node* owner, eng::SEL_CallFunc over) {
    AudioHelper::playEffect(SoundEffects::ITEM_LEI_FENG, false);
    eng::Node* effect = createRoundEffect(LEIFENG_EFFECT, owner, over);
    if (effect) {
        effect->setPosition(90, -18);
        owner->addChild(effect, 100);
    }
    return effect;
}

// The end callback does not say which effect ended. The effects in a list come from the same file,
// so the one started first is taken to be the one that ended. The pointer leaves the list before
// the node leaves its parent, which may free it.
void removeOldest(std::vector<eng::Node*>& effects) {
    if (effects.empty()) return;
    eng::Node* oldest = effects.front();
    effects.erase(effects.begin());
    oldest->removeAllChildren();
    oldest->removeFromParent();
}
}  // namespace

// ---- one slot -----------------------------------------------------------------

namespace {
constexpr float COUNT_GAP = 5;    // between a name and its count
constexpr float COLUMN_GAP = 10;  // kept clear before the next column
}

FindThingsTtfView* FindThingsTtfView::create() {
    return eng::createChecked<FindThingsTtfView>();
}

bool FindThingsTtfView::init() {
    if (!eng::Node::init()) return false;
    nameLabel = eng::LabelTTF::create("", "fonts/cartoon.ttf", 24);
    countLabel = eng::LabelTTF::create("", "fonts/kivu_number.ttf", 13);
    for (eng::LabelTTF* label : {nameLabel, countLabel}) {
        if (!label) continue;
        // Dark on the light bar, like the condition texts.
        label->setColor(SLOT_TEXT_COLOUR);
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        addChild(label);
    }
    return true;
}

// The new slot is stored at once, so getSlot() already returns it while the labels still show the
// old one during the effect.
void FindThingsTtfView::update(const FindingOne& newSlot, bool leiFeng) {
    slot = newSlot;
    if (leiFeng) {
        eng::Node* effect = playLeiFeng(this, callfunc_selector(FindThingsTtfView::leiFengOver));
        if (effect) leiFengEffects.push_back(effect);
        return;
    }
    refresh();
}

void FindThingsTtfView::leiFengOver() {
    removeOldest(leiFengEffects);
    refresh();
}

void FindThingsTtfView::refresh() {
    if (!nameLabel || !countLabel) return;
    nameLabel->setString(LangFactory::sharedLangFactory()->name(slot.caty, slot.num));
    countLabel->setString("X" + T_String::itoa(slot.num));
    // Measured after both strings are set, and without the scale. For a column of 160, a name of
    // 180 and a count of 15 the whole is 200 against a room of 150, so the scale is 0.75; the
    // count then starts at (180 + 5) * 0.75 = 138.75 and ends at 150.
    const float whole = nameLabel->getContentSize().width + COUNT_GAP + countLabel->getContentSize().width;
    const float room = columnWidth - COLUMN_GAP;
    const float scale = columnWidth > 0 && whole > room ? room / whole : 1.0f;
    nameLabel->setScale(scale);
    countLabel->setScale(scale);
    countLabel->setPosition((nameLabel->getContentSize().width + COUNT_GAP) * scale, 0);
    countLabel->setVisible(slot.num >= 1);
}

void FindThingsTtfView::setColumnWidth(float width) {
    columnWidth = width;
    refresh();
}

// ---- number-round equation ------------------------------------------------------

FindTfNumView* FindTfNumView::create(NormalFind* round) {
    return eng::createChecked<FindTfNumView>(round);
}

bool FindTfNumView::init() {
    if (!eng::Node::init()) return false;
    for (eng::LabelTTF*& label : labels) {
        label = eng::LabelTTF::create("", "fonts/cartoon.ttf", 30);
        if (!label) continue;
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setColor(eng::Color3B::BLACK);
        addChild(label);
    }
    refresh();
    return true;
}

std::vector<std::string> FindTfNumView::getTexts() const {
    std::vector<std::string> texts;
    for (eng::LabelTTF* label : labels) texts.push_back(label ? label->getString() : "");
    return texts;
}

void FindTfNumView::refresh() {
    if (!round) return;
    const FindingOne* slots = round->finding;
    // In a number round caty is no category but tells whether the number is shown. With a sum of
    // 12, a shown 5 and a hidden 7 the labels read "12 = ", "5", "+" and a red "?".
    std::string texts[4] = {T_String::itoa(round->numberSum) + " = ", "", "+", ""};
    bool shown[4] = {true, slots[0].caty == NormalFind::FIND_NUMBER_VISIBILITY_SHOW, true,
                     slots[1].caty == NormalFind::FIND_NUMBER_VISIBILITY_SHOW};
    texts[1] = shown[1] ? T_String::itoa(slots[0].num) : "?";
    texts[3] = shown[3] ? T_String::itoa(slots[1].num) : "?";
    float x = 0;
    for (int i = 0; i < 4; ++i) {
        eng::LabelTTF* label = labels[i];
        if (!label) continue;
        label->setString(texts[i]);
        label->setColor(shown[i] ? eng::Color3B::BLACK : eng::Color3B(255, 0, 0));
        label->setPosition(x, 0);
        x += label->getContentSize().width + 10;
    }
}

void FindTfNumView::update(bool leiFeng, bool final) {
    if (leiFeng) {
        eng::Node* effect = playLeiFeng(this, callfunc_selector(FindTfNumView::leiFengOver));
        if (effect) leiFengEffects.push_back(effect);
    }
    refresh();
    // Hiding comes after the refresh and leaves the strings in place, so getTexts() still returns
    // the equation.
    if (final) {
        for (eng::LabelTTF* label : labels) {
            if (label) label->setVisible(false);
        }
    }
}

void FindTfNumView::leiFengOver() { removeOldest(leiFengEffects); }
