// themeshots OUT_DIR [CONTENT_DIR]: opens the world map headless with the
// player on the last level of each theme in turn (every station before it
// passed, the theme's own fog lifted) and writes the whole panel as
// theme-NN.png, wider panels as several screens side by side; then one
// sheet of all twenty, themes-sheet.png, and the fog's edge between a
// reached and an unreached theme, fog-edge.png.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "MapShots.h"
#include "View/Map/MapBackGroundController.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapBackGroundTitleNode.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/core/Image.h"
#include "engine/widgets/ScrollView.h"

namespace {

const char* const kTails[20] = {"107", "118", "133", "149", "172", "200", "234", "272", "305", "331",
                                "356", "384", "424", "462", "490", "526", "559", "615", "653", "712"};

// Shows world x `left` at the screen's left edge.
void scrollTo(shotsupport::MapShots& shots, MapBackGroundScene* map, float left) {
    MapBackGroundLayer* layer = map->getLayer();
    layer->getScrollView()->setContentOffset(eng::Vec2(-left, 0));
    layer->scrollViewDidScroll(nullptr);
    shots.after(0.1);
}

// The panel from `left` over `width` points, screen by screen.
eng::Image capturePanel(shotsupport::MapShots& shots, MapBackGroundScene* map, float left, int width) {
    eng::Image strip(width, 480);
    for (int x = 0; x < width; x += 800) {
        const int take = std::min(800, width - x);
        // The last screen ends at the panel's right edge.
        const float from = left + static_cast<float>(x + take - 800);
        scrollTo(shots, map, from);
        const eng::Image screen = shots.backend().captureDesignArea();
        // The top bar once, over the panel's first screen.
        map->getLayer()->getTitleNode()->setVisible(false);
        for (int y = 0; y < 480 && y < screen.height(); ++y)
            for (int dx = 0; dx < take; ++dx) strip.setPixel(x + dx, y, screen.pixelAt(800 - take + dx, y));
    }
    return strip;
}

// Panels at half size, four to a row, each row as wide as its widest panel.
eng::Image sheetOf(const std::vector<eng::Image>& panels) {
    constexpr int kPerRow = 4, kGap = 8;
    std::vector<int> rowWidth;
    for (std::size_t k = 0; k < panels.size(); k += kPerRow) {
        int w = kGap;
        for (std::size_t j = k; j < std::min(panels.size(), k + kPerRow); ++j) w += panels[j].width() / 2 + kGap;
        rowWidth.push_back(w);
    }
    const int width = *std::max_element(rowWidth.begin(), rowWidth.end());
    const int rows = static_cast<int>(rowWidth.size());
    eng::Image sheet(width, kGap + rows * (240 + kGap));
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) sheet.setPixel(x, y, {40, 40, 40, 255});
    for (std::size_t k = 0; k < panels.size(); ++k) {
        const int row = static_cast<int>(k) / kPerRow;
        int x0 = kGap;
        for (std::size_t j = static_cast<std::size_t>(row) * kPerRow; j < k; ++j) x0 += panels[j].width() / 2 + kGap;
        const int y0 = kGap + row * (240 + kGap);
        const eng::Image& p = panels[k];
        for (int y = 0; y + 1 < p.height(); y += 2)
            for (int x = 0; x + 1 < p.width(); x += 2) sheet.setPixel(x0 + x / 2, y0 + y / 2, p.pixelAt(x, y));
    }
    return sheet;
}

void save(shotsupport::MapShots& shots, const eng::Image& image, const std::string& outDir, const std::string& name) {
    const std::string file = outDir + "/" + name + ".png";
    if (image.savePNG(file)) std::printf("%s\n", file.c_str());
    else shots.failed(file + ": cannot write the picture");
}

}  // namespace

int main(int argc, char** argv) {
    const char* const kAbout =
        "Writes every theme panel of the world map (the player on the theme's last level) as theme-NN.png, one "
        "sheet of all twenty as themes-sheet.png and the fog's edge as fog-edge.png into OUT_DIR.";
    return shotsupport::runMapShots("themeshots", kAbout, argc, argv, [](shotsupport::MapShots& shots) {
        std::vector<eng::Image> panels;
        for (int t = 1; t <= 20; ++t) {
            char name[16];
            std::snprintf(name, sizeof name, "theme-%02d", t);
            shots.scene(name, {.at = kTails[t - 1]}, [&](MapBackGroundScene* map) {
                Theme* theme = Theme::getone(std::to_string(t));
                panels.push_back(capturePanel(shots, map, theme->get_bgCCPoint().x, theme->width));
                save(shots, panels.back(), shots.outDir(), name);
            });
        }
        if (panels.size() == 20) save(shots, sheetOf(panels), shots.outDir(), "themes-sheet");
        shots.scene("fog", {.at = "119"}, [&](MapBackGroundScene* map) {
            Theme* next = Theme::getone("4");
            scrollTo(shots, map, next->get_bgCCPoint().x - 400);
            shots.shot("edge");
        });
    });
}
