#pragma once
// The theme catalogue (table "theme"): the panels of the world map.

#include <map>
#include <string>

#include "data/PointF.h"
#include "data/T_Txt_DB.h"
#include "engine/base/Ref.h"

class Theme : public eng::Ref {
public:
    using ThemeMap = std::map<std::string, eng::RefPtr<Theme>>;

    explicit Theme(const T_Txt_DB::Row& row);

    // Loads the table once and returns every theme by id.
    static const ThemeMap& getlist();
    static Theme* getone(const std::string& id);
    static void purge();

    static ThemeMap theme_list;
    static int allwidth;  // the width of the whole map

    const std::string& getid() const { return id; }
    bool is_inbigmap() const { return inbigmap; }
    PointF get_bgCCPoint() const { return bgPoint; }
    PointF get_mapCCPoint() const { return mapPoint; }

    int width = 0;
    int height = 0;
    std::string btnColor;
    std::string trafficColor;
    std::string ticket;
    std::string id;
    std::string name;
    PointF bgPoint;
    std::string reduce_number;
    PointF mapPoint;
    bool inbigmap = false;
};
