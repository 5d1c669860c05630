// Reading and checking the scene-file format.

#include <gtest/gtest.h>

#include <string>

#include "engine/scenefile/SceneDocument.h"

namespace {

// A valid file with one sprite, to which the broken cases below add one fault each.
std::string withSprite(const std::string& spriteFields, const std::string& timeline = "") {
    // The fields are pasted in right after a comma, so they must not be empty and must not end
    // with a comma. The timeline is pasted as a finished JSON object; an empty string leaves the
    // member out.
    return R"({"version": 1, "root": {"type": "layer", "children": [{"type": "sprite", "name": "a", )" +
           spriteFields + "}]}" + (timeline.empty() ? "" : ", \"timeline\": " + timeline) + "}";
}

// One document uses most kinds of node and track together, and the checks follow it from top to
// bottom. The order of children and tracks in the text is the order of the indexes below.
TEST(SceneFormat, ReadsTreeSheetsAndTimeline) {
    const char* text = R"({
      "version": 1,
      "note": "a test effect",
      "sheets": ["fx/sheet.plist"],
      "root": {"type": "layer", "class": "Effect", "children": [
        {"type": "sprite", "name": "spark", "frame": "spark_1.png", "position": ["50%", -20],
         "scale": [2, 0.5], "opacity": 10, "blend": "additive", "z": 3, "tag": 7},
        {"type": "menu", "children": [
          {"type": "menuItemImage", "name": "ok", "normal": "b.png", "selected": {"frame": "b_on.png"},
           "selector": "okBtnOnClick"}]},
        {"type": "node", "member": "goodsPH"},
        {"type": "label", "text": "好", "font": "Marker Felt", "fontSize": 40, "dimensions": [250, 50], "align": "left"}
      ]},
      "timeline": {"length": 2, "loop": true, "tracks": [
        {"node": "spark", "property": "rotation", "keys": [{"time": 0, "value": 0, "ease": "inOut"}, {"time": 2, "value": 720}]},
        {"node": "spark", "property": "frame", "keys": [{"time": 1, "value": {"frame": "spark_2.png"}}]},
        {"node": "ok", "property": "visible", "keys": [{"time": 0.5, "value": false}]}
      ]}
    })";
    // The text is parsed from memory; the second argument is the name that error messages begin
    // with.
    auto result = eng::parseSceneDocument(text, "fx.sbi");
    // On failure the first error is printed, if there is one, since a bare missing document would
    // not say why.
    ASSERT_TRUE(result.document) << (result.errors.empty() ? "" : result.errors.front());
    // A reference into the result, usable only as long as the result itself exists.
    const eng::SceneDocument& doc = *result.document;
    EXPECT_EQ(doc.sheets, std::vector<std::string>{"fx/sheet.plist"});
    EXPECT_EQ(doc.root.className, "Effect");
    // Fatal, because the checks below index the children directly.
    ASSERT_EQ(doc.root.children.size(), 4u);
    const eng::SceneNodeDef& spark = doc.root.children[0];
    EXPECT_EQ(spark.type, eng::SceneNodeType::Sprite);
    EXPECT_EQ(spark.picture.frame, "spark_1.png");
    ASSERT_TRUE(spark.position);
    EXPECT_TRUE((*spark.position)[0].percent);
    // A percentage is stored as a fraction with its flag set, so "50%" becomes 0.5, while the
    // plain -20 beside it keeps its value and has no flag. Each axis decides for itself.
    EXPECT_FLOAT_EQ((*spark.position)[0].value, 0.5f);
    EXPECT_FALSE((*spark.position)[1].percent);
    EXPECT_FLOAT_EQ((*spark.position)[1].value, -20);
    EXPECT_EQ(*spark.scale, (std::array<float, 2>{2, 0.5f}));
    // The blend is a word in the file but a simple flag in the definition.
    EXPECT_TRUE(spark.additive);
    EXPECT_EQ(*spark.tag, 7);
    const eng::SceneNodeDef& ok = doc.root.children[1].children[0];
    // A picture given as a plain string is a file; one given as an object with "frame" comes from
    // a sheet. The item mixes both forms, and each must end up in its own field.
    EXPECT_EQ(ok.normal.file, "b.png");
    EXPECT_EQ(ok.selected.frame, "b_on.png");
    EXPECT_EQ(ok.selector, "okBtnOnClick");
    EXPECT_EQ(doc.root.children[2].member, "goodsPH");
    EXPECT_EQ(doc.root.children[3].align, eng::SceneNodeDef::Align::Left);

    EXPECT_FLOAT_EQ(doc.timeline.length, 2);
    EXPECT_TRUE(doc.timeline.loop);
    // Fatal for the same reason as the child count: tracks are reached by index from here on.
    ASSERT_EQ(doc.timeline.tracks.size(), 3u);
    EXPECT_EQ(doc.timeline.tracks[0].keys[0].ease, eng::SceneEase::InOut);
    // Key values are kept as a list even for properties with one number, so the rotation of 720 is
    // its first entry.
    EXPECT_FLOAT_EQ(doc.timeline.tracks[0].keys[1].value[0], 720);
    // A frame track's key carries a picture instead of numbers.
    EXPECT_EQ(doc.timeline.tracks[1].keys[0].picture.frame, "spark_2.png");
    // This key names no ease in the text, so Step is filled in by the parser.
    EXPECT_EQ(doc.timeline.tracks[2].keys[0].ease, eng::SceneEase::Step);  // visibility always steps
}

