/*
 * Splits a count of seconds by 60 and zero-pads both parts; minutes are not folded into hours.
 */
#include "app/texts/TimeUtil.h"

namespace {

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return value <= 9 ? "0" + text : text;
}

}  // namespace

std::string TimeUtil::timeFormat(int seconds) {
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}
