/*
 * Turns sprite sheet files into frames that can be looked up by name. The public loaders read the
 * file and hand its text to one shared routine, which finds the picture, decodes each entry and
 * stores the frame. Two maps work together: one owns a reference to each named frame, the other
 * remembers which names a file brought in. The second map is also what makes repeated loads do
 * nothing, so the removal calls that work on files or on the whole cache have to keep it up to
 * date.
 */
#include "engine/core/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Plist.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

namespace {

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& ext) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, so "sheets.v2/hero" becomes
    // "sheets.v2/hero.png" and is not cut at "sheets".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

float num(const PlistValue& v) { return static_cast<float>(v.number()); }

// One frame's geometry from any of the sheet formats.
bool readFrame(const PlistValue& d, int format, Rect& rect, bool& rotated, Vec2& offset, Size& source) {
    rotated = false;
    float x = 0, y = 0, w = 0, h = 0;
    if (format == 0) {
        rect = Rect(num(d["x"]), num(d["y"]), num(d["width"]), num(d["height"]));
        offset = Vec2(num(d["offsetX"]), num(d["offsetY"]));
        source = Size(num(d["originalWidth"]), num(d["originalHeight"]));
        // A sheet without original sizes is treated as untrimmed, so the source size falls back to
        // the rectangle's own.
        if (source.width == 0 && source.height == 0) source = rect.size;
        return true;
    }
    // Format 3 has its own key names; every other nonzero format is read with the second set. Only
    // an unreadable rectangle rejects the frame, while a missing offset means zero and a missing
    // source size means the rectangle's size.
    const char* rectKey = format == 3 ? "textureRect" : "frame";
    const char* offsetKey = format == 3 ? "spriteOffset" : "offset";
    const char* sourceKey = format == 3 ? "spriteSourceSize" : "sourceSize";
    const char* rotatedKey = format == 3 ? "textureRotated" : "rotated";
    if (!parsePlistRect(d[rectKey].text(), x, y, w, h)) return false;
    rect = Rect(x, y, w, h);
    float ox = 0, oy = 0;
    if (d.has(offsetKey)) parsePlistPoint(d[offsetKey].text(), ox, oy);
    offset = Vec2(ox, oy);
    float sw = w, sh = h;
    if (d.has(sourceKey)) parsePlistPoint(d[sourceKey].text(), sw, sh);
    source = Size(sw, sh);
    rotated = d[rotatedKey].boolean();
    if (format == 3 && d.has("spriteSize")) {
        // Format 3 gives the picture's own size separately.
        float sw2 = w, sh2 = h;
        // Parsed into separate variables so that rect keeps the size from textureRect when this
        // text cannot be read.
        if (parsePlistPoint(d["spriteSize"].text(), sw2, sh2)) rect.size = Size(sw2, sh2);
    }
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // The path alone decides whether a sheet is loaded: a second call returns true without looking
    // at textureFile, even if it names another picture.
    if (framesOfFile_.count(plist)) return true;
    auto text = FileUtils::getInstance().getFileData(plist);
    if (!text) {
        log("sprite frames: cannot read %s", plist.c_str());
        return false;
    }
    return addFromText(plist, *text, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (framesOfFile_.count(plist)) return true;
    auto text = FileUtils::getInstance().getFileData(plist);
    if (!text) {
        log("sprite frames: cannot read %s", plist.c_str());
        return false;
    }
    return addFromText(plist, *text, texture, std::string());
}

bool SpriteFrameCache::addFromText(const std::string& plistPath, const std::string& text, Texture2D* texture,
                                   const std::string& textureFile) {
    PlistValue root;
    std::string error;
    if (!parsePlist(text, root, error) || !root.isDict()) {
        log("sprite frames: %s is not a sheet: %s", plistPath.c_str(), error.c_str());
        return false;
    }
    const PlistValue& meta = root["metadata"];
    int format = static_cast<int>(meta["format"].number());
    // The picture is chosen in order: the caller's texture, the caller's file name, the name in
    // the metadata, then the sheet's own name. For "ui/hero.plist" naming "a.png" that gives
    // "ui/a.png"; with no name it gives "ui/hero.png".
    if (!texture) {
        std::string file = textureFile;
        if (file.empty()) {
            std::string named = meta["realTextureFileName"].text();
            if (named.empty()) named = meta["textureFileName"].text();
            file = named.empty() ? replaceExtension(plistPath, ".png") : directoryOf(plistPath) + named;
        }
        texture = TextureCache::getInstance().addImage(file);
        if (!texture) {
            log("sprite frames: the picture %s of %s cannot be loaded", file.c_str(), plistPath.c_str());
            return false;
        }
    }
    const PlistValue& frames = root["frames"];
    // This entry marks the file as loaded, so it is created only after parsing and the picture
    // have succeeded; a failed load can then be tried again. Skipped frames do not undo it.
    std::vector<std::string>& names = framesOfFile_[plistPath];
    for (const std::string& name : frames.keys()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size source;
        if (!readFrame(frames[name], format, rect, rotated, offset, source)) {
            log("sprite frames: frame %s of %s is malformed; skipped", name.c_str(), plistPath.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, source);
        if (!frame) continue;
        addSpriteFrame(frame, name);
        names.push_back(name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retain comes before the release below: if the same frame is added again under its name and
    // the cache holds the last reference, the opposite order would destroy it.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("sprite frames: no frame named %s", name.c_str());
        return nullptr;
    }
    // The cache keeps its reference, so a caller that needs the frame beyond a later removal must
    // retain it.
    return it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* f = it->second;
    frames_.erase(it);
    f->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(plist);
    if (it == framesOfFile_.end()) return;
    // The names are moved out first because erasing the entry destroys the list it holds.
    std::vector<std::string> names = std::move(it->second);
    framesOfFile_.erase(it);
    for (const std::string& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means that only the cache still holds the frame. The iterator is advanced
        // by erase before the release, so the map never contains a pointer to a destroyed frame.
        if (it->second->getReferenceCount() == 1) {
            SpriteFrame* f = it->second;
            it = frames_.erase(it);
            f->release();
        } else {
            ++it;
        }
    }
    // Files whose frames are all gone may be loaded again.
    for (auto it = framesOfFile_.begin(); it != framesOfFile_.end();) {
        bool any = false;
        for (const std::string& n : it->second) any = any || frames_.count(n);
        // A file with an empty name list is dropped here too, since any stays false.
        it = any ? std::next(it) : framesOfFile_.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both maps are emptied before the first release, so a destructor run by these releases finds
    // an empty cache. The explicit clear is needed because a moved-from map has no guaranteed
    // content.
    auto old = std::move(frames_);
    frames_.clear();
    framesOfFile_.clear();
    for (auto& [name, f] : old) f->release();
}

}  // namespace eng
