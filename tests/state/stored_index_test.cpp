/*
 * Checks that a stored list index is brought into the range of its list, first with bare numbers
 * and then through a preference store. Both tests also record the log, because a value that had to
 * be changed must leave a warning while a value already in range must leave nothing.
 */
#include "state/stored_index.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/core/prefs.hpp"
#include "support/log_guard.hpp"

namespace bayline::state {
namespace {

struct ClampCase {
    int stored;
    std::size_t count;
    int expected;
    bool warns;
};

TEST(StoredIndex, ClampsOutOfRangeValuesIntoTheListAndSaysSo) {
    // With three entries the valid indices are 0 to 2, so 2 passes unchanged and 3 becomes 2. An
    // empty list has no valid index, so even a stored 0 warns and the 0 that comes back selects
    // nothing.
    const std::vector<ClampCase> cases{
        {0, 3, 0, false},        {2, 3, 2, false},       {3, 3, 2, true},  {-1, 3, 0, true},
        {INT_MIN, 8, 0, true},   {INT_MAX, 8, 7, true},  {0, 1, 0, false}, {0, 0, 0, true},
        {5, 0, 0, true},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", " << c.count << " entries");
        // A new recorder for each case keeps the message count below to that case alone.
        test::LogRecorder log;
        EXPECT_EQ(clampStoredIndex("CarID", c.stored, c.count), c.expected);
        // This has to stop the test on a mismatch, since front() on an empty vector is undefined.
        ASSERT_EQ(log.messages.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            const log::Message& m = log.messages.front();
            EXPECT_EQ(m.level, log::Level::Warn);
            EXPECT_EQ(m.text, "stored CarID = " + std::to_string(c.stored) + " is outside the list of " +
                                  std::to_string(c.count) + " entries; using " + std::to_string(c.expected));
        }
    }
}

// Only getInt matters to the reader; the other operations are never called.
class IntOnlyStore final : public PrefStore {
public:
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::int32_t, std::less<>> ints;
    [[nodiscard]] std::int32_t getInt(std::string_view key) const override {
        const auto it = ints.find(key);
        // A missing key reads as 0, which is in range for a list of eight and so logs nothing.
        return it == ints.end() ? 0 : it->second;
    }
    [[nodiscard]] float getFloat(std::string_view) const override { return 0.f; }
    [[nodiscard]] std::string getString(std::string_view) const override { return {}; }
    void setInt(std::string_view key, std::int32_t value) override { ints[std::string(key)] = value; }
    void setFloat(std::string_view, float) override {}
    void setString(std::string_view, std::string_view) override {}
    void deleteAll() override { ints.clear(); }
};

TEST(StoredIndex, ReadsTheStoredKeyAndClampsIt) {
    IntOnlyStore store;
    test::LogRecorder log;
    EXPECT_EQ(readStoredIndex(store, "CurrentColor", 8), 0);  // never written: the first entry
    EXPECT_TRUE(log.messages.empty());
    store.setInt("CurrentColor", 9);
    store.setInt("CarID", 1);
    EXPECT_EQ(readStoredIndex(store, "CurrentColor", 8), 7);
    EXPECT_TRUE(log.contains("stored CurrentColor = 9"));
    EXPECT_EQ(readStoredIndex(store, "CarID", 8), 1);
}

}  // namespace
}  // namespace bayline::state
