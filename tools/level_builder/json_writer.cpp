#include "json_writer.hpp"

#include <algorithm>
#include <vector>

namespace bayline::tools {
namespace {

bool isContainer(const Value& v) { return v.isArray() || v.isObject(); }

bool isScalarArray(const Value& v) {
    return v.isArray() && std::none_of(v.asArray().begin(), v.asArray().end(), isContainer);
}

// An array of scalars, or an object of scalars and such arrays: its entries are one-liners.
bool isFlat(const Value& v) {
    if (v.isArray()) return isScalarArray(v);
    return v.isObject() && std::all_of(v.asObject().begin(), v.asObject().end(), [](const auto& field) {
               return !isContainer(field.second) || isScalarArray(field.second);
           });
}

std::string spaces(std::size_t count) { return std::string(count, ' '); }

std::vector<std::string> entriesOf(const Value& v) {
    std::vector<std::string> entries;
    if (v.isArray())
        for (const auto& e : v.asArray()) entries.push_back(e.toJson());
    else
        for (const auto& [key, e] : v.asObject()) entries.push_back(Value(key).toJson() + ": " + e.toJson());
    return entries;
}

// Entries packed into lines, continuation lines one column in from the opening bracket at
// column `used`; false, writing nothing, when an entry would not fit on a line of its own.
bool fill(const Value& v, std::size_t used, std::size_t after, std::string& out) {
    const std::vector<std::string> entries = entriesOf(v);
    for (const auto& entry : entries)
        if (used + 1 + entry.size() + 1 + after > kJsonLineWidth) return false;
    std::size_t column = used + 1;
    out += v.isArray() ? "[" : "{";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool last = i + 1 == entries.size();
        const std::size_t end = last ? 1 + after : 1;   // "," or the closing bracket and what follows
        if (i > 0) {
            if (column + 1 + entries[i].size() + end > kJsonLineWidth) {
                out += "\n" + spaces(used + 1);
                column = used + 1;
            } else {
                out += " ";
                ++column;
            }
        }
        out += entries[i];
        out += last ? (v.isArray() ? "]" : "}") : ",";
        column += entries[i].size() + 1;
    }
    return true;
}

// `used` is how many columns the line holds before the value, `after` what follows it
// (the comma), so a value goes on one line only when the whole line fits.
void write(const Value& v, std::size_t depth, std::size_t used, std::size_t after, bool expand, std::string& out) {
    const std::string oneLine = v.toJson();
    const bool empty = (v.isArray() && v.asArray().empty()) || (v.isObject() && v.asObject().empty());
    const bool fits = used + oneLine.size() + after <= kJsonLineWidth;
    if (!isContainer(v) || empty || (!expand && fits)) {
        out += oneLine;
        return;
    }
    if (!expand && isFlat(v) && fill(v, used, after, out)) return;
    const std::string indent = spaces((depth + 1) * 2);
    if (v.isObject()) {
        const auto& fields = v.asObject();
        out += "{\n";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string key = Value(fields[i].first).toJson() + ": ";
            const bool last = i + 1 == fields.size();
            out += indent + key;
            write(fields[i].second, depth + 1, indent.size() + key.size(), last ? 0 : 1, false, out);
            out += last ? "\n" : ",\n";
        }
        out += spaces(depth * 2) + "}";
    } else {
        const auto& elements = v.asArray();
        out += "[\n";
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const bool last = i + 1 == elements.size();
            out += indent;
            write(elements[i], depth + 1, indent.size(), last ? 0 : 1, false, out);
            out += last ? "\n" : ",\n";
        }
        out += spaces(depth * 2) + "]";
    }
}

}  // namespace

std::string prettyJson(const Value& value) {
    std::string out;
    write(value, 0, 0, 0, true, out);
    out += "\n";
    return out;
}

}  // namespace bayline::tools
