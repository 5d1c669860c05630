// scenepreview: plays one scene file headless and saves what it shows at a
// few moments, so the content's effects can be looked at without the game.
//
//   scenepreview FILE.sbi OUT_PREFIX [x y] [--over PICTURE]
//
// FILE is a content path below the content root ("Scenebook/lianji.sbi").
// The effect is placed at (x, y) (default: the origin, as full-screen effects
// are); --over draws a picture behind it (e.g. a round background). Writes
// OUT_PREFIX-1.png ... OUT_PREFIX-4.png at 1/8, 3/8, 5/8 and 7/8 of the
// effect's length.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneReader.h"

#ifndef SHARPEYES_CONTENT_DIR
#define SHARPEYES_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: scenepreview FILE.sbi OUT_PREFIX [x y] [--over PICTURE]\n");
        return 2;
    }
    std::string file = argv[1], out = argv[2], over;
    float x = 0, y = 0;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--over" && i + 1 < argc) over = argv[++i];
        else if (i + 1 < argc) {
            x = std::strtof(argv[i], nullptr);
            y = std::strtof(argv[++i], nullptr);
        }
    }
    eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
    eng::HeadlessBackend backend(800, 480);
    if (!backend.ok()) {
        std::fprintf(stderr, "scenepreview: no offscreen renderer\n");
        return 1;
    }
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    backend.step(1);
    if (!over.empty()) {
        eng::Sprite* back = eng::Sprite::create(over);
        if (back) {
            back->setPosition(eng::Vec2(400, 240));
            scene->addChild(back, -1);
        }
    }
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader("", eng::LayerLoader::loader());
    eng::SceneReader reader(library, "");
    eng::Node* root = reader.readNodeGraphFromFile(file);
    if (!root) {
        std::fprintf(stderr, "%s\n", reader.error().c_str());
        return 1;
    }
    root->setPosition(eng::Vec2(x, y));
    scene->addChild(root);
    double length = reader.timelineLength() > 0 ? reader.timelineLength() : 1.0;
    double shown = 0;
    for (int k = 1; k <= 4; ++k) {
        double at = length * (2 * k - 1) / 8.0;
        backend.runFor(at - shown);
        shown = at;
        std::string error;
        std::string png = out + "-" + std::to_string(k) + ".png";
        if (!backend.screenshot(png, error)) {
            std::fprintf(stderr, "scenepreview: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%s: %.2f s, 4 frames at %s-N.png\n", file.c_str(), length, out.c_str());
    return 0;
}
