// Test entry point: any error logged during a test fails it, unless the test
// holds an ExpectLogError guard (see log_guard.hpp).
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "support/log_guard.hpp"

namespace bayline::test {
int& expectedErrorDepth() {
    static int depth = 0;
    return depth;
}
}  // namespace bayline::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bayline::log::setStderrEnabled(std::getenv("BAYLINE_TEST_LOG") != nullptr);
    auto sink = bayline::log::addSink([](const bayline::log::Message& m) {
        if (m.level == bayline::log::Level::Error && bayline::test::expectedErrorDepth() == 0) {
            ADD_FAILURE() << "unexpected error logged: " << m.category << ": " << m.text;
        }
    });
    return RUN_ALL_TESTS();
}
