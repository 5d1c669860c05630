/*
 * Holds text that can be read as a number or a flag, parsed afresh at each call.
 */
#include "engine/base/StringObject.h"

#include <cstdlib>

namespace eng {

StringObject* StringObject::create(const std::string& text) {
    auto* s = new StringObject(text);
    s->autorelease();
    return s;
}

int StringObject::intValue() const { return std::atoi(text_.c_str()); }

double StringObject::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

bool StringObject::boolValue() const {
    if (text_ == "true" || text_ == "yes") return true;
    // Text without a leading number parses as 0 and is false.
    return doubleValue() != 0;
}

}  // namespace eng
