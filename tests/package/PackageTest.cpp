// The Debian package as a player's machine gets it: built from this build,
// unpacked into a temporary root instead of /, and played from there without
// --content, so the program has to find the package's own content beside it
// and keep the player's record in the user's folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ProgramRun.h"
#include "TempDir.h"
#include "engine/core/Image.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::runProgram;

// Making the package compresses the whole content: longer than a game run.
constexpr std::chrono::seconds kPackingTimeLimit{600};

// Tries the folders of PATH from left to right, as a shell does, and returns the first path that
// access() reports as executable. With PATH unset it looks in /usr/bin and /bin. The tests take
// nullopt as a reason to skip, not to fail.
std::optional<std::string> findInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty element, as in "/usr/bin::/bin", means the current folder.
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// A file that cannot be opened gives an empty string and no error, so a missing file shows up at
// the caller as a failed contains() or an empty list.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An environment variable set for the programs this test starts, put back after.
class ScopedEnv {
public:
    // The old value is copied into a string before the change, because setenv() may invalidate the
    // pointer getenv() returned. A null value removes the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // An empty old_ means the variable did not exist before, which is not the same as an empty
    // value: the first is unset again, the second is set back to "".
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    // A copy would put the old value back a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The Debian packages content/CREDITS.md names as the content's sources.
std::vector<std::string> creditedDebianPackages() {
    std::vector<std::string> packages;
    const std::string credits = readFile(fs::path(SHARPEYES_CONTENT_DIR) / "CREDITS.md");
    const std::string marker = "(Debian package ";
    // Each hit is cut from behind the marker to the next ')': "(Debian package foo)" gives "foo".
    // The next search starts behind the marker just handled, so the loop moves on each time.
    for (std::size_t at = credits.find(marker); at != std::string::npos; at = credits.find(marker, at)) {
        at += marker.size();
        packages.push_back(credits.substr(at, credits.find(')', at) - at));
    }
    return packages;
}

TEST(PackageTest, TheUnpackedPackagePlaysFromItsOwnFoldersAndKeepsTheRecordInTheUsersFolder) {
    const std::optional<std::string> dpkgDeb = findInPath("dpkg-deb");
    if (!dpkgDeb) GTEST_SKIP() << "dpkg-deb is missing: the Debian package is built and checked on Debian only";
    // Asked before packing, so a machine without the tools skips at once instead of after a long
    // run of cpack.
    for (const char* tool : {"dpkg-shlibdeps", "file"}) {
        if (!findInPath(tool)) {
            GTEST_SKIP() << tool << " is missing (Debian packages dpkg-dev and file): the package's dependencies "
                                    "cannot be computed; scripts/install-deps dpkg-dev file installs them";
        }
    }
    const TempDir scratch;
    ASSERT_FALSE(scratch.path().empty());
    const fs::path out = scratch.file("out"), root = scratch.file("root"), home = scratch.file("home");

    // -B sends cpack's output to the scratch folder, so the search for the .deb below cannot pick
    // up one from an earlier build.
    const ProgramRun pack =
        runProgram(SHARPEYES_CPACK, {"-G", "DEB", "--config", SHARPEYES_CPACK_CONFIG, "-B", out.string()},
                   kPackingTimeLimit);
    ASSERT_EQ(pack.status, 0) << pack.output;
    std::vector<fs::path> debs;
    // Whatever else cpack leaves in the folder is passed over by its extension; exactly one
    // package has to remain.
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb") debs.push_back(entry.path());
    }
    ASSERT_EQ(debs.size(), 1u) << pack.output;
    const std::string deb = debs.front().string();

