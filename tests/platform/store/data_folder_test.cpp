/*
 * Checks which folder is chosen for saved data from a flag, XDG_DATA_HOME and HOME. A scoped
 * override sets the variables for each case and puts them back afterwards. The environment belongs
 * to the whole process, so these tests must not share it with other threads.
 */
#include "platform/store/data_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace bayline::store {
namespace {

// Sets or unsets an environment variable for one scope and restores it afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied before the change, since setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the override; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* name;
    std::optional<std::filesystem::path> flag;
    std::optional<std::string> xdgDataHome;
    std::filesystem::path expected;
};

TEST(DataFolder, PrefersTheFlagThenXdgDataHomeThenTheHomeFolder) {
    const std::vector<FolderCase> cases{
        {"flag wins", "/srv/saves", "/xdg", "/srv/saves"},
        {"xdg", std::nullopt, "/xdg/data", "/xdg/data/bayline"},
        {"empty flag ignored", std::filesystem::path(), "/xdg", "/xdg/bayline"},
        {"xdg unset", std::nullopt, std::nullopt, "/home/player/.local/share/bayline"},
        {"xdg empty", std::nullopt, "", "/home/player/.local/share/bayline"},
        {"xdg relative is invalid", std::nullopt, "data", "/home/player/.local/share/bayline"},
    };
    EnvOverride home("HOME", "/home/player");
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends with each pass, so no case sees the previous one's value.
        EnvOverride xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(defaultDataFolder(c.flag), c.expected);
    }
}

}  // namespace
}  // namespace bayline::store
