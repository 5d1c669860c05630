#pragma once
// What the four reward games share: the title plate with its text, the
// instruction line, the close button, the pointing hand, the notice that
// hides the map's stations while a game is open, drawing the prize and
// handing it to the reward dialog, locking the reward level and telling the
// map that the game was left (event 26).

#include <string>
#include <vector>

#include "data/GuanKa.h"
#include "engine/base/Ref.h"
#include "engine/core/Geometry.h"

namespace eng {
class LabelTTF;
class Menu;
class Node;
class Sprite;
class Touch;
}  // namespace eng

namespace reward_game {

// Tags every game uses for the same things.
constexpr int HAND_TAG = 888;
constexpr int INSTRUCTION_TAG = 10010;
// The reward dialog goes above the game (which the map adds at 200).
constexpr int REWARD_DIALOG_Z = 300;

// The plate at the top centre with the title text on it.
eng::Sprite* addTitle(eng::Node* layer, const std::string& titleKey, int z = 0);
// The instruction line at the bottom centre.
eng::LabelTTF* addInstruction(eng::Node* layer, const std::string& key, int z, int tag = -1);
// The animated close button alone in a menu at (0, 0), top right. The menu
// does not register for touches itself: the game hands it the touches it
// should see, so a tap is never seen twice.
eng::Menu* addCloseMenu(eng::Node* layer, eng::Ref* target, eng::SEL_MenuHandler selector);
// Hands the touches of a game layer to its close menu: a touch the menu
// claims on its start follows it until it ends (a cancel ends it too, so
// the button acts).
class CloseMenuTouch {
public:
    void setMenu(eng::Menu* menu) { closeMenu = menu; }
    eng::Menu* menu() const { return closeMenu; }
    bool began(eng::Touch* touch);
    void moved(eng::Touch* touch);
    void ended(eng::Touch* touch);
    bool claimed() const { return closeClaimed; }
    // Forgets the menu (it is going away with the layer's children).
    void drop();

private:
    eng::Menu* closeMenu = nullptr;  // a child of the layer
    bool closeClaimed = false;
};

// The pointing hand picture (tag HAND_TAG once added).
eng::Sprite* handPicture();

// "HIDE_MAP_BIG_MISSION" with "true" (a game opens) or "false" (it goes).
void postHideMapBigMission(bool hide);

// The reward level the player is dealing with (Config::selectedGuankaId),
// null when there is none.
GuanKa* selectedLevel();
// Draws the prize of the selected level; grants it unless noGrant.
std::vector<Gift> drawPrize(bool noGrant);
// "3个钥匙": the count, the word for pieces, the item's name.
std::string prizeCaption(const Gift& prize);
// The caption as a label in the games' caption font, centred in `box`.
eng::LabelTTF* prizeCaptionLabel(const Gift& prize, float fontSize, const eng::Size& box, const eng::Color3B& colour);

// Opens the reward dialog for `prize` above the game, as a child of
// `parent`; its OK calls `selector` on `target`. Does nothing without a
// parent.
void openRewardDialog(eng::Node* parent, const Gift& prize, eng::Ref* target, eng::SEL_CallFunc selector);

// Locks the reward level again (played once per unlock); null is no level.
void lockLevel(GuanKa* level);
// Event 26: the map locks the station and walks on.
void announceGameLeft();

}  // namespace reward_game
