// contentcheck: checks a content folder against everything the game assumes
// of its tables, texts, pictures, sheets, scene files, sounds and fonts.
//
//   contentcheck [CONTENT_DIR]
//
// Prints one line per problem ("FILE: ROW OR KEY: WHAT") and exits with 1
// when there is any, 0 when the content is sound, 2 on bad arguments.

#include <cstdio>
#include <filesystem>
#include <string>

#include "Checks.h"
#include "ContentData.h"

#ifndef CONTENTCHECK_DEFAULT_CONTENT
#define CONTENTCHECK_DEFAULT_CONTENT "content"
#endif

int main(int argc, char** argv) {
    std::string root = CONTENTCHECK_DEFAULT_CONTENT;
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: contentcheck [CONTENT_DIR]\n");
        return 2;
    }
    if (argc == 2) root = argv[1];
    if (!std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "contentcheck: %s is not a folder\n", root.c_str());
        return 2;
    }
    ContentData data(root);
    checkAll(data);
    for (const auto& p : data.problems()) std::printf("%s\n", p.line().c_str());
    if (!data.problems().empty()) {
        std::fprintf(stderr, "contentcheck: %zu problem(s) in %s\n", data.problems().size(), root.c_str());
        return 1;
    }
    std::fprintf(stderr, "contentcheck: %s is sound\n", root.c_str());
    return 0;
}
