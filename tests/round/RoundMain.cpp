#include <gtest/gtest.h>

#include "RoundTestSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RoundEnvironment);
    return RUN_ALL_TESTS();
}