    // The control fields: our name and version, the libraries the program
    // links as dpkg-shlibdeps found them, the relay only recommended.
    auto field = [&](const std::string& name) {
        // dpkg-deb prints the bare value when asked for a single field. The status is checked with
        // EXPECT because ASSERT returns without a value, which a lambda returning a string does
        // not allow.
        const ProgramRun run = runProgram(*dpkgDeb, {"--field", deb, name});
        EXPECT_EQ(run.status, 0) << run.output;
        std::string value = run.output;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    };
    const std::string architecture = field("Architecture");
    // The architecture is read from the package itself, so the expected name fits the machine the
    // test runs on: "amd64" must give a file name ending in "_amd64.deb".
    EXPECT_EQ(debs.front().filename().string(), "sharp-eyes_" SHARPEYES_VERSION "_" + architecture + ".deb");
    EXPECT_EQ(field("Package"), "sharp-eyes");
    EXPECT_EQ(field("Version"), SHARPEYES_VERSION);
    EXPECT_EQ(field("Section"), "games");
    const std::string depends = field("Depends");
    // Debian puts the library's ABI number into the name of the libavcodec package, so only the
    // stem is given and the substring search accepts whichever number this system has.
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsqlite3-0", "libavcodec"}) {
        EXPECT_TRUE(contains(depends, library)) << library << " in " << depends;
    }
    EXPECT_FALSE(contains(depends, "nats-server")) << depends;
    EXPECT_EQ(field("Recommends"), "nats-server");

    // Nothing lands outside /usr.
    const ProgramRun listing = runProgram(*dpkgDeb, {"--contents", deb});
    ASSERT_EQ(listing.status, 0) << listing.output;
    for (const std::string& line : listing.lines()) {
        // A line of the listing starts with mode, owner, size and date; the path begins at "./".
        // The entry "./" is the root folder itself.
        const std::string path = line.substr(line.find("./"));
        EXPECT_TRUE(path == "./" || path.rfind("./usr/", 0) == 0) << line;
    }

    // Extracting only unpacks the files: no maintainer script runs and the system's package
    // database is not touched.
    const ProgramRun unpack = runProgram(*dpkgDeb, {"--extract", deb, root.string()});
    ASSERT_EQ(unpack.status, 0) << unpack.output;
    // Joined as strings on purpose: the installed paths are absolute, and the / operator of
    // fs::path would drop root in front of an absolute path.
    const fs::path program = root.string() + SHARPEYES_INSTALLED_PROGRAM;
    const fs::path content = root.string() + SHARPEYES_INSTALLED_CONTENT;
    const fs::path share = root / "usr/share";
    EXPECT_TRUE(fs::is_regular_file(program));
    EXPECT_TRUE(fs::is_regular_file(content / "db/guanka.table"));
    const std::string entry = readFile(share / "applications" / SHARPEYES_APP_ID ".desktop");
    // The line breaks on both sides make this match a whole line, so an extra category or an
    // option behind Exec would fail.
    EXPECT_TRUE(contains(entry, "\nCategories=Game;LogicGame;\n")) << entry;
    EXPECT_TRUE(contains(entry, "\nExec=" SHARPEYES_INSTALLED_PROGRAM "\n")) << entry;
    EXPECT_TRUE(fs::is_regular_file(share / "metainfo" / SHARPEYES_APP_ID ".metainfo.xml"));
    // An icon must have the size its folder name promises, since desktops choose the icon by that
    // folder.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        eng::Image icon;
        ASSERT_TRUE(icon.initWithFile((share / "icons/hicolor" / folder / "apps/sharp-eyes.png").string())) << folder;
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
    }
    EXPECT_TRUE(fs::is_regular_file(share / "man/man6/sharpeyes.6.gz"));
    const std::string copyright = readFile(share / "doc/sharp-eyes/copyright");
    const std::vector<std::string> credited = creditedDebianPackages();
    // Without this check an empty list would let the loop below pass without comparing anything.
    EXPECT_FALSE(credited.empty());
    for (const std::string& source : credited) EXPECT_TRUE(contains(copyright, source)) << source;

    // A player's first start, as from the menu: no options but the headless
    // run's, a home of its own and no XDG_DATA_HOME.
    const ScopedEnv homeEnv("HOME", home.c_str());
    // By the XDG base directory rules an unset XDG_DATA_HOME means $HOME/.local/share, which is
    // where the record is expected below.
    const ScopedEnv xdgEnv("XDG_DATA_HOME", nullptr);
    const fs::path script = scratch.file("menu.script"), shot = scratch.file("menu.png");
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program reads it. The shot comes before the quit, so the picture exists when
    // the run ends.
    std::ofstream(script) << "at 5.6 shot " << shot.string() << "\nat 6 quit\n";
    const ProgramRun play = runProgram(program.string(), {"--headless", "--script", script.string()});
    ASSERT_EQ(play.status, 0) << play.output;
    const fs::path record = home / ".local/share/sharpeyes";
    EXPECT_TRUE(contains(play.output, "files: content from " + content.string() + ", player data in " +
                                          record.string() + "/"))
        << play.output;
    EXPECT_TRUE(contains(readFile(record / "analytics.jsonl"), "\"text\":\"startScene\"")) << play.output;
    EXPECT_TRUE(fs::is_regular_file(record / "settings.sqlite"));
    eng::Image menu;
    ASSERT_TRUE(menu.initWithFile(shot.string())) << play.output;
    // White has a red value of 255, so anything below 200 shows that the logo has gone by the time
    // of the shot.
    EXPECT_LT(menu.pixelAt(400, 20).r, 200) << "the start menu's sky, not the logo's white";
    // The package's folders stay as they were unpacked.
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(root)) {
        // Checked after the run: a program that kept its record beside its content would have left
        // this file under root.
        EXPECT_NE(file.path().filename(), "settings.sqlite") << file.path();
    }
}

// The metainfo passes the AppStream checker (offline), the menu entry the
// desktop-entry checker.
TEST(PackageTest, TheMetainfoAndTheMenuEntryPassTheirCheckers) {
    const std::optional<std::string> appstreamcli = findInPath("appstreamcli");
    const std::optional<std::string> desktopFileValidate = findInPath("desktop-file-validate");
    if (!appstreamcli || !desktopFileValidate) {
        GTEST_SKIP() << "appstreamcli or desktop-file-validate is missing (Debian packages appstream and "
                        "desktop-file-utils)";
    }
    // --no-net keeps the checker from looking up the addresses in the metainfo, so the result does
    // not depend on a connection.
    const ProgramRun metainfo = runProgram(*appstreamcli, {"validate", "--no-net", "--explain", SHARPEYES_METAINFO});
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
    const ProgramRun entry = runProgram(*desktopFileValidate, {SHARPEYES_DESKTOP_ENTRY});
    EXPECT_EQ(entry.status, 0) << entry.output;
    // The desktop entry checker can print warnings and still exit with 0, so the output has to be
    // empty as well.
    EXPECT_EQ(entry.output, "") << "its warnings";
}

}  // namespace
