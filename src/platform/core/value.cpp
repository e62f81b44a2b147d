/*
 * Converts between JSON text and the Value tree. Reading parses with the JSON library and copies
 * its tree through fromNlohmann; writing walks the Value recursively in dump and appends to one
 * string. Read and parse failures come back as an Error, and loadJsonFile puts the file name in
 * front of them. JsonPath builds the field paths that such messages quote.
 */
#include "platform/core/value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/parse_number.hpp"

namespace bayline {
namespace {

// All numbers become doubles, so integers are exact only up to 2^53 in magnitude. The default
// branch turns the library's binary and discarded kinds into null.
Value fromNlohmann(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return Value();
        case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return Value(j.get<double>());
        case nlohmann::json::value_t::string: return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            Value::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(fromNlohmann(e));
            return Value(std::move(a));
        }
        case nlohmann::json::value_t::object: {
            Value::Object o;
            o.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), fromNlohmann(it.value()));
            return Value(std::move(o));
        }
        default: return Value();
    }
}

void appendEscaped(std::string& out, const std::string& s) {
    // The replace handler writes U+FFFD for invalid UTF-8, where the library's default would
    // throw. Valid non-ASCII text is kept unescaped.
    out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string formatDouble(double d) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(d)) return "null";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    // to_chars writes no terminator, so r.ptr marks the end of the text.
    return std::string(buf, r.ptr);
}

// A number made from a float is narrowed back before printing: 0.1f is held as 0.10000000149011612
// but comes out as 0.1.
void dump(const Value& v, std::string& out) {
    if (v.isNull()) out += "null";
    else if (v.isBool()) out += v.asBool() ? "true" : "false";
    else if (v.isNumber()) out += v.isFloat() ? formatFloat(static_cast<float>(v.asNumber())) : formatDouble(v.asNumber());
    else if (v.isString()) appendEscaped(out, v.asString());
    else if (v.isArray()) {
        out += '[';
        bool first = true;
        for (const auto& e : v.asArray()) {
            if (!first) out += ", ";
            first = false;
            dump(e, out);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.asObject()) {
            if (!first) out += ", ";
            first = false;
            appendEscaped(out, k);
            out += ": ";
            dump(e, out);
        }
        out += '}';
    }
}

}  // namespace

std::optional<int> Value::asWholeInt() const {
    if (!isNumber()) return std::nullopt;
    const auto whole = wholeNumberIn(asNumber(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!whole) return std::nullopt;
    return static_cast<int>(*whole);
}

const Value* Value::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (const auto& [k, v] : asObject())
        if (k == key) return &v;
    return nullptr;
}

void Value::set(std::string key, Value v) {
    // A value of another kind is discarded and becomes an object holding just this member.
    if (!isObject()) data_ = Object{};
    for (auto& [k, e] : asObject()) {
        if (k == key) {
            // A replaced member keeps its place in the order; a new one goes to the end.
            e = std::move(v);
            return;
        }
    }
    asObject().emplace_back(std::move(key), std::move(v));
}

std::string Value::typeName() const {
    // The cases follow the order of the alternatives in data_ and must change with it. The article
    // is part of the text, so it fits straight into "found a number".
    switch (data_.index()) {
        case 0: return "null";
        case 1: return "a boolean";
        case 2: return "a number";
        case 3: return "a string";
        case 4: return "an array";
        default: return "an object";
    }
}

std::string Value::toJson() const {
    std::string out;
    dump(*this, out);
    return out;
}

std::string formatFloat(float f) {
    if (!std::isfinite(f)) return "null";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

Result<Value> parseJson(std::string_view text) {
    try {
        return fromNlohmann(nlohmann::json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::parse_error& e) {
        return Error{fmt::format("not valid JSON at byte {}: {}", e.byte, e.what())};
    } catch (const nlohmann::json::exception& e) {
        // Not a syntax error but as fatal: a number too large for a double (1e999).
        return Error{fmt::format("not valid JSON: {}", e.what())};
    }
}

Result<Value> loadJsonFile(const std::filesystem::path& file) {
    // Binary mode keeps the byte positions in parse errors equal to those in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{fmt::format("{}: cannot be read", file.string())};
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto parsed = parseJson(buffer.str());
    if (!parsed) return Error{fmt::format("{}: {}", file.string(), parsed.error())};
    Value document = std::move(parsed).value();
    if (const Value* note = document.find("generated")) {
        if (!note->isString())
            return Error{fmt::format("{}: at generated: expected a note naming the tool that writes the file (found {})",
                                     file.string(), note->typeName())};
        auto& fields = document.asObject();
        // find returned a member, so the document is an object and the search cannot miss. The
        // erase leaves note dangling.
        fields.erase(std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.first == "generated"; }));
    }
    return document;
}

// Returns a new path and leaves this one unchanged, so one parent path serves all its fields. At
// the root no dot is written: "a", then "a.b".
JsonPath JsonPath::key(std::string_view k) const {
    JsonPath p;
    p.text_ = text_.empty() ? std::string(k) : text_ + "." + std::string(k);
    return p;
}

JsonPath JsonPath::index(std::size_t i) const {
    JsonPath p;
    p.text_ = fmt::format("{}[{}]", text_, i);
    return p;
}

}  // namespace bayline
