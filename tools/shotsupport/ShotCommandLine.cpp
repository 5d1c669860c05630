/*
 * Turns argv into options in one pass from left to right, setting plain names aside as folders,
 * and checks the folders only once their count is right. The first problem met ends the reading
 * with a message and a status, so the caller should use the options only when no status comes
 * back.
 */
#include "ShotCommandLine.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace shotsupport {

namespace {

// What the map reads before its first frame; a folder without these is not
// the game's content.
const std::vector<std::string> kRequiredContent = {"db/guanka.table", "db/item.table", "db/theme.table",
                                                   "ini/config_all.kv", "ini/lang.zh.kv"};

std::string usage(const std::string& tool) { return "usage: " + tool + " [--lang zh|en] OUT_DIR [CONTENT_DIR]\n"; }

// Names the absent files joined by commas, or returns an empty string when all are there. A folder
// bearing a required name counts as missing, and so does a file that can't be examined. The list
// is the same for either language.
std::string missingContent(const std::string& dir) {
    std::string missing;
    std::error_code ec;
    for (const std::string& file : kRequiredContent) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / file, ec))
            missing += (missing.empty() ? "" : ", ") + file;
    }
    return missing;
}

}  // namespace

std::optional<int> readShotCommandLine(const std::string& tool, const std::string& about, int argc,
                                       const char* const* argv, ShotCommandLine& out) {
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help wins only over what follows it: an unknown option placed earlier has already
        // returned 2.
        if (arg == "--help" || arg == "-h") {
            std::printf("%s%s\n\n  --lang       the game's language, zh (default) or en\n"
                        "  OUT_DIR      where the PNGs go (made if missing)\n"
                        "  CONTENT_DIR  the game's content (default %s)\n",
                        usage(tool).c_str(), about.c_str(), SHOTSUPPORT_DEFAULT_CONTENT);
            return 0;
        }
        if (arg == "--lang") {
            // The value is consumed here, so it isn't taken for a folder. With --lang as the last
            // argument the value is empty and is refused below. When the option is repeated, the
            // last one counts.
            const std::string language = i + 1 < argc ? argv[++i] : "";
            if (language != "zh" && language != "en") {
                std::fprintf(stderr, "%s: --lang takes zh or en, not \"%s\"\n%s", tool.c_str(), language.c_str(),
                             usage(tool).c_str());
                return 2;
            }
            out.language = language;
            continue;
        }
        // Folders are plain names; a leading dash is a mistyped option, not
        // a folder to fill (write ./-name for such a folder).
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "%s: unknown option %s\n%s", tool.c_str(), arg.c_str(), usage(tool).c_str());
            return 2;
        }
        // A lone "-" gets here too, as the test above needs more than one character.
        folders.push_back(arg);
    }
    if (folders.empty() || folders.size() > 2) {
        std::fprintf(stderr, "%s", usage(tool).c_str());
        return 2;
    }
    out.outDir = folders[0];
    out.contentDir = folders.size() == 2 ? folders[1] : SHOTSUPPORT_DEFAULT_CONTENT;

    // Content is checked before OUT_DIR is made, so a wrong CONTENT_DIR leaves no new folder
    // behind.
    const std::string missing = missingContent(out.contentDir);
    if (!missing.empty()) {
        std::fprintf(stderr, "%s: CONTENT_DIR \"%s\" does not hold the game's content (missing %s)\n", tool.c_str(),
                     out.contentDir.c_str(), missing.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out.outDir, ec);
    if (ec || !std::filesystem::is_directory(out.outDir)) {
        std::fprintf(stderr, "%s: cannot make OUT_DIR \"%s\": %s\n", tool.c_str(), out.outDir.c_str(),
                     ec ? ec.message().c_str() : "it is not a folder");
        return 2;
    }
    // No status means the run may go on.
    return std::nullopt;
}

}  // namespace shotsupport
