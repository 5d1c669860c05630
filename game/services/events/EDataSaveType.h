#pragma once
// Every event id the game sends through ComEventDispacher. Ids 7-10, 14, 42
// and 49-53 are unused; 2, 28, 35 and 40 have their names but nothing sends
// or listens for them.

#include <cstdint>

enum EDataSaveType : std::int32_t {
    EVENT_ROUND_SECOND = 0,            // one second of round time elapsed
    EVENT_TIME_ITEM_USED = 1,          // the time item was used
    EVENT_BACK_FROM_FRONT = 2,         // never sent
    EVENT_ROUND_PAUSE = 3,             // pause the round
    EVENT_ROUND_RESUME = 4,            // resume the round
    EVENT_ROUND_LOST = 5,              // time is up or a condition failed
    EVENT_SECURITY_MISS_CLOSED = 6,    // the security miss panel was closed
    EVENT_OPEN_LITTLE_MAP = 11,
    EVENT_LITTLE_MAP_READY_PANEL = 12, // level-entry panel from the little map
    EVENT_CLOSE_LITTLE_MAP = 13,
    EVENT_SHOW_DAOJU_INFO = 15,        // first station tap after a hidden level was passed
    EVENT_MOVE_TO_NEXT = 16,           // move the figure on to the next station
    EVENT_SHOW_PAUSE_DIALOG = 17,
    EVENT_BIG_MAP_SHOW_STAR = 18,
    EVENT_GOLD_CHANGED = 19,
    EVENT_KEY_CHANGED = 20,
    EVENT_LIFE_CHANGED = 21,
    EVENT_SHOP_GOLD_SHORT = 22,        // open the shop because gold is short
    EVENT_SHOP_ON_CLICK = 23,          // open the shop from the tool bar button
    EVENT_BESOM_USED = 24,             // clear bad effects
    EVENT_MAP_RETURN = 25,
    EVENT_REWARD_GAME_CLOSED = 26,
    EVENT_EYE_USED = 27,
    EVENT_ROUND_LOST_QUIET = 28,       // never sent
    EVENT_END_ROUND_FROM_PAUSE = 29,
    EVENT_GUIDE_PAGE_TURNED = 30,
    EVENT_FIRST_LEVEL_GUIDE_DONE = 31,
    EVENT_SHOW_STORY = 32,
    EVENT_LOOK_STORY_AGAIN = 33,
    EVENT_TRAFFIC_BOUGHT = 34,
    EVENT_UNSENT_35 = 35,              // never sent
    EVENT_ATOM_CHOSEN = 36,
    EVENT_LEIFENG_CHOSEN = 37,
    EVENT_GUIDE_RESUME_TIME = 38,
    EVENT_GUIDE_TOUCH_ONLY = 39,
    EVENT_UNSENT_40 = 40,              // never sent
    EVENT_BATTLE_MATCHED = 41,
    EVENT_ENEMY_FOUND = 43,
    EVENT_ENEMY_WRONG = 44,
    EVENT_BATTLE_LEFT_TIME = 45,
    EVENT_BATTLE_TIME_UP = 46,
    EVENT_SEND_ENEMY_GLUE = 47,
    EVENT_ENEMY_STOOL = 48,
    EVENT_PAY_SUCCESS = 54,
    EVENT_PAY_FAILED = 55,
};
