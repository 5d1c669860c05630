#pragma once
// The clock text of the round timer and the life countdown.

#include <string>

class TimeUtil {
public:
    // Minutes, ":" and seconds, each at least two digits: 65 -> "01:05",
    // 6000 -> "100:00".
    static std::string timeFormat(int seconds);
};