TEST(SceneFormat, NamesTheFileThePlaceAndTheFault) {
    // A timeline broken off just before its keys. A case adds the key array and then closes the
    // track, the track list and the timeline. The property is opacity, so a value must be a whole
    // number, and a pair such as [1, 2] is refused.
    const std::string len1 = R"({"length": 1, "tracks": [{"node": "a", "property": "opacity", "keys": )";
    struct Case {
        std::string text;
        // The beginning of the message, not necessarily all of it.
        std::string error;
    } cases[] = {
        {"{\"version\": 1,\n \"root\": {\"type\": \"layer\",}\n}", "fx.sbi: line 2, column 27: syntax error"},
        {R"({"root": {"type": "layer"}})", "fx.sbi: document: missing \"version\" (1)"},
        {R"({"version": 2, "root": {"type": "layer"}})", "fx.sbi: document: version 2 is not supported (only 1)"},
        {R"({"version": 1})", "fx.sbi: document: missing \"root\" node"},
        {R"({"version": 1, "root": {"type": "widget"}})", "fx.sbi: root: unknown node type \"widget\""},
        {withSprite(R"("file": "a.png", "positon": [1, 2])"), "fx.sbi: root.children[0] (a): unknown field \"positon\""},
        {withSprite(R"("file": "a.png", "frame": "b.png")"),
         "fx.sbi: root.children[0] (a): needs exactly one of \"file\" and \"frame\""},
        {withSprite(R"("file": "a.png", "opacity": 300)"),
         "fx.sbi: root.children[0] (a): \"opacity\" must be from 0 to 255, not 300"},
        {withSprite(R"("file": "a.png", "position": ["half", 0])"),
         "fx.sbi: root.children[0] (a): \"position[0]\" must be a number or a percentage like \"50%\", not \"half\""},
        {withSprite(R"("file": "a.png", "size": [10, 10])"),
         "fx.sbi: root.children[0] (a): a sprite takes its size from its content; \"size\" is not allowed"},
        {R"({"version": 1, "root": {"type": "layer", "children": [{"type": "node", "name": "x"}, {"type": "node", "name": "x"}]}})",
         "fx.sbi: root.children[1] (x): the name \"x\" is used by another node"},
        {R"({"version": 1, "root": {"type": "menu", "children": [{"type": "sprite", "file": "a.png"}]}})",
         "fx.sbi: root.children[0]: a menu holds only menuItemImage nodes"},
        {withSprite(R"("file": "a.png")", R"({"tracks": []})"), "fx.sbi: timeline: missing \"length\" (seconds)"},
        {withSprite(R"("file": "a.png")", R"({"length": 1, "tracks": [{"node": "b", "property": "opacity", "keys": [{"time": 0, "value": 1}]}]})"),
         "fx.sbi: timeline.tracks[0]: no node is named \"b\""},
        {withSprite(R"("file": "a.png")", R"({"length": 1, "tracks": [{"node": "a", "property": "skew", "keys": []}]})"),
         "fx.sbi: timeline.tracks[0]: unknown property \"skew\""},
        {withSprite(R"("file": "a.png")", len1 + R"([]}]})"),
         "fx.sbi: timeline.tracks[0]: \"keys\" must be an array of at least one key"},
        {withSprite(R"("file": "a.png")", len1 + R"([{"time": 0.5, "value": 1}, {"time": 0.5, "value": 2}]}]})"),
         "fx.sbi: timeline.tracks[0].keys[1]: time 0.5 is not after the previous key's time 0.5"},
        {withSprite(R"("file": "a.png")", len1 + R"([{"time": 1.5, "value": 1}]}]})"),
         "fx.sbi: timeline.tracks[0].keys[0]: time 1.5 is past the timeline's length 1"},
        {withSprite(R"("file": "a.png")", len1 + R"([{"time": 0, "value": [1, 2]}]}]})"),
         "fx.sbi: timeline.tracks[0].keys[0]: \"value\" must be a whole number"},
        {withSprite(R"("file": "a.png")", len1 + R"([{"time": 0, "value": 1, "ease": "bounce"}]}]})"),
         "fx.sbi: timeline.tracks[0].keys[0]: unknown ease \"bounce\""},
        {R"({"version": 1, "root": {"type": "layer", "children": [{"type": "label", "name": "t", "font": "f.ttf", "fontSize": 10}]},
            "timeline": {"length": 1, "tracks": [{"node": "t", "property": "frame", "keys": [{"time": 0, "value": "x.png"}]}]}})",
         "fx.sbi: timeline.tracks[0]: a frame track needs a sprite, but \"t\" is a label"},
        {R"({"version": 1, "root": {"type": "particles", "texture": {"frame": "star.png"}}})",
         "fx.sbi: root: a particle \"texture\" must be a picture file, not a sheet frame"},
        {R"({"version": 1, "root": {"type": "layer"}, "timeline": {"length": 0, "loop": true}})",
         "fx.sbi: timeline: a looping timeline needs a length above 0"},
        // Numbers beyond the double range and bytes that are not UTF-8 make the
        // JSON library throw something other than a syntax error.
        {R"({"version": 1e400, "root": {"type": "layer"}})", "fx.sbi: line 1, column 17: number out of range"},
        {"{\"version\": 1, \"root\": {\"type\": \"la\xff\"}}", "fx.sbi: line 1, column 36: syntax error"},
    };
    for (const auto& c : cases) {
        auto result = eng::parseSceneDocument(c.text, "fx.sbi");
        // A faulty file yields no document at all, not a partly filled one.
        EXPECT_FALSE(result.document) << c.text;
        // Must be fatal, since the next check reads the first error. It also ends the loop, so
        // later cases go untested until this one passes.
        ASSERT_FALSE(result.errors.empty()) << c.text;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix. Details after it, such as the parser's own words, may differ.
        EXPECT_EQ(result.errors.front().rfind(c.error, 0), 0u)
            << "expected: " << c.error << "\n     got: " << result.errors.front();
    }
}

