/*
 * Measures label readability by rendering the live scene several times and comparing the captured
 * frames pixel by pixel. measureTextContrast gathers the labels, changes their visibility and
 * colour between calls to redraw, and puts them back before the last frame; boxOf then limits the
 * pixel search to each label's area. The averaged colours go through contrastRatio, and
 * poorlyContrasted turns the results into failure text. The scene must hold still between frames,
 * or pixels at the same position could not be compared.
 */
#include "TextContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/backend/Headless.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/widgets/LabelTTF.h"

namespace testsupport {

namespace {

// Turns a 0 to 255 sRGB channel into linear light from 0 to 1. The darkest values take the
// straight line (10 / 255 is about 0.0392), the rest the power curve (11 / 255 is about 0.0431).
double channel(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }

// Ancestors count too: collectLabels looks only from its root downwards, so a hidden parent above
// that root is noticed here.
bool shownOnScreen(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A hidden node ends the descent, so each label gathered is itself visible and a plain
// setVisible(true) later restores it.
void collectLabels(eng::Node* node, std::vector<eng::LabelTTF*>& out) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node))
        if (!label->getString().empty() && label->getDisplayedOpacity() > 0) out.push_back(label);
    for (eng::Node* child : node->getChildren()) collectLabels(child, out);
}

// A frame drawn without time passing.
eng::Image redraw(eng::HeadlessBackend& backend) {
    backend.stepWith(0, 1);
    return backend.captureDesignArea();
}

struct PixelBox {
    int x0, y0, x1, y1;
};

// The label's box on the captured picture (rows top down).
PixelBox boxOf(const eng::LabelTTF* label, const eng::Image& frame) {
    const eng::Size size = label->getContentSize();
    const eng::Size design = eng::Director::getInstance()->getWinSize();
    const double sx = frame.width() / design.width, sy = frame.height() / design.height;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const eng::Vec2 corner : {eng::Vec2(0, 0), eng::Vec2(size.width, 0), eng::Vec2(0, size.height),
                                   eng::Vec2(size.width, size.height)}) {
        const eng::Vec2 w = label->convertToWorldSpace(corner);
        minX = std::min(minX, static_cast<double>(w.x));
        maxX = std::max(maxX, static_cast<double>(w.x));
        minY = std::min(minY, static_cast<double>(w.y));
        maxY = std::max(maxY, static_cast<double>(w.y));
    }
    auto clampX = [&](double v) { return std::clamp(static_cast<int>(v * sx), 0, frame.width()); };
    // World y grows upwards and picture rows downwards, so maxY gives the first row: with a design
    // 480 high captured at 960 rows, y 300 becomes (480 - 300) * 2 = 360. A label wholly outside
    // the frame is clamped to an empty box.
    auto clampY = [&](double v) { return std::clamp(static_cast<int>((design.height - v) * sy), 0, frame.height()); };
    return {clampX(minX), clampY(maxY), clampX(maxX), clampY(minY)};
}

}  // namespace

double contrastRatio(eng::Color3B a, eng::Color3B b) {
    const double la = luminance(a.r, a.g, a.b), lb = luminance(b.r, b.g, b.b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<TextContrast> measureTextContrast(eng::HeadlessBackend& backend, eng::Node* root) {
    if (!root) root = eng::Director::getInstance()->getRunningScene();
    std::vector<TextContrast> results;
    if (!root) return results;
    std::vector<eng::LabelTTF*> labels;
    collectLabels(root, labels);
    // Saved before the recolouring below overwrites them; entry k belongs to labels[k].
    std::vector<eng::Color3B> colours;
    for (eng::LabelTTF* label : labels) colours.push_back(label->getColor());

    for (eng::LabelTTF* label : labels) label->setVisible(false);
    const eng::Image behind = redraw(backend);
    for (eng::LabelTTF* label : labels) {
        label->setVisible(true);
        label->setColor(eng::Color3B(0, 0, 0));
    }
    const eng::Image black = redraw(backend);
    for (eng::LabelTTF* label : labels) label->setColor(eng::Color3B(255, 255, 255));
    const eng::Image white = redraw(backend);
    for (std::size_t k = 0; k < labels.size(); ++k) labels[k]->setColor(colours[k]);
    const eng::Image shown = redraw(backend);

    for (std::size_t k = 0; k < labels.size(); ++k) {
        const eng::LabelTTF* label = labels[k];
        if (!shownOnScreen(label)) continue;
        const PixelBox box = boxOf(label, behind);
        double r = 0, g = 0, b = 0, tr = 0, tg = 0, tb = 0;
        long letters = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                // Fully inside a letter, and nothing translucent in front of it.
                const auto dark = black.pixelAt(x, y), light = white.pixelAt(x, y);
                // Black and white text differ by 3 * 255 = 765 on a fully covered pixel, and 690
                // is the least accepted. A letter's edge covering half a pixel differs by only
                // about 382, so blended edges stay out of the means.
                if (std::abs(light.r - dark.r) + std::abs(light.g - dark.g) + std::abs(light.b - dark.b) < 3 * 230) continue;
                const auto under = behind.pixelAt(x, y), text = shown.pixelAt(x, y);
                r += under.r;
                g += under.g;
                b += under.b;
                tr += text.r;
                tg += text.g;
                tb += text.b;
                ++letters;
            }
        if (letters == 0) continue;  // covered by something in front of it
        const auto mean = [&](double sum) { return static_cast<std::uint8_t>(std::lround(sum / letters)); };
        results.push_back({label->getString(), contrastRatio(eng::Color3B(mean(tr), mean(tg), mean(tb)),
                                                             eng::Color3B(mean(r), mean(g), mean(b)))});
    }
    return results;
}

std::string poorlyContrasted(const std::vector<TextContrast>& texts, double atLeast) {
    std::string out;
    for (const TextContrast& t : texts) {
        // A ratio equal to the limit passes. The comparison uses the unrounded value, so a text at
        // 4.497 is listed against a limit of 4.5 although it prints as 4.50.
        if (t.ratio >= atLeast) continue;
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2f", t.ratio);
        out += "\"" + t.text + "\" " + ratio + " : 1\n";
    }
    return out;
}

}  // namespace testsupport
