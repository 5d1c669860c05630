#pragma once
// The language the system asks for, from its preferred locales.

#include <string>

namespace eng {

// The first preferred locale as "language" or "language_COUNTRY" ("zh_CN",
// "en"); "" when the system names none.
std::string preferredLocale();

}  // namespace eng