// An opacity below 0 and a rotation that is not a number sit in the same node, so checking has to
// go on after the first bad field.
TEST(SceneFormat, ReportsEveryProblemNotJustTheFirst) {
    auto result = eng::parseSceneDocument(
        withSprite(R"("file": "a.png", "opacity": -1, "rotation": "left")"), "fx.sbi");
    EXPECT_FALSE(result.document);
    // An exact count: it also fails if one fault is reported twice.
    EXPECT_EQ(result.errors.size(), 2u);
}

TEST(SceneFormat, DeepNestingIsRefusedNotRecursedForever) {
    std::string text = R"({"version": 1, "root": )";
    // Has to stay above the parser's nesting limit, or the document would be accepted.
    const int depth = 200;
    // Each round opens an object and its children array, and the second loop closes both again.
    // The text is therefore well-formed JSON, and its depth is the only thing to refuse.
    for (int i = 0; i < depth; ++i) text += R"({"type": "node", "children": [)";
    text += R"({"type": "node"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "}";
    auto result = eng::parseSceneDocument(text, "deep.sbi");
    EXPECT_FALSE(result.document);
    ASSERT_FALSE(result.errors.empty());
    // Only the wording is checked, not the number after it, so the limit can change without
    // touching this test as long as it stays below the depth used here.
    EXPECT_NE(result.errors.front().find("nested deeper than"), std::string::npos) << result.errors.front();
}

}  // namespace
