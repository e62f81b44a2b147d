#include "json_writer.hpp"

#include <algorithm>

namespace bayline::tools {
namespace {

bool allScalars(const Value::Array& a) {
    return std::all_of(a.begin(), a.end(), [](const Value& v) { return !v.isArray() && !v.isObject(); });
}

void write(const Value& v, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (v.isObject()) {
        const auto& o = v.asObject();
        if (o.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (std::size_t i = 0; i < o.size(); ++i) {
            out += indent + Value(o[i].first).toJson() + ": ";
            write(o[i].second, depth + 1, out);
            out += i + 1 < o.size() ? ",\n" : "\n";
        }
        out += closing + "}";
    } else if (v.isArray() && !allScalars(v.asArray())) {
        const auto& a = v.asArray();
        out += "[\n";
        for (std::size_t i = 0; i < a.size(); ++i) {
            out += indent;
            write(a[i], depth + 1, out);
            out += i + 1 < a.size() ? ",\n" : "\n";
        }
        out += closing + "]";
    } else {
        out += v.toJson();   // scalars and arrays of scalars stay on one line
    }
}

}  // namespace

std::string prettyJson(const Value& value) {
    std::string out;
    write(value, 0, out);
    out += "\n";
    return out;
}

}  // namespace bayline::tools
