#pragma once
// The command line every map screenshot tool takes: TOOL [--lang zh|en]
// OUT_DIR [CONTENT_DIR]. Checked before any frame runs, so a wrong folder is said
// at once instead of showing up as missing or empty pictures.

#include <optional>
#include <string>

namespace shotsupport {

struct ShotCommandLine {
    std::string outDir;      // made if missing
    std::string contentDir;  // the game's content; the source tree's by default
    std::string language = "zh";  // the texts and pictures shown
};

// Reads argv; on --help, a wrong count, an unknown option, an OUT_DIR that
// cannot be made or a CONTENT_DIR without the game's content it prints
// what is wrong (help to stdout) and returns the exit status to end with
// (0 for help, 2 otherwise). `about` is the tool's one-line description
// for --help.
std::optional<int> readShotCommandLine(const std::string& tool, const std::string& about, int argc,
                                       const char* const* argv, ShotCommandLine& out);

}  // namespace shotsupport
