// Two pictures a player cannot tell apart must not answer to different names
// on one board: asked for one, the player taps the other and loses seconds.
// Each asked picture is shrunk to a small grid (over white, as the board's
// light ground shows it) and two pictures whose grids differ on average, over
// the cells either covers, by less than kLookAlike levels of 255 count as
// look-alikes. A level that can
// draw both of a pair whose own names differ is reported.

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Checks.h"
#include "Pools.h"
#include "data/T_String.h"
#include "engine/core/Image.h"

namespace {

constexpr int kGrid = 16;
// Set on the shipped pictures: the star and the glowing star differ by 11.9,
// the closest pair a player tells apart at a glance (a swan and a cloud) by 14.6.
constexpr double kLookAlike = 13.0;
const std::set<std::string> kAskedCatys = {"normal", "line", "theme"};

struct Grid {
    std::array<float, kGrid * kGrid * 3> colour{};
    std::array<float, kGrid * kGrid> cover{};  // share of the cell the picture covers
};

// The picture's mean colour in each cell of the grid, over white.
std::optional<Grid> gridOf(ContentData& data, const std::string& id) {
    const std::optional<std::string> bytes = data.read("Item/" + id + ".png");
    eng::Image image;
    if (!bytes || !image.initWithEncodedData(bytes->data(), bytes->size()) || image.empty()) return std::nullopt;
    Grid grid;
    std::array<int, kGrid * kGrid> counts{};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const eng::Image::Pixel p = image.pixelAt(x, y);
            const int cell = (y * kGrid / image.height()) * kGrid + x * kGrid / image.width();
            const float a = p.a / 255.0f;
            grid.colour[cell * 3 + 0] += p.r * a + 255 * (1 - a);
            grid.colour[cell * 3 + 1] += p.g * a + 255 * (1 - a);
            grid.colour[cell * 3 + 2] += p.b * a + 255 * (1 - a);
            grid.cover[cell] += a;
            ++counts[cell];
        }
    for (int cell = 0; cell < kGrid * kGrid; ++cell) {
        const float n = static_cast<float>(std::max(1, counts[cell]));
        for (int c = 0; c < 3; ++c) grid.colour[cell * 3 + c] /= n;
        grid.cover[cell] /= n;
    }
    return grid;
}

// Mean colour difference over the cells either picture covers, so that the
// white around two small pictures does not make them alike.
double difference(const Grid& a, const Grid& b) {
    double sum = 0;
    int cells = 0;
    for (int cell = 0; cell < kGrid * kGrid; ++cell) {
        if (a.cover[cell] < 0.1f && b.cover[cell] < 0.1f) continue;
        for (int c = 0; c < 3; ++c) sum += std::fabs(a.colour[cell * 3 + c] - b.colour[cell * 3 + c]);
        ++cells;
    }
    return cells ? sum / (3.0 * cells) : 0;
}

}  // namespace

void checkLookAlikes(ContentData& data) {
    struct Picture {
        std::string id, name;
        Grid grid;
    };
    std::map<std::string, Picture> pictures;
    for (const auto& [id, row] : data.table("item")) {
        if (!kAskedCatys.count(cell(row, "caty")) && cell(row, "caty_value").empty()) continue;
        const std::vector<std::string> targets = splitNames(cell(row, "targets"));
        if (targets.empty()) continue;
        if (std::optional<Grid> grid = gridOf(data, id)) pictures[id] = {id, targets.front(), *grid};
    }
    // Pairs that look alike but answer to different names.
    std::vector<std::pair<const Picture*, const Picture*>> alike;
    std::map<std::pair<std::string, std::string>, double> how;
    for (auto a = pictures.begin(); a != pictures.end(); ++a)
        for (auto b = std::next(a); b != pictures.end(); ++b) {
            if (a->second.name == b->second.name) continue;
            const double d = difference(a->second.grid, b->second.grid);
            if (d >= kLookAlike) continue;
            alike.emplace_back(&a->second, &b->second);
            how[{a->first, b->first}] = d;
        }
    if (alike.empty()) return;

    // The first level that can draw both of a pair.
    const ItemPools pools = buildPools(data);
    std::map<std::pair<std::string, std::string>, std::string> drawnTogether;
    for (const auto& [levelId, row] : data.table("guanka")) {
        const std::string& gailv = cell(row, "gailv");
        if (gailv.empty()) continue;
        const int theme = std::atoi(cell(row, "theme").c_str());
        std::set<std::string> drawable;
        for (const auto& [caty, weight] : T_String::string2map_int(gailv)) {
            if (weight <= 0) continue;
            std::vector<std::string> ids;
            if (caty == "normal") ids = pools.normalUpTo(theme);
            else if (caty == "theme" && pools.byTheme.count(cell(row, "theme"))) ids = pools.byTheme.at(cell(row, "theme"));
            else if (caty == "line" && pools.byCaty.count("line")) ids = pools.byCaty.at("line");
            drawable.insert(ids.begin(), ids.end());
        }
        for (const auto& [a, b] : alike)
            if (drawable.count(a->id) && drawable.count(b->id)) drawnTogether.emplace(std::make_pair(a->id, b->id), levelId);
    }
    for (const auto& [pair, level] : drawnTogether) {
        const Picture& a = pictures.at(pair.first);
        const Picture& b = pictures.at(pair.second);
        char d[16];
        std::snprintf(d, sizeof d, "%.1f", how.at(pair));
        data.problem("db/item.table", "row " + a.id,
                     "picture looks like row " + b.id + "'s (difference " + d + ") but answers to \"" + a.name +
                         "\", not \"" + b.name + "\"; level " + level + " can draw both");
    }
}
