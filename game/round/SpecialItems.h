#pragma once
// Item ids of the catalogue that mean something in a round beyond their
// categories: what a find of them does, which guides and pictures they get.

#include <string>

namespace SpecialItems {
inline const std::string CLOCK = "1";        // 15 more seconds
inline const std::string GOLD = "2";         // 5 more gold
inline const std::string FIRE = "4";         // burns its neighbours
inline const std::string ATOM = "5";         // clears the screen but the targets
inline const std::string LEI_FENG = "6";     // completes a target
inline const std::string GLUE = "8";         // slows the board's drag
inline const std::string CLOUDS = "9";       // dark clouds over the board
inline const std::string SCREEN_CRACK = "12";
inline const std::string FAKE_ERROR = "13";
inline const std::string SUNFLOWER = "14";
inline const std::string CHEST = "15";       // holds one of the others, or a key
inline const std::string MAGIC = "16";       // turns a neighbour into a target
inline const std::string CUCUMBER = "18";
inline const std::string JIECAO = "19";

// Pictures that are drawn upright (never turned), and so must be square.
inline bool isNeverRotated(const std::string& id) { return id == "3" || id == "17" || id == CUCUMBER; }
// Every id above, for checks of the content.
inline const std::string ALL[] = {CLOCK, GOLD, FIRE, ATOM, LEI_FENG, GLUE, CLOUDS, SCREEN_CRACK,
                                  FAKE_ERROR, SUNFLOWER, CHEST, MAGIC, CUCUMBER, JIECAO};
}  // namespace SpecialItems
