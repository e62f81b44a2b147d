#include "levelplay/level_map.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/value.hpp"

namespace bayline::levelplay {
namespace {

constexpr int kSchemaVersion = 1;
constexpr float kDegPerRad = 57.29577951308232f;

// Reads one map, stopping at the first bad field with its path.
class MapReader {
public:
    explicit MapReader(std::string file) : file_(std::move(file)) {}

    [[nodiscard]] Error fail(const JsonPath& path, std::string_view expected) const {
        return Error{fmt::format("{}: at {}: expected {}", file_, path.str().empty() ? "(top)" : path.str(), expected)};
    }

    Result<void> keysIn(const Value& v, const JsonPath& p, std::initializer_list<std::string_view> allowed) const {
        if (!v.isObject()) return fail(p, "an object");
        for (const auto& [key, value] : v.asObject())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                std::string names;
                for (auto a : allowed) names += fmt::format("{}{}", names.empty() ? "" : ", ", a);
                return fail(p.key(key), fmt::format("one of {} (unknown field \"{}\")", names, key));
            }
        return {};
    }

    Result<float> number(const Value& v, const JsonPath& p) const {
        if (!v.isNumber() || !std::isfinite(v.asNumber())) return fail(p, "a number");
        return static_cast<float>(v.asNumber());
    }

    Result<float> positive(const Value& v, const JsonPath& p) const {
        auto n = number(v, p);
        if (n && !(*n > 0.0f)) return fail(p, "a number above 0");
        return n;
    }

    Result<glm::vec2> point(const Value& v, const JsonPath& p, std::string_view what = "[x, z] in metres") const {
        if (!v.isArray() || v.asArray().size() != 2 || !v.asArray()[0].isNumber() || !v.asArray()[1].isNumber())
            return fail(p, what);
        return glm::vec2(static_cast<float>(v.asArray()[0].asNumber()), static_cast<float>(v.asArray()[1].asNumber()));
    }

    Result<std::string> text(const Value& v, const JsonPath& p) const {
        if (!v.isString()) return fail(p, "a string");
        return v.asString();
    }

    Result<MapPose> pose(const Value& v, const JsonPath& p, std::initializer_list<std::string_view> extra = {}) const {
        std::vector<std::string_view> allowed{"at", "heading"};
        allowed.insert(allowed.end(), extra.begin(), extra.end());
        if (!v.isObject()) return fail(p, "an object with at and heading");
        for (const auto& [key, value] : v.asObject())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return fail(p.key(key), fmt::format("a known field (unknown \"{}\")", key));
        MapPose out;
        const Value* at = v.find("at");
        if (!at) return fail(p.key("at"), "[x, z] in metres");
        auto a = point(*at, p.key("at"));
        if (!a) return Error{a.error()};
        out.at = *a;
        if (const Value* h = v.find("heading")) {
            auto n = number(*h, p.key("heading"));
            if (!n) return Error{n.error()};
            out.headingDeg = *n;
        }
        return out;
    }

    Result<MapSegment> segment(const Value& v, const JsonPath& p) const {
        MapSegment s;
        const Value* from = v.isObject() ? v.find("from") : nullptr;
        const Value* to = v.isObject() ? v.find("to") : nullptr;
        if (!from) return fail(p.key("from"), "[x, z] in metres");
        if (!to) return fail(p.key("to"), "[x, z] in metres");
        auto f = point(*from, p.key("from"));
        if (!f) return Error{f.error()};
        auto t = point(*to, p.key("to"));
        if (!t) return Error{t.error()};
        if (glm::length(*t - *f) < 0.01f) return fail(p.key("to"), "a point apart from \"from\"");
        s.from = *f;
        s.to = *t;
        return s;
    }

    // Each entry of an optional list through `one`.
    template <typename T, typename F>
    Result<void> list(const Value& doc, std::string_view key, std::vector<T>& out, F one) const {
        const Value* v = doc.find(key);
        if (!v) return {};
        const JsonPath p = JsonPath().key(key);
        if (!v->isArray()) return fail(p, "an array");
        for (std::size_t i = 0; i < v->asArray().size(); ++i) {
            Result<T> item = one(v->asArray()[i], p.index(i));
            if (!item) return Error{item.error()};
            out.push_back(std::move(item).value());
        }
        return {};
    }

    Result<MapBay> bay(const Value& v, const JsonPath& p) const {
        auto base = pose(v, p, {"size", "stopAt"});
        if (!base) return Error{base.error()};
        MapBay b;
        b.pose = *base;
        if (const Value* size = v.find("size")) {
            auto s = point(*size, p.key("size"), "[width, length] in metres");
            if (!s) return Error{s.error()};
            if (!(s->x > 0.0f && s->y > 0.0f)) return fail(p.key("size"), "a width and a length above 0");
            b.size = *s;
        }
        if (const Value* stop = v.find("stopAt")) {
            if (!stop->isString() || (stop->asString() != "front" && stop->asString() != "back"))
                return fail(p.key("stopAt"), "\"front\" or \"back\"");
            b.stopAtFront = stop->asString() == "front";
        }
        return b;
    }

    Result<SolutionLeg> leg(const Value& v, const JsonPath& p) const {
        if (auto r = keysIn(v, p, {"drive", "speed", "to"}); !r) return Error{r.error()};
        SolutionLeg out;
        const Value* drive = v.find("drive");
        if (!drive || !drive->isString() || (drive->asString() != "forward" && drive->asString() != "reverse"))
            return fail(p.key("drive"), "\"forward\" or \"reverse\"");
        out.reverse = drive->asString() == "reverse";
        if (const Value* s = v.find("speed")) {
            auto n = positive(*s, p.key("speed"));
            if (!n) return Error{n.error()};
            out.speed = *n;
        }
        const Value* to = v.find("to");
        if (!to || !to->isArray() || to->asArray().empty()) return fail(p.key("to"), "an array of [x, z] waypoints");
        for (std::size_t i = 0; i < to->asArray().size(); ++i) {
            auto pt = point(to->asArray()[i], p.key("to").index(i));
            if (!pt) return Error{pt.error()};
            out.points.push_back(*pt);
        }
        return out;
    }

    Result<LevelMap> read(const Value& doc) const {
        if (auto r = keysIn(doc, JsonPath(),
                            {"schemaVersion", "name", "description", "difficulty", "lot", "start", "bay", "slots", "lines",
                             "walls", "kerbs", "cars", "cones", "movers", "checkpoints", "solution"});
            !r)
            return Error{r.error()};
        LevelMap map;
        map.file = file_;
        const Value* version = doc.find("schemaVersion");
        if (!version || !version->isNumber() || version->asNumber() != kSchemaVersion)
            return fail(JsonPath().key("schemaVersion"), fmt::format("schema version {}", kSchemaVersion));

        const Value* name = doc.find("name");
        if (!name || !name->isString() || name->asString().empty()) return fail(JsonPath().key("name"), "the level's name");
        map.name = name->asString();
        if (const Value* d = doc.find("description")) {
            auto t = text(*d, JsonPath().key("description"));
            if (!t) return Error{t.error()};
            map.description = *t;
        }
        if (const Value* d = doc.find("difficulty")) {
            if (!d->isNumber() || d->asNumber() < 1 || d->asNumber() > 10 || std::floor(d->asNumber()) != d->asNumber())
                return fail(JsonPath().key("difficulty"), "a whole number from 1 to 10");
            map.difficulty = static_cast<int>(d->asNumber());
        }

        const Value* lot = doc.find("lot");
        if (!lot) return fail(JsonPath().key("lot"), "the lot with center and size");
        if (auto r = keysIn(*lot, JsonPath().key("lot"), {"center", "size"}); !r) return Error{r.error()};
        if (const Value* c = lot->find("center")) {
            auto pt = point(*c, JsonPath().key("lot").key("center"));
            if (!pt) return Error{pt.error()};
            map.lotCenter = *pt;
        }
        const Value* size = lot->find("size");
        if (!size) return fail(JsonPath().key("lot").key("size"), "[width, length] in metres");
        auto s = point(*size, JsonPath().key("lot").key("size"), "[width, length] in metres");
        if (!s) return Error{s.error()};
        if (!(s->x > 0.0f && s->y > 0.0f)) return fail(JsonPath().key("lot").key("size"), "a width and a length above 0");
        map.lotSize = *s;

        const Value* start = doc.find("start");
        if (!start) return fail(JsonPath().key("start"), "the car's start pose");
        auto st = pose(*start, JsonPath().key("start"));
        if (!st) return Error{st.error()};
        map.start = *st;

        const Value* bayValue = doc.find("bay");
        if (!bayValue) return fail(JsonPath().key("bay"), "the parking bay");
        auto b = bay(*bayValue, JsonPath().key("bay"));
        if (!b) return Error{b.error()};
        map.bay = *b;

        auto poseOnly = [this](const Value& v, const JsonPath& p) { return pose(v, p); };
        if (auto r = list(doc, "slots", map.slots, poseOnly); !r) return Error{r.error()};
        if (auto r = list(doc, "cars", map.cars, poseOnly); !r) return Error{r.error()};
        if (auto r = list(doc, "lines", map.lines, [this](const Value& v, const JsonPath& p) -> Result<MapLine> {
                if (auto k = keysIn(v, p, {"from", "to", "color"}); !k) return Error{k.error()};
                MapLine line;
                auto seg = segment(v, p);
                if (!seg) return Error{seg.error()};
                line.segment = *seg;
                if (const Value* c = v.find("color")) {
                    if (!c->isString() || (c->asString() != "white" && c->asString() != "yellow"))
                        return fail(p.key("color"), "\"white\" or \"yellow\"");
                    line.yellow = c->asString() == "yellow";
                }
                return line;
            });
            !r)
            return Error{r.error()};
        if (auto r = list(doc, "walls", map.walls, [this](const Value& v, const JsonPath& p) -> Result<MapWall> {
                if (auto k = keysIn(v, p, {"from", "to", "height", "thickness"}); !k) return Error{k.error()};
                MapWall wall;
                auto seg = segment(v, p);
                if (!seg) return Error{seg.error()};
                wall.segment = *seg;
                for (auto [key, field] : {std::pair{"height", &wall.height}, std::pair{"thickness", &wall.thickness}})
                    if (const Value* f = v.find(key)) {
                        auto n = positive(*f, p.key(key));
                        if (!n) return Error{n.error()};
                        *field = *n;
                    }
                return wall;
            });
            !r)
            return Error{r.error()};
        if (auto r = list(doc, "kerbs", map.kerbs, [this](const Value& v, const JsonPath& p) -> Result<MapSegment> {
                if (auto k = keysIn(v, p, {"from", "to"}); !k) return Error{k.error()};
                return segment(v, p);
            });
            !r)
            return Error{r.error()};
        if (auto r = list(doc, "cones", map.cones, [this](const Value& v, const JsonPath& p) { return point(v, p); }); !r)
            return Error{r.error()};
        if (auto r = list(doc, "movers", map.movers, [this](const Value& v, const JsonPath& p) -> Result<MapMover> {
                auto base = pose(v, p, {"clip"});
                if (!base) return Error{base.error()};
                const Value* clip = v.find("clip");
                if (!clip || !clip->isString() || clip->asString().empty())
                    return fail(p.key("clip"), "the name of an animation clip");
                return MapMover{*base, clip->asString()};
            });
            !r)
            return Error{r.error()};
        if (auto r = list(doc, "checkpoints", map.checkpoints,
                          [this](const Value& v, const JsonPath& p) -> Result<MapCheckpoint> {
                              auto base = pose(v, p, {"width"});
                              if (!base) return Error{base.error()};
                              MapCheckpoint c{*base};
                              if (const Value* w = v.find("width")) {
                                  auto n = positive(*w, p.key("width"));
                                  if (!n) return Error{n.error()};
                                  c.width = *n;
                              }
                              return c;
                          });
            !r)
            return Error{r.error()};

        if (!doc.find("solution")) return fail(JsonPath().key("solution"), "the solution's legs");
        if (auto r = list(doc, "solution", map.solution, [this](const Value& v, const JsonPath& p) { return leg(v, p); }); !r)
            return Error{r.error()};
        if (map.solution.empty()) return fail(JsonPath().key("solution"), "at least one leg");
        return map;
    }

private:
    std::string file_;
};

}  // namespace

glm::vec2 headingDirection(float headingDeg) {
    const float r = headingDeg / kDegPerRad;
    return {std::sin(r), std::cos(r)};
}

float headingOf(glm::vec2 direction) { return std::atan2(direction.x, direction.y) * kDegPerRad; }

Result<LevelMap> parseLevelMap(const Value& document, const std::string& file) { return MapReader(file).read(document); }

Result<LevelMap> loadLevelMap(const std::filesystem::path& file) {
    auto doc = loadJsonFile(file);
    if (!doc) return Error{fmt::format("{}: {}", file.filename().string(), doc.error())};
    return parseLevelMap(doc.value(), file.filename().string());
}

std::string levelMapFileName(int levelIndex) { return fmt::format("level_{:02}.json", levelIndex + 1); }

Result<std::vector<LevelMap>> loadLevelMaps(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("level_") && name.ends_with(".json")) found.push_back(name);
    }
    if (ec) return Error{fmt::format("cannot list {}: {}", folder.string(), ec.message())};
    std::sort(found.begin(), found.end());
    std::vector<LevelMap> maps;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string expected = levelMapFileName(static_cast<int>(i));
        if (found[i] != expected)
            return Error{fmt::format("{}: level maps are numbered from level_01.json with no gap; expected {} here",
                                     found[i], expected)};
        auto map = loadLevelMap(folder / found[i]);
        if (!map) return Error{map.error()};
        maps.push_back(std::move(map).value());
    }
    if (maps.empty()) return Error{fmt::format("{}: no level maps (level_01.json ...)", folder.string())};
    return maps;
}

}  // namespace bayline::levelplay
