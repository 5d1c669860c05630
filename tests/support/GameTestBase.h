#pragma once
// The start every test of the game's screens shares: a scratch folder of
// its own (the writable path, with the player's settings store in it), the
// shipped content with folders of the scratch folder searched first, a fresh
// player record and a fresh headless engine; and nothing that a test before
// it in the same process left behind: the picture loader's queue (dropped by
// the director's reset) and the item pools (which keep the themes a round
// merged into them).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameStorage.h"
#include "engine/backend/Headless.h"
#include "engine/core/Director.h"
#include "player/UserData.h"

namespace testsupport {

class GameTestBase : public ::testing::Test {
protected:
    // `searchFirst`: folders of the scratch folder searched before the content.
    void setUpGame(const std::vector<std::string>& searchFirst = {}) {
        dir = storage_.dir();
        ASSERT_TRUE(storage_.open(SHARPEYES_CONTENT_DIR, searchFirst)) << "no scratch folder or settings store";
        UserData::reload();
        eng::Director::getInstance()->reset();
        backend = std::make_unique<eng::HeadlessBackend>();
        ASSERT_TRUE(backend->ok());
    }

    void tearDownGame() {
        eng::Director::getInstance()->reset();
        backend.reset();
        storage_.close();
    }

    std::string dir;  // the scratch folder, removed after the test
    std::unique_ptr<eng::HeadlessBackend> backend;

private:
    GameStorage storage_;
};

}  // namespace testsupport
