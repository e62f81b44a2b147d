#pragma once
// The saved state as one run saw it: a store in front of the real one that remembers, for
// every key the run read or set, what the key held when the run first touched it. A
// recording keeps those first values so a replay starts from the same saved state; the
// end state lists the keys whose value the run changed.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/prefs.hpp"

namespace bayline::app {

// What a key reads as under each type: a key holds one type, the others read zero.
struct StoredValue {
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
    // Bit for bit: a float that went from 0 to -0 changed.
    [[nodiscard]] bool operator==(const StoredValue& other) const;
};

struct ChangedKey {
    std::string key;
    StoredValue before;
    StoredValue after;
};

class StoreJournal final : public PrefStore {
public:
    // Sees each key's value the first time the run touches it (a recording writes it down).
    using FirstTouch = std::function<void(const std::string& key, const StoredValue& value)>;
    explicit StoreJournal(PrefStore& inner, FirstTouch onFirstTouch = {});

    [[nodiscard]] std::int32_t getInt(std::string_view key) const override;
    [[nodiscard]] float getFloat(std::string_view key) const override;
    [[nodiscard]] std::string getString(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteAll() override;
    [[nodiscard]] bool contains(std::string_view key) const override;

    // Every key touched so far, with the value it had at first touch.
    [[nodiscard]] const std::map<std::string, StoredValue, std::less<>>& firstValues() const { return first_; }
    // The touched keys that now read differently, in key order.
    [[nodiscard]] std::vector<ChangedKey> changes() const;
    [[nodiscard]] StoredValue current(std::string_view key) const;

private:
    void touch(std::string_view key) const;

    PrefStore& inner_;
    FirstTouch onFirstTouch_;
    mutable std::map<std::string, StoredValue, std::less<>> first_;
};

// An in-memory store that starts with given values: a replay's saved state.
class SeededStore final : public PrefStore {
public:
    explicit SeededStore(std::map<std::string, StoredValue, std::less<>> values) : values_(std::move(values)) {}

    [[nodiscard]] std::int32_t getInt(std::string_view key) const override;
    [[nodiscard]] float getFloat(std::string_view key) const override;
    [[nodiscard]] std::string getString(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteAll() override { values_.clear(); }
    [[nodiscard]] bool contains(std::string_view key) const override { return find(key) != nullptr; }

private:
    [[nodiscard]] const StoredValue* find(std::string_view key) const;
    std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace bayline::app
