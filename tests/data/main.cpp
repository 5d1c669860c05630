/*
 * Runs the rules tests inside one shared environment, which GoogleTest owns.
 */
#include <gtest/gtest.h>

#include "RulesTestEnv.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RulesEnvironment());
    return RUN_ALL_TESTS();
}
