// scenefile: checks scene files (.sbi) and prints their timeline length.
//
//   scenefile [--content DIR] FILE|FOLDER...
//
// FILE is a path on disk or a path under the content root; a FOLDER stands
// for every .sbi file below it, in name order. Every problem is
// printed as "FILE: PLACE: WHAT" on standard error; the exit status is 1 when
// any file has a problem, 2 for a wrong command line.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scenefile/SceneContentCheck.h"
#include "engine/scenefile/SceneDocument.h"

namespace fs = std::filesystem;

namespace {

void usage(std::ostream& out) {
    out << "usage: scenefile [--content DIR] FILE|FOLDER...\n"
           "Checks scene files (.sbi): their fields and keyframes, and that every picture,\n"
           "font, sheet and frame they name exists under the content root (default:\n"
           "the game's content folder). Prints each file's timeline length. A folder\n"
           "stands for every .sbi file below it.\n";
}

std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The name to print: the path below the content root when the file is there.
std::string displayName(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    fs::path abs = fs::weakly_canonical(file, ec);
    fs::path rootAbs = fs::weakly_canonical(root, ec);
    auto rel = abs.lexically_relative(rootAbs);
    if (!rel.empty() && rel.native().rfind("..", 0) != 0) return rel.generic_string();
    return file.generic_string();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path contentRoot = SHARPEYES_CONTENT_DIR;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        }
        if (arg == "--content") {
            if (i + 1 >= argc) {
                std::cerr << "scenefile: --content needs a folder\n";
                return 2;
            }
            contentRoot = argv[++i];
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            std::cerr << "scenefile: unknown option " << arg << "\n";
            usage(std::cerr);
            return 2;
        }
        files.push_back(arg);
    }
    if (files.empty()) {
        usage(std::cerr);
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) {
        std::cerr << "scenefile: content folder " << contentRoot.string() << " not found\n";
        return 2;
    }

    eng::SceneContentLookup lookup;
    lookup.read = [&](const std::string& path) { return readFile(contentRoot / path); };
    lookup.exists = [&](const std::string& path) {
        std::error_code e;
        return fs::is_regular_file(contentRoot / path, e);
    };

    bool failed = false;
    // Folders (on disk or under the content root) become their .sbi files.
    std::vector<std::string> expanded;
    for (const auto& arg : files) {
        fs::path folder = arg;
        if (!fs::is_directory(folder, ec) && folder.is_relative()) folder = contentRoot / arg;
        if (!fs::is_directory(folder, ec)) {
            expanded.push_back(arg);
            continue;
        }
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".sbi") found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        if (found.empty()) {
            // Nothing was checked: not a pass.
            std::cerr << arg << ": no .sbi files in this folder\n";
            failed = true;
        }
        expanded.insert(expanded.end(), found.begin(), found.end());
    }

    for (const auto& arg : expanded) {
        fs::path path = arg;
        std::optional<std::string> text = readFile(path);
        if (!text && path.is_relative()) {
            path = contentRoot / arg;
            text = readFile(path);
        }
        std::string name = text ? displayName(path, contentRoot) : arg;
        if (!text) {
            std::cerr << name << ": cannot be read (no such file)\n";
            failed = true;
            continue;
        }
        eng::SceneParseResult parsed = eng::parseSceneDocument(*text, name);
        std::vector<std::string> problems = parsed.errors;
        if (parsed.document) {
            auto missing = eng::checkSceneContent(*parsed.document, name, lookup);
            problems.insert(problems.end(), missing.begin(), missing.end());
        }
        for (const auto& p : problems) std::cerr << p << "\n";
        if (!problems.empty()) {
            failed = true;
            continue;
        }
        float length = parsed.document->timeline.length;
        std::printf("%s: timeline %g s (%ld frames at 30 fps)%s\n", name.c_str(), static_cast<double>(length),
                    std::lround(length * 30.0f), parsed.document->timeline.loop ? ", looping" : "");
    }
    return failed ? 1 : 0;
}
