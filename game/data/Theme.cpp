/*
 * Loads the theme table on the first getlist call and hands out themes from one shared map, adding
 * up their widths in allwidth on the way. allwidth is therefore 0 until getlist or getone has run,
 * and purge resets it with the map so that a reload does not add the widths twice.
 */
#include "data/Theme.h"

#include "data/RowCells.h"

Theme::ThemeMap Theme::theme_list;
int Theme::allwidth = 0;

namespace {
bool themesLoaded = false;
}

// bgPoint takes only its x from the table, and inbigmap is true for the exact text "show" alone.
Theme::Theme(const T_Txt_DB::Row& row)
    : width(cellInt(row, "width")),
      height(cellInt(row, "height")),
      btnColor(cellText(row, "btnColor")),
      trafficColor(cellText(row, "trafficColor")),
      ticket(cellText(row, "ticket")),
      id(cellText(row, "id")),
      name(cellText(row, "name")),
      bgPoint(static_cast<float>(cellInt(row, "bgx")), 0.0f),
      reduce_number(cellText(row, "reduce_number")),
      mapPoint(static_cast<float>(cellInt(row, "mapx")), static_cast<float>(cellInt(row, "mapy"))),
      inbigmap(cellText(row, "inbigmap") == "show") {}

const Theme::ThemeMap& Theme::getlist() {
    if (!themesLoaded) {
        themesLoaded = true;
        T_Txt_DB table("theme");
        for (const auto& [key, row] : table.getdata()) {
            eng::RefPtr<Theme> theme(new Theme(row));
            theme->release();  // the list's reference is the only one
            allwidth += theme->width;
            theme_list.emplace(theme->id, theme);
        }
    }
    return theme_list;
}

Theme* Theme::getone(const std::string& id) {
    const ThemeMap& list = getlist();
    auto it = list.find(id);
    return it == list.end() ? nullptr : it->second.get();
}

void Theme::purge() {
    theme_list.clear();
    allwidth = 0;
    themesLoaded = false;
}
