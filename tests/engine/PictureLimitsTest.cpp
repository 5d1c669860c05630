// Pictures are measured by their header before they are decoded, and one
// that claims more than the game can hold is refused with a line naming it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Image.h"
#include "engine/decode/PictureHeader.h"

namespace {

// The folder comes from a path set at build time, so the seeds are found whatever directory the
// tests run from. The closing slash lets callers append a bare file name.
const std::string SEEDS = std::string(SHARPEYES_SOURCE_DIR) + "/tools/fuzz/seeds/picture/";

// Binary mode keeps each byte as stored. A file that cannot be opened gives an empty string rather
// than an error, so the header test checks for that before it measures anything.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Swaps in a sink that collects lines while the call runs, then puts the previous one back. The
// sink holds a reference to the local list, so it has to be gone before this function returns.
std::vector<std::string> logOf(const std::function<void()>& run) {
    std::vector<std::string> lines;
    auto previous = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    run();
    eng::setLogSink(previous);
    return lines;
}

TEST(PictureHeaderTest, PngAndJpegSayTheirSizeBeforeDecoding) {
    struct Case {
        std::string file;
        long long width, height;
    };
    // The expected sizes are what the headers claim, whatever picture data follows. The last two
    // claim 400,000,000 and 4,294,836,225 pixels.
    for (const Case& c : std::vector<Case>{{"small.png", 24, 16},
                                           {"small.jpg", 24, 16},
                                           {"claims-20000x20000.png", 20000, 20000},
                                           {"claims-65535x65535.png", 65535, 65535}}) {
        const std::string bytes = bytesOf(SEEDS + c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        const auto size = eng::pictureSizeFromHeader(bytes.data(), bytes.size());
        ASSERT_TRUE(size) << c.file;
        EXPECT_EQ(size->width, c.width) << c.file;
        EXPECT_EQ(size->height, c.height) << c.file;
        // Cut short, the header says nothing rather than something wrong.
        EXPECT_FALSE(eng::pictureSizeFromHeader(bytes.data(), 10)) << c.file;
    }
    // Neither a PNG nor a JPEG, so no size is given. The length is passed because the bytes
    // contain zeros.
    EXPECT_FALSE(eng::pictureSizeFromHeader("GIF89a\x01\x00\x01\x00", 10));
}

TEST(PictureHeaderTest, LimitsAreTheRenderersSideAndAPixelBudget) {
    struct Case {
        int maxSide;
        long long width, height;
        bool refused;
    };
    // A maxSide of 0 sets no limit on the side, which leaves the pixel budget: 4096 x 4096 is
    // exactly 16,777,216 and passes, 4097 x 4096 is 16,781,312 and does not. With a side limit of
    // 2048, 2049 x 10 is refused although it has only 20,490 pixels. The pair of 4294967295 has a
    // product beyond a signed 64-bit number, so it must be refused without wrapping round to a
    // small count.
    for (const Case& c : std::vector<Case>{{0, 1980, 720, false},
                                           {2048, 2048, 2048, false},
                                           {2048, 2049, 10, true},
                                           {2048, 10, 2049, true},
                                           {0, 4096, 4096, false},
                                           {0, 4097, 4096, true},
                                           {0, 20000, 20000, true},
                                           {0, 0, 10, true},
                                           {0, 4294967295, 4294967295, true},
                                           {0, 16777216, 1, false},
                                           {0, 16777217, 1, true}}) {
        eng::PictureLimits limits;
        limits.maxSide = c.maxSide;
        // The refusal is a text, and an empty one means that the picture may be decoded.
        EXPECT_EQ(!limits.refusal({c.width, c.height}).empty(), c.refused)
            << c.maxSide << ": " << c.width << " x " << c.height;
    }
}

// The 68-byte PNG that claims 20000 x 20000 pixels as a background: refused
// from its header (no gigabytes decoded), with the file and why in the log.
TEST(PictureHeaderTest, APictureClaimingTooMuchIsRefusedNamingTheFile) {
    for (const char* name : {"claims-20000x20000.png", "claims-65535x65535.png"}) {
        eng::Image picture;
        const std::string path = SEEDS + name;
        const std::vector<std::string> lines = logOf([&] { EXPECT_FALSE(picture.initWithFile(path)); });
        // Exactly one line is expected, and the test stops here otherwise because the checks below
        // index it.
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("more than the 16777216 pixels"), std::string::npos) << lines[0];
        EXPECT_TRUE(picture.empty());
    }
    // An ordinary picture from the same folder still loads, so the refusals above are not simply a
    // loader that fails on everything.
    eng::Image small;
    EXPECT_TRUE(small.initWithFile(SEEDS + "small.jpg"));
    EXPECT_EQ(small.width(), 24);
}

// 189 bytes whose pHYs chunk claims 1.5 GB kept the PNG decoder reading past
// the end for minutes (a fuzzing find, kept in the regressions).
TEST(PictureHeaderTest, APngChunkRunningPastTheEndIsRefusedBeforeDecoding) {
    const std::string bytes = bytesOf(std::string(SHARPEYES_SOURCE_DIR) +
                                      "/tools/fuzz/regressions/picture/png-chunk-past-the-end");
    // The case rests on this exact file: its chunk length is compared with what the 189 bytes can
    // hold.
    ASSERT_EQ(bytes.size(), 189u);
    EXPECT_EQ(eng::pngChunkProblem(bytes.data(), bytes.size()),
              "its pHYs chunk claims 1526726665 bytes, more than the file holds");
    eng::Image picture;
    // The loader has to turn the same bytes down itself, without the caller asking about chunks
    // first.
    EXPECT_FALSE(picture.initWithEncodedData(bytes.data(), bytes.size()));
    // A sound PNG gives an empty text, which stands for no problem found.
    const std::string good = bytesOf(SEEDS + "small.png");
    EXPECT_EQ(eng::pngChunkProblem(good.data(), good.size()), "");
}

TEST(PictureHeaderTest, AnEmptyFileSaysSo) {
    enginetest::TempDir dir;
    const std::string path = dir.file("empty.png");
    // The temporary stream creates the file and closes it at the end of the statement, leaving 0
    // bytes on disk.
    std::ofstream{path};
    eng::Image picture;
    const std::vector<std::string> lines = logOf([&] { EXPECT_FALSE(picture.initWithFile(path)); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path + " is not a picture I can read: the file is empty"), std::string::npos)
        << lines[0];
}

}  // namespace
