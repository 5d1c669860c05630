/*
 * Walks a parsed scene document and collects one message for each resource the caller's lookup
 * cannot supply, carrying on after a problem so that one run reports them all. The sheets are
 * loaded first, because they fill the set of known frame names that later picture checks search.
 * The node tree follows, parents before children, and then the keys of the timeline's frame
 * tracks. Answers about a file's presence are remembered per path for the length of the run.
 */
#include "engine/scenefile/SceneContentCheck.h"

#include <map>
#include <set>

#include "engine/scenefile/SheetFrames.h"
#include "engine/widgets/BitmapFontFormat.h"
#include "engine/widgets/FontCache.h"

namespace eng {

namespace {

// Keeps the slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// "menu.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class ContentChecker {
public:
    ContentChecker(const std::string& fileName, const SceneContentLookup& lookup)
        : fileName_(fileName), lookup_(lookup) {}

    std::vector<std::string> run(const SceneDocument& doc) {
        for (std::size_t i = 0; i < doc.sheets.size(); ++i) loadSheet(doc.sheets[i], "sheets[" + std::to_string(i) + "]");
        checkNode(doc.root);
        for (const auto& track : doc.timeline.tracks)
            for (std::size_t k = 0; k < track.keys.size(); ++k)
                if (track.property == SceneProperty::Frame)
                    checkPicture(track.keys[k].picture, track.place + ".keys[" + std::to_string(k) + "]", "value");
        // The messages are moved out, so a checker object serves for a single run.
        return std::move(errors_);
    }

private:
    void error(const std::string& place, const std::string& what) {
        errors_.push_back(fileName_ + ": " + place + ": " + what);
    }

    bool exists(const std::string& path) {
        auto it = existing_.find(path);
        if (it != existing_.end()) return it->second;
        // Without an `exists` callback the whole file is read just to learn that it is there. Both
        // outcomes are stored, so a path named by many nodes costs one lookup.
        bool found = lookup_.exists ? lookup_.exists(path) : lookup_.read(path).has_value();
        existing_[path] = found;
        return found;
    }

    void loadSheet(const std::string& sheet, const std::string& place) {
        auto text = lookup_.read(sheet);
        if (!text) {
            error(place, "sprite sheet \"" + sheet + "\" not found");
            return;
        }
        std::string why;
        auto frames = readSheetFrames(*text, why);
        // A sheet that fails here adds no frame names, so nodes using its frames are reported as
        // well, unless another sheet has the same names.
        if (!frames) {
            error(place, "sprite sheet \"" + sheet + "\" cannot be read: " + why);
            return;
        }
        // A sheet without a picture in its metadata uses its own name with ".png".
        std::string picture = frames->texture.empty()
                                  ? (endsWith(sheet, ".plist") ? sheet.substr(0, sheet.size() - 6) : sheet) + ".png"
                                  : folderOf(sheet) + frames->texture;
        // For "ui/menu.plist", a metadata texture "atlas.png" is looked for as "ui/atlas.png";
        // with no texture the six characters of ".plist" are cut and "ui/menu.png" is tried. A
        // missing picture does not end the load: the frame names below still count, which spares
        // each user of the sheet a second message.
        if (!exists(picture)) error(place, "the picture \"" + picture + "\" of sheet \"" + sheet + "\" not found");
        for (const auto& f : frames->frames) frames_.insert(f);
    }

    void checkFile(const std::string& path, const std::string& place, const std::string& field, const char* what) {
        // An empty path means the field was not given, which passes; a menu item without a
        // disabled picture is one such case.
        if (!path.empty() && !exists(path))
            error(place, std::string(what) + " \"" + path + "\" (" + field + ") not found");
    }

    void checkPicture(const ScenePicture& picture, const std::string& place, const std::string& field) {
        // A frame name takes precedence: when it is set, the file path is not looked at.
        if (picture.isFrame()) {
            if (!frames_.count(picture.frame))
                error(place, "frame \"" + picture.frame + "\" (" + field + ") is in none of the file's sheets");
        } else {
            checkFile(picture.file, place, field, "picture");
        }
    }

    void checkNode(const SceneNodeDef& node) {
        const std::string& place = node.place;
        switch (node.type) {
        case SceneNodeType::Sprite:
        case SceneNodeType::Scale9:
            checkPicture(node.picture, place, node.picture.isFrame() ? "frame" : "file");
            break;
        case SceneNodeType::MenuItemImage:
            checkPicture(node.normal, place, "normal");
            checkPicture(node.selected, place, "selected");
            checkPicture(node.disabled, place, "disabled");
            break;
        case SceneNodeType::Particles: checkPicture(node.particles.texture, place, "texture"); break;
        case SceneNodeType::Label:
            // Other names are taken as system fonts, which fall back to the bundled font when
            // drawn, so there is no file to demand.
            if (isFontFileName(node.font)) checkFile(node.font, place, "font", "font");
            break;
        case SceneNodeType::BitmapLabel: checkBitmapFont(node.fnt, place); break;
        default: break;
        }
        // Runs for every node type, including those that name no resource themselves, since their
        // children may.
        for (const auto& child : node.children) checkNode(child);
    }

    void checkBitmapFont(const std::string& fnt, const std::string& place) {
        // The descriptor has to be read, not just found, because its page pictures are named
        // inside it. Unlike checkFile, an empty path gets no exemption here.
        auto text = lookup_.read(fnt);
        if (!text) {
            error(place, "bitmap font \"" + fnt + "\" (fnt) not found");
            return;
        }
        auto parsed = parseBitmapFont(*text);
        if (!parsed.font) {
            error(place, "bitmap font \"" + fnt + "\" cannot be read: " + parsed.error);
            return;
        }
        for (const auto& [id, file] : parsed.font->pages) {
            std::string page = bitmapFontPagePath(fnt, file);
            if (!exists(page)) error(place, "page picture \"" + page + "\" of bitmap font \"" + fnt + "\" not found");
        }
    }

    std::string fileName_;
    // Held by reference: the caller's lookup must outlive the checker.
    const SceneContentLookup& lookup_;
    std::set<std::string> frames_;
    std::map<std::string, bool> existing_;
    std::vector<std::string> errors_;
};

}  // namespace

std::vector<std::string> checkSceneContent(const SceneDocument& doc, const std::string& fileName,
                                           const SceneContentLookup& lookup) {
    return ContentChecker(fileName, lookup).run(doc);
}

}  // namespace eng
