/*
 * Loads the item table on first use and sorts its rows into pools by category, theme and role,
 * from which the other methods look up or draw items. The lookup and drawing methods trigger that
 * load themselves, while get_names fills its map from another table under its own flag. allItems
 * owns the objects and the pools share raw pointers to them. Theme items stay out of the category
 * pools until merge_Item adds them to "normal", and purge empties everything so that the next call
 * loads afresh.
 */
#include "data/Item.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "data/GuanKa.h"
#include "data/RowCells.h"
#include "data/T_String.h"
#include "player/UserData.h"

const std::string Item::CATY_NORMAL = "normal";
const std::string Item::CATY_HAO = "hao";
const std::string Item::CATY_HUAI = "huai";
const std::string Item::CATY_SPECIAL = "special";
const std::string Item::CATY_THEME = "theme";
const std::string Item::CATY_LINE = "line";

std::map<std::string, eng::RefPtr<Item>> Item::allItems;
std::map<std::string, Item::ItemList> Item::itemsInCaty;
std::map<std::string, Item::ItemList> Item::themeitems;
std::map<std::string, Item::ItemList> Item::thememust;
std::map<int, Item*> Item::numberItems;
Item::ItemList Item::anjianItems;
Item::ItemList Item::contrabandItems;
std::map<std::string, int> Item::names;

namespace {
bool itemsLoaded = false;
bool namesLoaded = false;

Item* pick(const Item::ItemList& list) {
    // irand(0) returns 0, so without this test an empty list would be read at index 0.
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(T_String::irand(static_cast<int>(list.size())))];
}

std::vector<std::string> listCell(const T_Txt_DB::Row& row, const std::string& column) {
    const std::string& text = cellText(row, column);
    return text.empty() ? std::vector<std::string>() : T_String::split(text, ',');
}
}  // namespace

std::set<std::string>& Item::mergedThemes() {
    static std::set<std::string> merged;
    return merged;
}

// A non-empty is_number cell marks a number picture, so "0" gives is_number true with number 0;
// is_contraband instead treats "0" like an empty cell.
Item::Item(const T_Txt_DB::Row& row)
    : id(cellText(row, "id")),
      caty(cellText(row, "caty")),
      width(cellInt(row, "width")),
      height(cellInt(row, "height")),
      targets(listCell(row, "targets")),
      theme_targets(listCell(row, "theme_targets")),
      is_number(!cellText(row, "is_number").empty()),
      number(cellInt(row, "is_number")),
      is_contraband(!cellText(row, "is_contraband").empty() && cellText(row, "is_contraband") != "0") {}

void Item::init_items__() {
    if (itemsLoaded) return;
    // Set before the work because merge_Item, called at the end, comes back through init_items__;
    // a flag set later would make it load again without end.
    itemsLoaded = true;
    T_Txt_DB table("item");
    for (const auto& [key, row] : table.getdata()) {
        eng::RefPtr<Item> owner(new Item(row));
        owner->release();  // allItems holds the only reference
        Item* item = owner.get();
        allItems[item->id] = owner;

        const std::string& themeId = cellText(row, "caty_value");
        // A row with a caty_value joins its theme's list instead of a category pool, whatever its
        // caty says.
        if (!themeId.empty())
            themeitems[themeId].push_back(item);
        else
            itemsInCaty[item->caty].push_back(item);
        if (!item->theme_targets.empty()) thememust[themeId].push_back(item);
        if (item->is_number) numberItems.emplace(item->number, item);
        if (cellText(row, "is_security") == "1") anjianItems.push_back(item);
        if (item->is_contraband) contrabandItems.push_back(item);
    }

    // The themes the player has already reached lend their pictures to the
    // ordinary pool.
    std::string atTheme;
    if (GuanKa* at = GuanKa::getone(UserData::sharedUserData()->getAtId())) atTheme = at->theme;
    // Theme ids compare by leading integer: at a level of theme "3", themes "1" to "3" are merged.
    // With no current level, reached is 0, and an id without a leading number also counts as 0 and
    // is merged.
    const int reached = std::atoi(atTheme.c_str());
    for (const auto& [themeId, list] : themeitems)
        if (std::atoi(themeId.c_str()) <= reached) merge_Item(themeId);
}

