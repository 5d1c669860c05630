// The stations of a theme panel must each be seen and tapped on their own:
// no station may cover another one or the stars drawn over it, a hidden
// level's door or building, or the theme's sign board. A station covers the
// box of its circle (its picture at the map's 2/3 scale) and, for a level
// that shows stars once passed, the box of the widest star picture over it;
// a hidden level also covers its door and its building.

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Checks.h"
#include "data/GuanKa.h"

namespace {

const std::string kFile = "db/guanka.table";
constexpr float kIconScale = 2.0f / 3.0f;


struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A picture of `size` centred on (x, y), scaled.
Box around(float x, float y, std::pair<int, int> size, float scale = 1.0f) {
    const float hw = static_cast<float>(size.first) * scale / 2, hh = static_cast<float>(size.second) * scale / 2;
    return {x - hw, y - hh, x + hw, y + hh};
}

struct Station {
    std::string id;
    std::vector<Box> boxes;
    std::vector<Box> doorBoxes;  // hidden levels: their door and building
};

class StationLayout {
public:
    explicit StationLayout(ContentData& data) : data_(data) {}

    void run() {
        std::map<std::string, std::vector<Station>> byTheme;
        collect(byTheme);
        for (const auto& [theme, stations] : byTheme) check(theme, stations);
    }

private:
    std::pair<int, int> size(const std::string& picture) {
        auto s = data_.pngSize(picture);
        return s ? *s : std::pair<int, int>{0, 0};
    }

    Station station(const std::string& id, const std::string& kind, float x, float y) {
        Station s{id, {}, {}};
        const std::string icon = kind == "theme"    ? "blocks/theme1.png"
                                 : kind == "trans"  ? "blocks/traffic1.png"
                                 : kind == "hidden" ? "blocks/missionHideIcon.png"
                                 : kind == "gift"   ? "blocks/missionGift_1.png"
                                 : GuanKa::isHead(id) || GuanKa::isTail(id) ? "blocks/beginAndEnd1.png"
                                                                              : "blocks/missionOpen1.png";
        const std::pair<int, int> iconSize = size(icon);
        s.boxes.push_back(around(x, y, iconSize, kIconScale));
        if (kind == "normal" || kind == "gift") {
            // The stars hang from 0.32 of the icon's unscaled height, 2 points left of centre.
            const std::pair<int, int> stars = size("blocks/star3.png");
            const float bottom = y + static_cast<float>(iconSize.second) * 0.32f;
            s.boxes.push_back({x - 2 - stars.first / 2.0f, bottom, x - 2 + stars.first / 2.0f, bottom + stars.second});
        }
        if (kind == "hidden") {
            const std::vector<std::string> hidden = GuanKa::get_hide();
            for (std::size_t k = 0; k < hidden.size(); ++k) {
                if (hidden[k] != id) continue;
                const PointF door = GuanKa::get_hide_door_point()[k];
                const PointF room = GuanKa::get_hide_room_point()[k];
                s.doorBoxes.push_back(around(x + door.x, y + door.y, size("blocks/hideCloseDoor1.png")));
                s.doorBoxes.push_back(
                    around(x + room.x, y + room.y, size("blocks/hideConstruction" + std::to_string(k) + ".png")));
            }
        }
        return s;
    }

    // Every station of the themes that carry them: one per ordinary level
    // of a panel, one per theme for its run of traffic levels, every hidden
    // level, and the single station of a big-map theme.
    void collect(std::map<std::string, std::vector<Station>>& byTheme) {
        const auto& themes = data_.table("theme");
        for (const auto& [id, row] : themes)
            if (cell(row, "inbigmap") == "show")
                byTheme[id].push_back(station("theme " + id, "theme", static_cast<float>(cellNumber(row, "mapx")),
                                              static_cast<float>(cellNumber(row, "mapy"))));
        std::map<std::string, bool> trafficSeen;
        for (const auto& [id, row] : data_.table("guanka")) {
            const std::string& theme = cell(row, "theme");
            if (id == "8888" || id == "9999" || std::atoi(theme.c_str()) > 10) continue;
            auto t = themes.find(theme);
            const bool bigMap = t != themes.end() && cell(t->second, "inbigmap") == "show";
            const std::string& caty = cell(row, "caty");
            std::string kind = caty == "hidden" ? "hidden" : caty == "trans" ? "trans" : cell(row, "mode") == "gift" ? "gift" : "normal";
            if (kind == "trans" && trafficSeen[theme]) continue;
            if (kind == "trans") trafficSeen[theme] = true;
            if (bigMap && kind != "hidden" && kind != "trans") continue;
            if (cell(row, "x").empty() || cell(row, "y").empty()) continue;  // the level check reports it
            byTheme[theme].push_back(station(id, kind, static_cast<float>(cellNumber(row, "x")),
                                             static_cast<float>(cellNumber(row, "y"))));
        }
    }

    void check(const std::string& theme, const std::vector<Station>& stations) {
        auto board = themeSignBoards().find(theme);
        for (std::size_t a = 0; a < stations.size(); ++a) {
            const Station& s = stations[a];
            if (board != themeSignBoards().end()) {
                const auto& [bx, by, bw, bh] = board->second;
                const Box sign{static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bx + bw),
                               static_cast<float>(by + bh)};
                if (touches(s.boxes, {sign}) || touches(s.doorBoxes, {sign}))
                    report(s, "covers the sign board of theme " + theme);
            }
            for (std::size_t b = a + 1; b < stations.size(); ++b) {
                const Station& o = stations[b];
                if (touches(s.boxes, o.boxes)) report(s, "overlaps station " + o.id);
                if (touches(s.boxes, o.doorBoxes)) report(s, "overlaps the door of hidden level " + o.id);
                if (touches(s.doorBoxes, o.boxes)) report(o, "overlaps the door of hidden level " + s.id);
            }
        }
    }

    static bool touches(const std::vector<Box>& a, const std::vector<Box>& b) {
        for (const Box& x : a)
            for (const Box& y : b)
                if (x.overlaps(y)) return true;
        return false;
    }

    void report(const Station& s, const std::string& what) {
        if (s.id.rfind("theme ", 0) == 0) data_.problem("db/theme.table", "row " + s.id.substr(6), "the theme's station " + what);
        else data_.problem(kFile, "row " + s.id, "station " + what);
    }

    ContentData& data_;
};

}  // namespace

void checkStationLayout(ContentData& data) { StationLayout(data).run(); }
