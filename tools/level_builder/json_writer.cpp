#include "json_writer.hpp"

#include <algorithm>

namespace bayline::tools {
namespace {

bool isContainer(const Value& v) { return v.isArray() || v.isObject(); }

bool isScalarArray(const Value& v) {
    return v.isArray() && std::none_of(v.asArray().begin(), v.asArray().end(), isContainer);
}

std::string spaces(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

// `used` is how many columns the line holds before the value, `after` what follows it
// (the comma), so a value goes on one line only when the whole line fits.
void write(const Value& v, int depth, std::size_t used, std::size_t after, bool expand, std::string& out) {
    const std::string oneLine = v.toJson();
    const bool empty = (v.isArray() && v.asArray().empty()) || (v.isObject() && v.asObject().empty());
    const bool fits = used + oneLine.size() + after <= kJsonLineWidth;
    if (!isContainer(v) || empty || (!expand && (fits || isScalarArray(v)))) {
        out += oneLine;
        return;
    }
    const std::string indent = spaces(depth + 1);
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
        out += spaces(depth) + "}";
    } else {
        const auto& elements = v.asArray();
        out += "[\n";
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const bool last = i + 1 == elements.size();
            out += indent;
            write(elements[i], depth + 1, indent.size(), last ? 0 : 1, false, out);
            out += last ? "\n" : ",\n";
        }
        out += spaces(depth) + "]";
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
