// Test entry point: quiet engine log on standard error (tests read the log through LogCapture).
#include <gtest/gtest.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ks::Log::SetStandardErrorEnabled(false);
    return RUN_ALL_TESTS();
}
