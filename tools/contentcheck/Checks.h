#pragma once
// The checks of the content validator. Each adds its findings to the data's
// problem list; checkAll runs them in a fixed order.

#include <array>
#include <map>
#include <set>
#include <string>

#include "ContentData.h"

// Byte-level rules of every table and key-value file (no BOM, no CR, exact
// "key = value" lines, unique ids, required headers).
void checkTextFiles(ContentData& data);
// Levels along the main path, their modes, boards, conditions and rewards.
void checkLevels(ContentData& data);
// The theme panels.
void checkThemes(ContentData& data);
// The sign board of each panel that carries stations: x, y, width, height.
const std::map<std::string, std::array<int, 4>>& themeSignBoards();
// The stations of each panel stand clear of each other, of the hidden
// levels' doors and of the sign board (needs the map pictures).
void checkStationLayout(ContentData& data);
// The picture catalogue, its pools, ranks and picture sizes.
void checkItems(ContentData& data);
// The asked categories: names never groups, one name one set of groups.
void checkCategories(ContentData& data);
// Pictures a player cannot tell apart never answer to different names on
// one board (needs the item pictures).
void checkLookAlikes(ContentData& data);
// Guide talks on the map.
void checkGuideWords(ContentData& data);
// Files the code names: pictures, sheets and their frames, scene files and
// their lengths, sounds, fonts and text keys.
void checkAssets(ContentData& data);

// Every text of every language measured against the box it is drawn in.
void checkTextFit(ContentData& data);
// The English file holds every Chinese key, name and word of the tables.
void checkTranslations(ContentData& data);

void checkAll(ContentData& data);

// Reward words a level or a reward game can hand out (gift keys, randgift
// types except "empty", the chest's "key" and the mini-games' gold/key/life).
std::set<std::string> rewardWords(ContentData& data);
