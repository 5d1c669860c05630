/*
 * Joins the first entry of SDL's preferred locale list into one string, country included only when
 * SDL gives one.
 */
#include "engine/backend/SystemLocale.h"

#include <SDL.h>

namespace eng {

std::string preferredLocale() {
    std::string locale;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            locale = locales[0].language;
            if (locales[0].country) locale += std::string("_") + locales[0].country;
        }
        // Freed only after its strings were copied into locale.
        SDL_free(locales);
    }
    return locale;
}

}  // namespace eng
