// Scene files read into nodes: the loaders, the four call-back roles on the
// root, and the main timeline running on the action system.

#include "WidgetTestSupport.h"

#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace {

using widgettest::HeadlessFixture;

// A root class as a dialog would write it: it takes its members, binds its
// button and hears that loading is over.
class TestRoot : public eng::Layer,
                 public eng::SceneMenuSelectorResolver,
                 public eng::SceneControlSelectorResolver,
                 public eng::SceneMemberAssigner,
                 public eng::SceneNodeLoadedListener {
public:
    // The new root comes back autoreleased, so the caller owns no reference; the test that plays
    // it hands it to the scene with addChild.
    static TestRoot* create() {
        auto* r = new TestRoot();
        r->init();
        r->autorelease();
        return r;
    }
    // Gives back the reference that onAssignMember took. The pointer stays null when the file has
    // no member of that name, hence the check.
    ~TestRoot() override {
        if (goodsPH) goodsPH->release();
    }
    // Any name but onOk gives null, which the reader treats as unbound: "tipsBtnOnClick" in the
    // extra.sbi test ends up as a log line, not as a failed load.
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref*, const std::string& name) override {
        return name == "onOk" ? menu_selector(TestRoot::onOk) : nullptr;
    }
    eng::SEL_MenuHandler onResolveControlSelector(eng::Ref*, const std::string&) override { return nullptr; }
    // Takes the node only when it is meant for this object and called goodsPH. Returning false
    // says the member was refused, and the reader then logs it, as with "bg" in extra.sbi.
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override {
        if (target != this || name != "goodsPH") return false;
        goodsPH = node;
        // The extra reference keeps the pointer valid even if the node leaves the tree before the
        // root dies; the destructor releases it.
        goodsPH->retain();
        return true;
    }
    // Besides counting, this notes whether goodsPH was already set at the moment of the call.
    // Checking the member after the load could not show that it came before this call-back.
    void onNodeLoaded(eng::Node* root, eng::NodeLoader*) override {
        ++loadedCalls;
        membersAtLoad = goodsPH != nullptr && root == this;
    }
    void onOk(eng::Ref*) { ++okPresses; }
    void ended() { ++endCalls; }

    eng::Node* goodsPH = nullptr;
    int loadedCalls = 0, okPresses = 0, endCalls = 0;
    bool membersAtLoad = false;
};

// Replaces only the creation step of the layer loader, so a TestRoot is otherwise loaded like a
// plain layer.
class TestRootLoader : public eng::LayerLoader {
public:
    static TestRootLoader* loader() {
        auto* l = new TestRootLoader();
        l->autorelease();
        return l;
    }
    eng::Node* createNode(eng::Node*, eng::SceneReader*) override { return TestRoot::create(); }
};

class SceneFiles : public HeadlessFixture {
protected:
    // The two pictures differ in width, 20 against 80, so a test can tell from the sprite's
    // content size which one it shows.
    void SetUp() override {
        HeadlessFixture::SetUp();
        writeSolid("pics/spark.png", 20, 20, {255, 255, 255, 255});
        writeSolid("pics/ok.png", 80, 40, {0, 128, 0, 255});
    }
    // Reads with a fresh default library that also knows TestRoot. The reader is a local, so its
    // error and timeline length are copied into the fixture before it goes; each call overwrites
    // those of the call before.
    eng::Node* read(const std::string& file, const std::string& rootClass = "TestRoot") {
        eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->registerNodeLoader("TestRoot", TestRootLoader::loader());
        eng::SceneReader reader(library, rootClass);
        eng::Node* root = reader.readNodeGraphFromFile(file);
        error = reader.error();
        length = reader.timelineLength();
        return root;
    }
    std::string error;
    float length = 0;
};

// The spark stands first because the test fetches it as child 0, and the title is found by its tag
// 5. Opacity has no key before 0.5 s, while the title's visibility flips at that same moment, so
// the two tracks can be checked half way.
const char* kDialog = R"({
  "version": 1,
  "root": {"type": "layer", "children": [
    {"type": "sprite", "name": "spark", "file": "pics/spark.png", "position": [100, 100]},
    {"type": "node", "name": "holder", "member": "goodsPH", "position": ["50%", "25%"]},
    {"type": "label", "name": "title", "text": "领取奖励", "font": "fonts/cartoon.ttf", "fontSize": 24, "tag": 5},
    {"type": "menu", "children": [
      {"type": "menuItemImage", "name": "ok", "normal": "pics/ok.png", "selector": "onOk", "position": [400, 60]}]}
  ]},
  "timeline": {"length": 1, "tracks": [
    {"node": "spark", "property": "position", "keys": [{"time": 0, "value": [100, 100]}, {"time": 1, "value": [300, 100]}]},
    {"node": "spark", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 720}]},
    {"node": "spark", "property": "opacity", "keys": [{"time": 0.5, "value": 255}, {"time": 1, "value": 0}]},
    {"node": "title", "property": "visible", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]}
  ]}
})";

