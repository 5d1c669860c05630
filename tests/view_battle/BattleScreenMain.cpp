/*
 * Runs the battle screen tests inside one shared RoundScreenEnvironment.
 */
#include <gtest/gtest.h>

#include "RoundScreenSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RoundScreenEnvironment);
    return RUN_ALL_TESTS();
}
