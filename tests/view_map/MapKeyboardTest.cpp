// The map on the keyboard: Enter opens the player's station, the entry
// dialog is worked with Tab and Enter, and Escape closes the dialog (as its
// close button) before it takes the player back to the start menu.

#include "MapTestEnv.h"

#include "View/Dialog/TaskMissionDialog.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Scene/LoadingScene.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "engine/core/Director.h"

namespace {

using maptest::MapTest;

class MapKeyboardTest : public MapTest {
protected:
    // Searches depth first, since the dialog need not be a direct child of the map. Each child is
    // tested before its own subtree, and null means that no dialog is open anywhere below.
    TaskMissionDialog* entryDialog(eng::Node* map) {
        for (eng::Node* child : map->getChildren()) {
            if (auto* dialog = dynamic_cast<TaskMissionDialog*>(child)) return dialog;
            if (TaskMissionDialog* inside = entryDialog(child)) return inside;
        }
        return nullptr;
    }
    // The frame after the key lets its effect happen before the test looks at the result.
    void press(eng::NavigationKey key) {
        backend->navigationKey(key);
        backend->step(1);
    }
};

TEST_F(MapKeyboardTest, EscapeClosesTheEntryDialogFirstAndThenLeavesTheMap) {
    MapBackGroundScene* map = openMap();
    press(eng::NavigationKey::Enter);
    backend->runFor(1.5);
    TaskMissionDialog* dialog = entryDialog(map);
    ASSERT_NE(dialog, nullptr) << "Enter opens the station the player stands at";
    // No advanceTo comes before, so this is the station of a player who has just begun.
    EXPECT_EQ(Config::selectedGuankaId, "101");

    backend->keyBack();
    backend->runFor(1);
    EXPECT_EQ(entryDialog(map), nullptr) << "closed as its close button does";
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), map) << "and the player is still on the map";

    // The same key as before; only the missing dialog makes it leave the map this time.
    backend->keyBack();
    backend->runFor(2);
    EXPECT_NE(dynamic_cast<StartMenuScene*>(eng::Director::getInstance()->getRunningScene()), nullptr)
        << "with nothing open Escape is the back key";
}

TEST_F(MapKeyboardTest, TabReachesTheEntryDialogsButtonsAndEnterStartsTheRound) {
    MapBackGroundScene* map = openMap();
    press(eng::NavigationKey::Enter);
    backend->runFor(1.5);
    TaskMissionDialog* dialog = entryDialog(map);
    ASSERT_NE(dialog, nullptr);
    eng::MenuItem* ok = dialog->getComponent()->getOkButton();
    const std::vector<eng::MenuItem*> reachable = dialog->getKeyFocus().reachableItems();
    EXPECT_EQ(reachable.size(), 3u) << "close, info and OK; nothing of the map under it";
    // Four tries are one more than the three reachable items, so a full round is covered wherever
    // the focus starts. No Tab is sent if OK already has the focus, and the ASSERT below catches a
    // round that never reached it.
    for (int i = 0; i < 4 && dialog->getKeyFocus().focusedItem() != ok; ++i) press(eng::NavigationKey::Tab);
    ASSERT_EQ(dialog->getKeyFocus().focusedItem(), ok);
    press(eng::NavigationKey::Enter);
    backend->step(2);
    EXPECT_NE(dynamic_cast<LoadingScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace
