#pragma once
// The numbers of the sound effects (the effect types the audio helper plays
// from "sound/effects/"): every screen plays them by these names.
// Types 4, 11 and 39 have no sound.

namespace SoundEffects {
enum : int {
    APPLE_START = 1,
    BUTTON_CLICK = 2,
    DIALOG_OPEN = 3,
    HINT_TEXTS = 5,       // the target hint's texts appear
    FIND_VERY_FAST = 6,
    FIND_RIGHT = 7,
    FIND_GODLIKE = 8,
    FIND_WRONG = 9,
    COUNTDOWN = 10,       // three, two, one
    GET_COIN = 12,
    GET_STAR_1 = 13,
    GET_STAR_2 = 14,
    GET_STAR_3 = 15,
    ITEM_ATOM = 16,
    ITEM_BOX = 17,
    ITEM_GOLD = 18,
    ITEM_FIRE = 19,
    ITEM_CUCUMBER = 20,
    ITEM_JIECAO = 21,
    ITEM_SUNFLOWER = 22,
    ITEM_FAKE_ERROR = 23,
    ITEM_LEI_FENG = 24,
    ITEM_SCREEN_CRACK = 25,
    ITEM_GLUE = 26,
    ITEM_CLOCK = 27,
    ITEM_CLOUDS = 28,
    ITEM_MAGIC = 29,
    LOCK_CLOSE = 30,
    LOCK_OPEN = 31,
    MAP_AWARD = 32,
    MAP_BOMB = 33,
    MAP_FIRST_OPEN = 34,
    MAP_SCRATCH = 35,
    MAP_OPEN_THEME_BOX = 36,
    MAP_OPEN_HIDDEN_BOX = 37,
    LOCK_OPEN_AGAIN = 38,
    MAP_NEW_LEVEL = 40,
    MAP_OPEN_HIDDEN = 41,
    MAP_ROLE_MOVE = 42,
    MAP_STAR = 43,
    MAP_SHAKE = 44,
    MAP_SMASH = 45,
    MAP_SMASH_SPRAY = 46,
    MENU_GIRL = 47,
    SKILL_BESOM = 48,
    SKILL_EYE = 49,
    ITEM_SHIT = 50,
    SKILL_TIME = 51,
    START_JIECAO = 52,
    TIME_WARNING = 53,
};
}  // namespace SoundEffects
