#include <gtest/gtest.h>

#include <cstdlib>

#include "RoundTestSupport.h"

namespace {
// Every test starts from the same dealer and fresh item pools, whatever ran
// before it in this process (the pools keep the themes merged into them).
class FreshRoundState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        srand48(20261224);
        Item::purge();
        Item::init_items__();
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RoundEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRoundState);
    return RUN_ALL_TESTS();
}
