#pragma once
// A small JSON-like value tree. Scene files, designer-set fields and console answers
// pass through it, so only one translation unit needs the JSON library.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "platform/core/result.hpp"

namespace bayline {

class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;  // keeps file order

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(static_cast<double>(i)) {}
    Value(std::int64_t i) : data_(static_cast<double>(i)) {}
    Value(float f) : data_(static_cast<double>(f)), isFloat_(true) {}
    Value(double d) : data_(d) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    [[nodiscard]] bool isNull() const { return data_.index() == 0; }
    [[nodiscard]] bool isBool() const { return data_.index() == 1; }
    [[nodiscard]] bool isNumber() const { return data_.index() == 2; }
    [[nodiscard]] bool isString() const { return data_.index() == 3; }
    [[nodiscard]] bool isArray() const { return data_.index() == 4; }
    [[nodiscard]] bool isObject() const { return data_.index() == 5; }
    // True when the number came from a 32-bit float (printed in its shortest float form).
    [[nodiscard]] bool isFloat() const { return isFloat_; }

    [[nodiscard]] bool asBool() const { return std::get<1>(data_); }
    [[nodiscard]] double asNumber() const { return std::get<2>(data_); }
    // The number as an int when it is a whole number an int can hold; nullopt otherwise
    // (not a number, a fraction, beyond int, not finite). Casting such a double is undefined.
    [[nodiscard]] std::optional<int> asWholeInt() const;
    [[nodiscard]] const std::string& asString() const { return std::get<3>(data_); }
    [[nodiscard]] const Array& asArray() const { return std::get<4>(data_); }
    [[nodiscard]] Array& asArray() { return std::get<4>(data_); }
    [[nodiscard]] const Object& asObject() const { return std::get<5>(data_); }
    [[nodiscard]] Object& asObject() { return std::get<5>(data_); }

    // Member lookup on an object value; nullptr when absent or not an object.
    [[nodiscard]] const Value* find(std::string_view key) const;
    void set(std::string key, Value v);

    [[nodiscard]] std::string typeName() const;
    // Compact one-line JSON; floats use the shortest text that reads back to the same float.
    [[nodiscard]] std::string toJson() const;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> data_;
    bool isFloat_ = false;
};

// Parsing JSON text; the error names the byte position and what went wrong.
[[nodiscard]] Result<Value> parseJson(std::string_view text);
// A data file. A tool that writes one says so at its top ("generated": "by tools/... ; do
// not edit"); that note is for people, so it is checked to be text and dropped here, and no
// reader sees it.
[[nodiscard]] Result<Value> loadJsonFile(const std::filesystem::path& file);
// Shortest decimal text that reads back to the same float.
[[nodiscard]] std::string formatFloat(float f);

// Builds "a.b[2].c" style JSON paths for error messages.
class JsonPath {
public:
    JsonPath() = default;
    [[nodiscard]] JsonPath key(std::string_view k) const;
    [[nodiscard]] JsonPath index(std::size_t i) const;
    [[nodiscard]] const std::string& str() const { return text_; }

private:
    std::string text_;
};

}  // namespace bayline