TEST_F(SceneFiles, BuildsTheTreeBindsTheRootAndRunsTheTimelineToItsEnd) {
    writeText("Scenebook/dialog.sbi", kDialog);
    eng::Node* node = read("Scenebook/dialog.sbi");
    ASSERT_NE(node, nullptr) << error;
    auto* root = dynamic_cast<TestRoot*>(node);
    ASSERT_NE(root, nullptr);  // the class's own loader made the root
    EXPECT_FLOAT_EQ(length, 1);
    EXPECT_EQ(root->loadedCalls, 1);
    EXPECT_TRUE(root->membersAtLoad);
    ASSERT_NE(root->goodsPH, nullptr);
    // 50% of 800 is 400 and 25% of 480 is 120.
    EXPECT_EQ(root->goodsPH->getPosition(), eng::Vec2(400, 120));  // percentages of the window
    auto* title = dynamic_cast<eng::LabelTTF*>(root->getChildByTag(5));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "领取奖励");

    // The end call-back the way the game schedules it: length - 0.1 s.
    root->runAction(eng::Sequence::create(eng::DelayTime::create(length - 0.1f),
                                          eng::CallFunc::create(root, callfunc_selector(TestRoot::ended))));
    // The delay was started before the root joined the scene, yet it is counted from the first
    // frame below, together with the timeline.
    scene->addChild(root);
    eng::Node* spark = root->getChildren()[0];
    frames(1);  // the first step, at time 0
    EXPECT_FALSE(title->isVisible());
    frames(30);  // 0.5 s
    // Half of the one-second timeline has run: 100 + 0.5 × 200 = 200 for the position, and 0.5 ×
    // 720 = 360 for the rotation.
    EXPECT_NEAR(spark->getPositionX(), 200, 0.5f);
    EXPECT_NEAR(spark->getRotation(), 360, 1);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(spark->getOpacity(), 255);

    director->pause();  // a paused director freezes the timeline
    // Were the timeline still running, these 30 frames would carry the spark to 300.
    frames(30);
    EXPECT_NEAR(spark->getPositionX(), 200, 0.5f);
    director->resume();
    // Paused frames do not count, so 30 + 24 = 54 steps of 1/60 s make 0.9 s, the very edge of the
    // delay. Three more make 0.95 s.
    frames(24);
    EXPECT_EQ(root->endCalls, 0);
    frames(3);  // past 0.9 s
    EXPECT_EQ(root->endCalls, 1);
    frames(30);
    // By now 87 steps, or 1.45 s, have passed. The comparison is exact because the last key's
    // value must be reached, not merely approached.
    EXPECT_EQ(spark->getPosition(), eng::Vec2(300, 100));  // the final state stays
    EXPECT_FLOAT_EQ(spark->getRotation(), 720);
    EXPECT_EQ(spark->getOpacity(), 0);
    EXPECT_EQ(root->endCalls, 1);

    // The bound button calls the root.
    backend().tap(eng::Vec2(400, 60));
    frames(1);
    // The press travels from the selector name in the file through onResolveMenuSelector to onOk.
    EXPECT_EQ(root->okPresses, 1);
}

