/*
 * Sends two messages through the log into a temporary folder and reads the file back to check
 * their level, topic and formatted text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline {

TEST(DebugLog, WritesEveryMessageToTheLogFileInTheDataFolder) {
    test::TempDir dir;
    ASSERT_TRUE(log::setLogFolder(dir.path()));
    log::info("levels", "time scale {}", 0);
    log::warn("store", "clamped {}", 7);
    // Closed before reading, so that nothing is still held in a buffer.
    log::closeLogFile();
    std::ifstream in(dir.path() / "bayline.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[info] levels: time scale 0"), std::string::npos);
    EXPECT_NE(text.str().find("[warn] store: clamped 7"), std::string::npos);
}

}  // namespace bayline
