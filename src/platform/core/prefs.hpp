#pragma once
// The saved-state store as the game sees it: string keys mapping to one 32-bit int,
// 32-bit float or string each. Reads of a missing key (or of a key stored under
// another type) give the type's zero value. Every change is written at once.
#include <cstdint>
#include <string>
#include <string_view>

namespace bayline {

class PrefStore {
public:
    virtual ~PrefStore() = default;
    [[nodiscard]] virtual std::int32_t getInt(std::string_view key) const = 0;
    [[nodiscard]] virtual float getFloat(std::string_view key) const = 0;
    [[nodiscard]] virtual std::string getString(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteAll() = 0;
    // Whether the key holds a value at all. Stores that cannot tell answer whether it reads
    // as anything but zero.
    [[nodiscard]] virtual bool contains(std::string_view key) const {
        return getInt(key) != 0 || getFloat(key) != 0.0f || !getString(key).empty();
    }
};

}  // namespace bayline