TEST_F(SceneFiles, EffectRootsWithoutAClassUseTheCallersLoaderAndLoopingTimelinesRepeat) {
    writeText("Scenebook/loop.sbi", R"({"version": 1,
      "root": {"type": "layer", "children": [{"type": "sprite", "name": "s", "file": "pics/spark.png"}]},
      "timeline": {"length": 0.5, "loop": true, "tracks": [
        {"node": "s", "property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 3}]},
        {"node": "s", "property": "color", "keys": [{"time": 0, "value": [255, 0, 0]}, {"time": 0.5, "value": [0, 0, 255]}]},
        {"node": "s", "property": "frame", "keys": [{"time": 0, "value": "pics/spark.png"}, {"time": 0.3, "value": "pics/ok.png"}]}]}})");
    eng::Node* root = read("Scenebook/loop.sbi");
    ASSERT_NE(root, nullptr) << error;
    // The file has no "class" entry, so the class name handed to the reader picks the loader.
    EXPECT_NE(dynamic_cast<TestRoot*>(root), nullptr);
    scene->addChild(root);
    eng::Node* s = root->getChildren()[0];
    auto* sprite = static_cast<eng::Sprite*>(s);
    // The first frame is the step at time 0, so 16 frames are 15 steps. Half way, the scale is 1 +
    // 0.5 × 2 = 2 and red has fallen from 255 to about 128 while blue has risen as far.
    frames(16);  // 0.25 s
    EXPECT_NEAR(s->getScale(), 2, 0.05f);
    EXPECT_NEAR(s->getColor().r, 128, 6);
    EXPECT_NEAR(s->getColor().b, 128, 6);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 20);  // still the first picture
    // Twenty frames are 19 steps, about 0.317 s. Pictures cannot be blended, so the frame track
    // switches at its key.
    frames(4);  // 0.32 s
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 80);  // the frame key at 0.3 s
    // 46 frames are 45 steps: 0.75 − 0.5 = 0.25 s into the new round, which is before the 0.3 s
    // key.
    frames(26);  // 0.75 s: half way through the second round
    EXPECT_NEAR(s->getScale(), 2, 0.1f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 20);  // back to the first frame

    // A class name without a registered loader does not stop the load; the root is then built from
    // its "type", here a layer.
    eng::Node* plain = read("Scenebook/loop.sbi", "NoSuchClass");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<TestRoot*>(plain), nullptr);
    EXPECT_NE(dynamic_cast<eng::Layer*>(plain), nullptr);
}

TEST_F(SceneFiles, MembersAndSelectorsTheRootDoesNotTakeAreLogged) {
    writeText("Scenebook/extra.sbi", R"({"version": 1, "root": {"type": "layer", "children": [
      {"type": "node", "member": "bg"},
      {"type": "menu", "children": [{"type": "menuItemImage", "normal": "pics/ok.png", "selector": "tipsBtnOnClick"}]},
      {"type": "sprite", "file": "pics/gone.png"}]}})");
    eng::Node* root = read("Scenebook/extra.sbi");
    // None of the three faults in the file costs the caller the tree.
    ASSERT_NE(root, nullptr) << error;
    EXPECT_TRUE(logged("Scenebook/extra.sbi: root.children[0]: member \"bg\" was not taken by the root"));
    EXPECT_TRUE(logged("selector \"tipsBtnOnClick\" is not bound by the root"));
    EXPECT_TRUE(logged("pics/gone.png not found"));  // a missing picture is logged, not fatal
}

TEST_F(SceneFiles, UnreadableFilesGiveNoNodeAndSayWhy) {
    EXPECT_EQ(read("Scenebook/none.sbi"), nullptr);
    EXPECT_EQ(error, "Scenebook/none.sbi: cannot be read (no such file)");

    writeText("Scenebook/broken.sbi", "{\"version\": 1,\n \"root\": [\n");
    EXPECT_EQ(read("Scenebook/broken.sbi"), nullptr);
    EXPECT_EQ(error.rfind("Scenebook/broken.sbi: line 3", 0), 0u) << error;

    // Here the class comes from the file itself. TestRoot is a layer, so it cannot stand in for
    // the declared sprite and the load is refused.
    writeText("Scenebook/wrongtype.sbi", R"({"version": 1, "root": {"type": "sprite", "class": "TestRoot", "file": "pics/ok.png"}})");
    EXPECT_EQ(read("Scenebook/wrongtype.sbi"), nullptr);
    EXPECT_EQ(error, "Scenebook/wrongtype.sbi: root: the loader \"TestRoot\" made a node that is not a sprite");
}

}  // namespace

namespace {

TEST_F(SceneFiles, EveryShippedSceneFileBuildsAndPlays) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(SHARPEYES_CONTENT_DIR) / "Scenebook";
    // A missing folder skips the test, while a folder without scene files fails it at the count
    // below.
    if (!fs::is_directory(root)) GTEST_SKIP() << "no Scenebook folder in the content";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".sbi") continue;
        // The reader is given names relative to the content folder, with forward slashes on every
        // platform.
        std::string name = fs::relative(entry.path(), SHARPEYES_CONTENT_DIR).generic_string();
        eng::Node* node = read(name, "");
        // The first file that fails ends the whole test, so later files are not tried; the error
        // names the culprit.
        ASSERT_NE(node, nullptr) << error;
        scene->addChild(node);
        // Two frames cover the step at time 0 and one that moves the clock on.
        frames(2);
        // Taken out before the next file so that scenes do not pile up and play together.
        node->removeFromParent();
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
