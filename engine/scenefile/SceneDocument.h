#pragma once
// The parsed, checked form of a scene file (.sbi): a node tree, the sprite
// sheets it needs and one main timeline. Parsing knows nothing of nodes or
// drawing, so the command-line checker and the reader share it. The format is
// described in docs/scene-files.md.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A picture named by a scene file: a file under the content root, or a frame
// of one of the file's sprite sheets.
struct ScenePicture {
    std::string file;
    std::string frame;

    bool empty() const { return file.empty() && frame.empty(); }
    bool isFrame() const { return !frame.empty(); }
};

// One coordinate: points, or a share of the parent's content size ("50%").
struct SceneCoord {
    float value = 0;
    bool percent = false;
};

struct SceneParticleDef {
    ScenePicture texture;
    int totalParticles = 100;
    float duration = -1;
    std::optional<float> emissionRate;  // default: totalParticles / life
    float life = 1, lifeVar = 0;
    float speed = 0, speedVar = 0;
    float angle = 90, angleVar = 0;
    std::array<float, 2> gravity{0, 0};
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    std::array<float, 2> posVar{0, 0};
    float startSize = 10, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    std::array<float, 4> startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    std::array<float, 4> endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    bool additive = true;
    enum class PositionType { Free, Relative, Grouped } positionType = PositionType::Free;
};

enum class SceneNodeType { Node, Layer, ColorLayer, Sprite, Label, BitmapLabel, Menu, MenuItemImage, Particles, Scale9 };
const char* sceneNodeTypeName(SceneNodeType type);

struct SceneNodeDef {
    SceneNodeType type = SceneNodeType::Node;
    std::string place;  // where it stands in the file, for messages
    std::string name, className, member;

    std::optional<std::array<SceneCoord, 2>> position;
    std::optional<std::array<float, 2>> anchor;
    std::optional<std::array<SceneCoord, 2>> size;
    std::optional<std::array<float, 2>> scale;
    std::optional<float> rotation;
    std::optional<int> opacity;
    std::optional<std::array<int, 3>> color;
    std::optional<bool> visible;
    int z = 0;
    std::optional<int> tag;

    // colorLayer
    int alpha = 255;
    // sprite, scale9
    ScenePicture picture;
    bool flipX = false, flipY = false;
    bool additive = false;
    std::array<float, 4> capInsets{0, 0, 0, 0};
    // label, bitmapLabel
    std::string text, font, fnt;
    float fontSize = 0;
    std::optional<std::array<float, 2>> dimensions;
    enum class Align { Left, Center, Right } align = Align::Center;
    // menu, menuItemImage
    bool enabled = true;
    ScenePicture normal, selected, disabled;
    std::string selector, controlSelector;
    // particles
    SceneParticleDef particles;

    std::vector<SceneNodeDef> children;
};

enum class SceneProperty { Position, Scale, Rotation, Opacity, Color, Visible, Frame };
enum class SceneEase { Linear, In, Out, InOut, Step };

struct SceneKey {
    float time = 0;
    std::array<float, 3> value{0, 0, 0};  // position x y, scale sx sy, rotation, opacity, colour r g b
    bool flag = false;                     // visible
    ScenePicture picture;                  // frame
    SceneEase ease = SceneEase::Linear;
};

struct SceneTrack {
    std::string place;
    std::string node;
    SceneProperty property = SceneProperty::Position;
    std::vector<SceneKey> keys;
};

struct SceneTimeline {
    float length = 0;
    bool loop = false;
    std::vector<SceneTrack> tracks;
};

struct SceneDocument {
    std::vector<std::string> sheets;
    SceneNodeDef root;
    SceneTimeline timeline;  // length 0 and no tracks when the file has none

    // The node with this name, or null.
    const SceneNodeDef* findNode(const std::string& name) const;
};

struct SceneParseResult {
    std::optional<SceneDocument> document;  // only when there is no error
    std::vector<std::string> errors;        // "FILE: PLACE: WHAT", in file order
};

// Parses and checks the text of a scene file. `fileName` only labels the
// messages.
SceneParseResult parseSceneDocument(std::string_view text, const std::string& fileName);

}  // namespace eng
