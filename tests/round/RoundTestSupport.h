#pragma once
// Shared set-up of the round tests: the small hand-made catalogue under
// tests/fixtures/round, a player record in a temp folder of its own, and
// helpers that lay out a board by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameStorage.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "round/NormalFind.h"

class RoundEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        eng::setLogSink([](std::string const&) {});
        storage_.open(ROUND_FIXTURES_DIR);
        GuanKa::init_from_db();
        Item::init_items__();
    }
    void TearDown() override { storage_.close(); }

private:
    testsupport::GameStorage storage_;
};

inline GuanKa* level(std::string const& id) {
    GuanKa* found = GuanKa::getone(id);
    EXPECT_NE(found, nullptr) << "fixture level " << id;
    return found;
}

inline Item* item(std::string const& id) {
    Item* found = Item::getone(id);
    EXPECT_NE(found, nullptr) << "fixture item " << id;
    return found;
}

// Empties the round's board and slots so a test can lay out its own.
inline void clearBoard(NormalFind& round) {
    round.nodes.clear();
    round.nodes[0];
    round.catyNodes.clear();
    round.numberNodes.clear();
    round.mustCatys.clear();
    round.finishedCatys.clear();
    round.newFindSlots.clear();
    round.revealedTargets.clear();
    round.get_Affect_FindNodes();
    for (FindingOne& slot : round.finding) slot = FindingOne{};
    round.nextNodeId = 0;
}

// Puts a picture of the item upright with its centre at (x, y), registered
// the way the board registers what it places.
inline FindNode& put(NormalFind& round, std::string const& itemId, int x, int y, int layer = 0) {
    Item* it = item(itemId);
    FindNode node(layer, round.nextNodeId++, it);
    node.x = x;
    node.y = y;
    node.boxW = static_cast<int>(it->getW());
    node.boxH = static_cast<int>(it->getH());
    FindNode& placed = round.nodes[layer].emplace(node.id, node).first->second;
    if (round.isNumberMode()) {
        if (it->is_number) round.numberNodes[it->number].push_back(placed.id);
    } else if (round.isNamedTargetMode()) {
        round.on_birth_finditem__(&placed, false);
    }
    return placed;
}

inline void setSlots(NormalFind& round, std::vector<FindingOne> const& slots) {
    for (int s = 0; s < NormalFind::SLOT_COUNT; ++s)
        round.finding[s] = s < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(s)] : FindingOne{};
}