void Item::merge_Item(const std::string& theme) {
    init_items__();
    // Each theme joins once, however often the player steps into it.
    if (!mergedThemes().insert(theme).second) return;
    auto it = themeitems.find(theme);
    if (it == themeitems.end()) return;
    // The theme's own list keeps its items, so after the merge they can be drawn from either pool.
    ItemList& pool = itemsInCaty[CATY_NORMAL];
    pool.insert(pool.end(), it->second.begin(), it->second.end());
}

Item* Item::getone(const std::string& id) {
    init_items__();
    auto it = allItems.find(id);
    return it == allItems.end() ? nullptr : it->second.get();
}

Item* Item::getRandom(const std::string& caty) {
    init_items__();
    auto it = itemsInCaty.find(caty);
    return it == itemsInCaty.end() ? nullptr : pick(it->second);
}

const Item::ItemList& Item::get_Theme_Items(const std::string& theme) {
    init_items__();
    static const ItemList none;
    auto it = themeitems.find(theme);
    return it == themeitems.end() ? none : it->second;
}

Item* Item::get_Theme_Item(const std::string& theme) { return pick(get_Theme_Items(theme)); }

Item* Item::get_Theme_Must(const std::string& theme) {
    init_items__();
    auto it = thememust.find(theme);
    return it == thememust.end() ? nullptr : pick(it->second);
}

Item* Item::getRandomContraband() {
    init_items__();
    return pick(contrabandItems);
}

Item* Item::getRandomAnjian() {
    init_items__();
    return pick(anjianItems);
}

Item* Item::getnumber() {
    static const std::vector<std::string> numberIds = {"20", "21", "22", "23", "24", "25",
                                                       "26", "27", "28", "29", "30"};
    // irand(11) gives 0 to 10, so 0 picks "20" and 10 picks "30"; the result is null if the
    // catalogue lacks that id.
    return getone(numberIds[static_cast<std::size_t>(T_String::irand(11))]);
}

const std::map<std::string, int>& Item::get_names() {
    if (!namesLoaded) {
        namesLoaded = true;
        T_Txt_DB table("d");
        for (const auto& [key, row] : table.getdata()) {
            // Worked out wide: an id of the int minimum must not wrap.
            const long long id = cellInt(row, "id");
            // Ranks start at 0: id 1 gives 0 and id 5 gives 4. Rows arrive in text order of their
            // ids, so a name listed under both "2" and "10" ends with rank 1, from "2".
            const int rank = static_cast<int>(std::max<long long>(id - 1, INT_MIN));
            for (const std::string& name : T_String::split(cellText(row, "name"), ','))
                names[name] = rank;  // a later row overwrites an earlier one
        }
    }
    return names;
}

// The pools hold unowned pointers, so they are emptied before allItems releases the objects. A
// pointer kept from an earlier lookup must not be used afterwards unless its holder has its own
// reference.
void Item::purge() {
    itemsInCaty.clear();
    themeitems.clear();
    thememust.clear();
    numberItems.clear();
    anjianItems.clear();
    contrabandItems.clear();
    names.clear();
    namesLoaded = false;
    mergedThemes().clear();
    allItems.clear();
    itemsLoaded = false;
}

bool Item::isSpecial() const { return caty == CATY_HAO || caty == CATY_HUAI || caty == CATY_SPECIAL; }

bool Item::is_it(const std::string& name) const {
    return std::find(targets.begin(), targets.end(), name) != targets.end();
}

float Item::getW() const { return static_cast<float>(static_cast<int>(static_cast<float>(width) * get_scale())); }
float Item::getH() const { return static_cast<float>(static_cast<int>(static_cast<float>(height) * get_scale())); }
// A partly covered cell counts as a whole one: a width of 45 gives 2.25 and so 3 cells, while 40
// gives exactly 2.
int Item::getCW() const { return static_cast<int>(std::ceil(getW() / 20.0f)); }
int Item::getCH() const { return static_cast<int>(std::ceil(getH() / 20.0f)); }
