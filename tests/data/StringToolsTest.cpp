// Random numbers, splitting, colon lists and number texts.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RulesTestEnv.h"
#include "data/T_String.h"

namespace {

TEST(RandomNumbers, StayWithinTheirBounds) {
    srand48(12345);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(T_String::irand(1), 0);
        EXPECT_EQ(T_String::irand(0), 0);
        EXPECT_EQ(T_String::irand(4, 4), 4);
    }
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int k = T_String::irand(3, 5);
        ASSERT_GE(k, 3);
        ASSERT_LE(k, 5);
        seen.insert(k);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5})) << "both ends are reachable";
}

TEST(RandomNumbers, DrawInSinglePrecision) {
    // The draw is scaled in single precision: at the very top of the
    // generator's range the product rounds up to n, which gives 0.
    struct Case {
        long draw;
        int n;
        int expected;
    };
    const std::vector<Case> cases = {
        {0, 10, 0},
        {1L << 30, 10, 5},              // exactly half way
        {(1L << 31) - 1, 10, 0},        // rounds up to 10 in float
        {(1L << 31) - 1, 1000, 0},
        {(1L << 31) - 256, 10, 9},      // representable below 1.0
        {(1L << 31) - 1, INT_MAX, 0},   // 2^31 in float: beyond any int
        {(1L << 31) - 1, (1 << 25) - 1, 0},  // float(n) rounds above n
        {(1L << 31) - 64, (1 << 25) - 1, 0},
    };
    for (const Case& c : cases) {
        setNextDraw(c.draw);
        ASSERT_EQ(lrand48(), c.draw) << "generator set-up";
        setNextDraw(c.draw);
        EXPECT_EQ(T_String::irand(c.n), c.expected) << "draw " << c.draw << " n " << c.n;
    }
}

TEST(Splitting, KeepsInnerEmptyPiecesButNoTrailingOne) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"a,,b,", {"a", "", "b"}},
        {"", {}},
        {",", {""}},
        {",a", {"", "a"}},
        {"abc", {"abc"}},
    };
    for (const Case& c : cases) EXPECT_EQ(T_String::split(c.text, ','), c.pieces) << '"' << c.text << '"';

    std::vector<std::string> out = {"kept"};
    T_String::split("x:y", ':', out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"})) << "appends without clearing";
}

TEST(ColonLists, ParseAndWriteBack) {
    using Map = std::map<std::string, int>;
    struct Case {
        std::string text;
        Map map;
    };
    const std::vector<Case> cases = {
        {"1:3,2:1", {{"1", 3}, {"2", 1}}},
        {"a:1,a:2", {{"a", 1}}},  // the first value of a key wins
        {"12", {{"12", 12}}},     // a piece without ":" is its own value
        {"x:", {{"x", 0}}},
        {"k:-4", {{"k", -4}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(T_String::string2map_int(c.text), c.map) << c.text;

    EXPECT_EQ(T_String::map2string_int(T_String::string2map_int("1:3,2:1")), "1:3,2:1");
    EXPECT_EQ(T_String::map2string_int({{"b", 2}, {"a", -1}}), "a:-1,b:2") << "written in key order";
    EXPECT_EQ(T_String::map2string_int({}), "");
}

TEST(NumberTexts, FormatIntegersAndOneDecimal) {
    EXPECT_EQ(T_String::itoa(0), "0");
    EXPECT_EQ(T_String::itoa(-17), "-17");
    EXPECT_EQ(T_String::itoa(INT_MIN), "-2147483648");
    EXPECT_EQ(T_String::ftoa(2.25f), "2.2");  // 2.25 is exact; printf rounds half to even
    EXPECT_EQ(T_String::ftoa(1.96f), "2.0");
    EXPECT_EQ(T_String::ftoa(-0.5f), "-0.5");
}

}  // namespace
