// Scene files: parse and check them against the shipped content, then build
// the node tree headless and play a few frames of its timeline.

#include <memory>

#include "FuzzTarget.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneContentCheck.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/SceneReader.h"

namespace {

struct Stage {
    Stage() {
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
        backend = std::make_unique<eng::HeadlessBackend>(200, 120);
        scene = eng::Scene::create();
        scene->retain();
        eng::Director::getInstance()->runWithScene(scene);
        backend->step(1);
    }
    std::unique_ptr<eng::HeadlessBackend> backend;
    eng::Scene* scene = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: it must outlive the engine's caches at exit.
    static Stage& stage = *new Stage;
    eng::SceneParseResult parsed = eng::parseSceneDocument(fuzz::text(data, size), "fuzz.sbi");
    if (!parsed.document) return 0;

    eng::SceneContentLookup lookup;
    lookup.read = [](const std::string& path) { return eng::FileUtils::getInstance().getFileData(path); };
    lookup.exists = [](const std::string& path) { return eng::FileUtils::getInstance().isFileExist(path); };
    eng::checkSceneContent(*parsed.document, "fuzz.sbi", lookup);

    eng::SceneReader reader(eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
    if (eng::Node* root = reader.readNodeGraph(*parsed.document, "fuzz.sbi")) {
        stage.scene->addChild(root);
        stage.backend->step(3);
        stage.scene->removeChild(root);
    }
    stage.backend->step(1);  // drains what the build left to autorelease
    // Each input starts from empty caches, as a fresh run would.
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    eng::TextureCache::getInstance().removeAllTextures();
    return 0;
}
