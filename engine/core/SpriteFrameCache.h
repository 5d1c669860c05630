#pragma once
// Named frames from sprite sheets (property-list files listing frames,
// offsets, rotation and source sizes). A missing frame is a null answer and
// a log line, never a crash.

#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // The sheet's picture is named in the file, or else is the file name
    // with ".png" in place of ".plist". Loading the same file twice is a
    // no-op. False when the file cannot be read or parsed.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* spriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that file added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    std::size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addFromText(const std::string& plistPath, const std::string& text, Texture2D* texture,
                     const std::string& textureFile);
    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;
};

}  // namespace eng
