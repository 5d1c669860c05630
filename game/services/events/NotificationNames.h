/*
 * Holds the notification texts as shared constants, so that whoever posts one and whoever observes
 * it use the same string; the host entries post NOTIFY_GIVEREWARD and NOTIFY_PLAYOVER from here.
 */
#pragma once
// Names posted through the engine's notification centre.

inline constexpr const char* NOTIFY_HIDE_MAP_BIG_MISSION = "HIDE_MAP_BIG_MISSION";
inline constexpr const char* NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL = "SHOW_READY_TO_FIND_PANEL_NORMAL";
inline constexpr const char* NOTIFY_SHOW_LIFEUPING_DIALOG = "SHOW_LIFEUPING_DIALOG";
inline constexpr const char* NOTIFY_SHOW_HIDDEN_EFFECT = "SHOW_HIDDEN_EFFECT";
inline constexpr const char* NOTIFY_SHOW_AWARD_LEVEL = "SHOW_AWARD_LEVEL";
inline constexpr const char* NOTIFY_AWARD_LEVEL_UNLOCK = "AwardLevelUnlock";
// The text does not simply follow the constant's name, so a search for a literal must use the
// value itself.
inline constexpr const char* NOTIFY_AWARD_LEVEL_UNLOCK_BY_QUICK = "AwardLevelUnlockCallBackByQuick";
inline constexpr const char* NOTIFY_HIDE_SPECIAL_SCROLL_VIEW = "HIDE_SPECIAL_SCROLL_VIEW";
inline constexpr const char* NOTIFY_SET_SCROLL_VIEW_DISPLAY = "SET_SCROLL_VIEW_DISPLAY";
inline constexpr const char* NOTIFY_JIHUODAOJU = "JIHUODAOJU";
inline constexpr const char* NOTIFY_PLAYOVER = "PLAYOVER";
inline constexpr const char* NOTIFY_GIVEREWARD = "GIVEREWARD";
