#pragma once
// One station of the world map or the little map, as the level catalogue
// lays them out.

#include <string>

#include "data/PointF.h"
#include "engine/base/Ref.h"

class MapPoint : public eng::Ref {
public:
    static const std::string CATY_NORMAL;   // "normal"
    static const std::string CATY_HIDDEN;   // "hidden"
    static const std::string CATY_GIFT;     // "gift"
    static const std::string CATY_TRAFFIC;  // "traffic"
    static const std::string CATY_THEME;    // "theme"

    // Made with one reference owned by the caller (not autoreleased).
    MapPoint(const std::string& caty, const std::string& id, PointF position)
        : caty(caty), id(id), position(position) {}

    const std::string& getCaty() const { return caty; }
    const std::string& getid() const { return id; }
    PointF getPosition() const { return position; }
    void setPosition(PointF p) { position = p; }

    std::string caty;
    std::string id;
    PointF position;
};
