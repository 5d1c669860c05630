#include <gtest/gtest.h>

#include "RoundScreenSupport.h"

// The effects play their shipped scene files here.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RoundScreenEnvironment(false));
    return RUN_ALL_TESTS();
}
