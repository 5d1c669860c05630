/*
 * Supplies lists of picture paths and loads nothing itself. One list is copied from a constant
 * table and the other is composed from numbered names; each call builds a new vector that belongs
 * to the caller.
 */
#include "View/Map/MapPictures.h"

#include <iterator>

namespace {

// The map's largest pictures: the theme panels, in theme order.
const char* const THEME_PICTURES[] = {
    "blocks/Bgs/theme1/01_03.png",   "blocks/Bgs/theme1/01_05.png",   "blocks/Bgs/theme2/2_02.png",
    "blocks/Bgs/theme2/2_03.png",    "blocks/Bgs/theme3/3_03.png",    "blocks/Bgs/theme3/3_04.png",
    "blocks/Bgs/theme4/4_02.png",    "blocks/Bgs/theme4/4_04.png",    "blocks/Bgs/theme5/5_03.png",
    "blocks/Bgs/theme5/5_05.png",    "blocks/Bgs/theme6/6_02.png",    "blocks/Bgs/theme7/7_02.png",
    "blocks/Bgs/theme7/7_04.png",    "blocks/Bgs/theme7/7_05.png",    "blocks/Bgs/theme8/8_02.png",
    "blocks/Bgs/theme8/8_04.png",    "blocks/Bgs/theme9/9_03.png",    "blocks/Bgs/theme9/9_05.png",
    "blocks/Bgs/theme10/10_05.png",  "blocks/Bgs/theme10/10_07.png",  "blocks/Bgs/theme11/11_02.png",
    "blocks/Bgs/theme11/11_04.png",  "blocks/Bgs/theme12/12_02.png",  "blocks/Bgs/theme12/12_04.png",
    "blocks/Bgs/theme13/13_03.png",  "blocks/Bgs/theme13/13_06.png",  "blocks/Bgs/theme14/14_03.png",
    "blocks/Bgs/theme14/14_06.png",  "blocks/Bgs/theme15/15_02.png",  "blocks/Bgs/theme16/16.png",
    "blocks/Bgs/theme17/17.png",     "blocks/Bgs/theme18/18_01.png",  "blocks/Bgs/theme18/18_04.png",
    "blocks/Bgs/theme18/18_06.png",  "blocks/Bgs/theme19/19_03.png",  "blocks/Bgs/theme19/19_06.png",
    "blocks/Bgs/theme20/1.png",      "blocks/Bgs/theme20/10.png",     "blocks/Bgs/theme20/20_02.png",
};

}  // namespace

namespace MapPictures {

// The table holds complete paths from "blocks/" on, unlike the picture table in ThemeMapView.cpp,
// which leaves out "blocks/Bgs/".
std::vector<std::string> themePanels() {
    // The length comes from the array itself, so a picture added to the table needs no count
    // changed.
    return std::vector<std::string>(std::begin(THEME_PICTURES), std::end(THEME_PICTURES));
}

std::vector<std::string> mountains() {
    std::vector<std::string> list;
    // The file numbers start at 1 and include 5: the list runs from back_mountain_1.png to
    // back_mountain_5.png.
    for (int i = 1; i <= 5; ++i) list.push_back("blocks/mountain/back_mountain_" + std::to_string(i) + ".png");
    return list;
}

}  // namespace MapPictures
