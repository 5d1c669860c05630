/*
 * Fills a table with one row per hidden level and animates the icons. initialize builds the title
 * and the table, which stays invisible until displayCell, one action later, makes the icons pop up
 * row by row. tableCellAtIndex chooses each row's picture and leaves a "true" or "false" text on
 * the cell, which displayCell reads to decide whether the icon goes on breathing. firstShow
 * separates the two phases: while it is set, new cells stay still and wait for the pop; afterwards
 * reachable ones breathe as soon as they are made.
 */
#include "View/Map/SpecialMissionScrollView.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/NotificationNames.h"
#include "data/GuanKa.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "player/UserData.h"

namespace {

constexpr float LIST_WIDTH = 130.0f;
// Added to one axis while it is taken from the other, so the icon squashes and stretches.
constexpr float BREATH = 0.02f;

// An unknown level counts as theme 0, which is beyond no player.
int themeNumberOf(const std::string& levelId) {
    GuanKa* level = GuanKa::getone(levelId);
    return level ? std::atoi(level->theme.c_str()) : 0;
}

// Null or an object of another type counts as false.
bool isTrue(const eng::Ref* object) {
    auto* text = dynamic_cast<const eng::StringObject*>(object);
    return text && text->getString() == "true";
}

}  // namespace

SpecialMissionScrollView* SpecialMissionScrollView::create() {
    return eng::createChecked<SpecialMissionScrollView>();
}

SpecialMissionScrollView::~SpecialMissionScrollView() {
    // The table's links back to this object are cut first, so it cannot call into a half-destroyed
    // list while the children are removed.
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
    removeAllChildrenWithCleanup(true);
}

bool SpecialMissionScrollView::init() { return eng::Layer::init(); }

void SpecialMissionScrollView::initialize() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Must be set before reloadData below, or the new icons would start breathing before their
    // pop.
    firstShow = true;
    titleSprite = eng::Sprite::create("blocks/specialTitle.png");
    if (!titleSprite) titleSprite = eng::Sprite::create();
    const float width = titleSprite->getContentSize().width * 1.15f;
    setContentSize(eng::Size(width, win.height));
    titleSprite->setPosition(width * 0.5f, win.height - 20);
    addChild(titleSprite);

    tableView = eng::TableView::create(this, eng::Size(LIST_WIDTH, win.height - 31));
    tableView->setDirection(eng::ScrollViewDirection::Vertical);
    tableView->setVerticalFillOrder(eng::TableViewFillOrder::TopDown);
    tableView->setPosition(5, 0);
    tableView->setDelegate(this);
    // Hidden until displayCell has shrunk the icons, which would otherwise flash up at full size
    // first.
    tableView->setVisible(false);
    addChild(tableView);
    tableView->reloadData();
    showEffect();
}

void SpecialMissionScrollView::showEffect() {
    // On the next frame, once the table has made the cells of its visible rows.
    // The title is this list's child, so the list outlives the action.
    titleSprite->runAction(eng::CallFunc::create([this] { displayCell(eng::StringObject::create("true")); }));
}

void SpecialMissionScrollView::displayCell(eng::Ref* flag) {
    if (isTrue(flag)) {
        for (unsigned i = 0; i < ROWS; ++i) {
            // A row without a cell is skipped here; when the table makes it later,
            // tableCellAtIndex starts its breathing.
            if (!cells[i]) continue;
            eng::Node* icon = cells[i]->getChildByTag(ICON_TAG);
            if (!icon) continue;
            icon->setScale(0);
            // The delay grows with the row: row 0 starts at once, row 5 after 0.5 seconds, ending
            // at 0.7.
            eng::FiniteTimeAction* pop = eng::Sequence::create(eng::DelayTime::create(ROW_DELAY * static_cast<float>(i)),
                                                               eng::ScaleTo::create(POP_SECONDS, 1.0f), nullptr);
            if (isTrue(cells[i]->getUserObject())) {
                icon->runAction(eng::Sequence::create(
                    pop, eng::CallFuncN::create([this](eng::Node* node) { runEasingScaleAction(node); }), nullptr));
            } else {
                icon->runAction(pop);
            }
        }
        tableView->setVisible(true);
    }
    // From here on tableCellAtIndex animates the icons of new and reused cells itself.
    firstShow = false;
}

