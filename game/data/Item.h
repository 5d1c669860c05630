#pragma once
// The picture catalogue (table "item") with the pools the round draws from,
// and the difficulty ranks of target names (table "d").

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/T_Txt_DB.h"
#include "engine/base/Ref.h"
#include "round/SpecialItems.h"

class Item : public eng::Ref {
public:
    // Pools hold plain pointers: every item is owned by allItems for the
    // whole process.
    using ItemList = std::vector<Item*>;

    static const std::string CATY_NORMAL;   // "normal"
    static const std::string CATY_HAO;      // "hao"
    static const std::string CATY_HUAI;     // "huai"
    static const std::string CATY_SPECIAL;  // "special"
    static const std::string CATY_THEME;    // "theme"
    static const std::string CATY_LINE;     // "line"

    explicit Item(const T_Txt_DB::Row& row);

    // --- the catalogue (each loads it first) ---------------------------------
    static void init_items__();
    static Item* getone(const std::string& id);
    // A random item of the category's pool; null when the pool is empty.
    static Item* getRandom(const std::string& caty);
    static const ItemList& get_Theme_Items(const std::string& theme);
    static Item* get_Theme_Item(const std::string& theme);
    static Item* get_Theme_Must(const std::string& theme);
    static Item* getRandomContraband();
    static Item* getRandomAnjian();
    // A random number picture, "20" to "30".
    static Item* getnumber();
    // Adds the theme's items to the "normal" pool (once per theme).
    static void merge_Item(const std::string& theme);
    static const std::map<std::string, int>& get_names();
    static float get_scale() { return 1.0f; }
    static void purge();

    static std::map<std::string, eng::RefPtr<Item>> allItems;
    static std::map<std::string, ItemList> itemsInCaty;
    static std::map<std::string, ItemList> themeitems;
    static std::map<std::string, ItemList> thememust;
    static std::map<int, Item*> numberItems;
    static ItemList anjianItems;
    static ItemList contrabandItems;
    static std::map<std::string, int> names;

    // --- one item ------------------------------------------------------------
    const std::string& getid() const { return id; }
    std::string getFilePath() const { return "Item/" + id + ".png"; }
    bool isChest() const { return id == SpecialItems::CHEST; }
    bool isGold() const { return id == SpecialItems::GOLD; }
    bool isClock() const { return id == SpecialItems::CLOCK; }
    bool isSpecial() const;
    bool is_it(const std::string& name) const;
    float getW() const;
    float getH() const;
    int getCW() const;  // 20-point cells covered across
    int getCH() const;  // and down

    std::string id;
    std::string caty;
    int width = 0;
    int height = 0;
    std::vector<std::string> targets;
    std::vector<std::string> theme_targets;
    bool is_number = false;
    int number = 0;
    bool is_contraband = false;

private:
    static std::set<std::string>& mergedThemes();
};
