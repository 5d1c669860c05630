#pragma once
// Shared set-up of the rules tests: the small hand-made content under
// tests/fixtures/data, and a player store in a temp folder of this process.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "GameStorage.h"
#include "services/events/ComEventDispacher.h"
#include "services/texts/LangFactory.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/Theme.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "player/PlayerClock.h"
#include "player/UserData.h"

inline void PrintTo(const PointF& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

// Puts the 48-bit generator in the state whose next lrand48() is `next`.
inline void setNextDraw(long next) {
    const std::uint64_t a = 0x5DEECE66Dull, c = 0xB, mask = (1ull << 48) - 1;
    std::uint64_t inverse = a;  // Newton steps: the inverse of a modulo 2^64
    for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
    const std::uint64_t after = static_cast<std::uint64_t>(next) << 17;  // a draw is bits 47..17
    const std::uint64_t before = ((after - c) * inverse) & mask;
    unsigned short state[3] = {static_cast<unsigned short>(before), static_cast<unsigned short>(before >> 16),
                               static_cast<unsigned short>(before >> 32)};
    seed48(state);
}

// Points the game at the fixture content and forgets every loaded catalogue.
inline void useFixtureContent() {
    eng::FileUtils::getInstance().setContentRoot(DATA_FIXTURES_DIR);
    eng::FileUtils::getInstance().setSearchPaths({});
    GuanKa::purge();
    GuidWords::purge();
    Theme::purge();
    Item::purge();
    Config::shared()->reload();
    LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
}

// An empty player store and a record freshly built from it.
inline UserData* freshPlayer() {
    eng::Settings::getInstance().clear();
    return UserData::reload();
}

// Opens the store in a temp folder for the whole test program.
class RulesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        storage_.open(DATA_FIXTURES_DIR);
        useFixtureContent();
    }
    void TearDown() override {
        PlayerClock::setSource({});
        storage_.close();
    }

private:
    testsupport::GameStorage storage_;
};

// Fixture base: fixture content, an empty record, a pinned clock.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        now = 1'700'000'000;
        PlayerClock::setSource([this] { return now; });
        useFixtureContent();
        user = freshPlayer();
    }
    void TearDown() override { PlayerClock::setSource({}); }

    long long now = 0;
    UserData* user = nullptr;
};