void SpecialMissionScrollView::runEasingScaleAction(eng::Node* node) {
    if (!node) return;
    // Ends whatever still runs on the icon, so two scalings never compete.
    node->stopAllActions();
    // The middle of the swing is this list's own scale, not the icon's: at scale 1 the icon goes
    // to 1.02 by 0.98, then to 0.98 by 1.02.
    const float sx = getScaleX();
    const float sy = getScaleY();
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(BREATH_SECONDS, sx + BREATH, sy - BREATH),
                              eng::ScaleTo::create(BREATH_SECONDS, sx - BREATH, sy + BREATH), nullptr)));
}

// ---- the rows --------------------------------------------------------------------------

unsigned SpecialMissionScrollView::numberOfCellsInTableView(eng::TableView*) { return ROWS; }

eng::Size SpecialMissionScrollView::tableCellSizeForIndex(eng::TableView*, unsigned) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Rows grow with the window height: 120 by 99 at height 480, 240 by 198 at 960.
    return eng::Size(win.height * 120 / 480, win.height * 99 / 480);
}

eng::TableViewCell* SpecialMissionScrollView::tableCellAtIndex(eng::TableView* table, unsigned row) {
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = eng::TableViewCell::create();
    // A reused cell may still fill another row's slot.
    for (auto& slot : cells)
        if (slot == cell) slot = nullptr;
    if (row < ROWS) cells[row] = cell;

    const std::vector<std::string> hidden = GuanKa::get_hide();
    // A row beyond the hidden levels gets an empty id instead of reading past the end of the list.
    const std::string id = row < hidden.size() ? hidden[row] : std::string();
    GuanKa* level = GuanKa::getone(id);
    std::string prefix;
    bool reachable = true;
    // The theme is tested before the lock, so with the player in theme 5 a level of theme 7 is
    // veiled whether locked or not, while one of theme 5 goes on to the lock test.
    if (themeNumberOf(id) > themeNumberOf(UserData::sharedUserData()->getAtId())) {
        prefix = "blocks/special_h_";
        reachable = false;
    } else if (level && level->islocked()) {
        prefix = "blocks/special_c_";
    } else {
        prefix = "blocks/special_n_";
    }
    cell->setUserObject(eng::StringObject::create(reachable ? "true" : "false"));

    // A reused cell still carries the icon of its former row; without the removal both would lie
    // on top of each other under the same tag.
    if (cell->getChildByTag(ICON_TAG)) cell->removeChildByTag(ICON_TAG, true);
    eng::Sprite* icon = eng::Sprite::create(prefix + std::to_string(row) + ".png");
    if (!icon) icon = eng::Sprite::create();
    const eng::Size is = icon->getContentSize();
    icon->setPosition(is.width * 0.6f, is.height * 0.5f);
    cell->addChild(icon, 0, ICON_TAG);
    if (!firstShow && reachable) runEasingScaleAction(icon);

    if (cell->getChildByTag(LINE_TAG)) cell->removeChildByTag(LINE_TAG, true);
    eng::Sprite* line = eng::Sprite::create("blocks/line.png");
    if (line) {
        line->setPosition(is.width * 0.5f, -line->getContentSize().height * 0.5f);
        cell->addChild(line, 0, LINE_TAG);
    }
    return cell;
}

void SpecialMissionScrollView::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    // The notification carries the tapped cell itself, neither a row number nor a level id.
    eng::NotificationCenter::getInstance().postNotification(NOTIFY_AWARD_LEVEL_UNLOCK_BY_QUICK, cell);
    AudioHelper::playEffect(SoundEffects::BUTTON_CLICK, false);
}
