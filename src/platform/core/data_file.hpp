#pragma once
// The one way to read a JSON data file (level maps, materials, animation clips, the level
// carousel, and every table to come) into a typed record. A record lists its fields once,
// under their JSON keys, and says what the types cannot in a validate function:
//
//   struct ShopItem {
//       static constexpr SchemaVersion kSchemaVersion{1};   // the files' "schemaVersion"
//       std::string name;
//       int price = 0;
//       static void describeFields(FieldListOf<ShopItem> auto& f) {
//           f.required("name", &ShopItem::name).field("price", &ShopItem::price);
//       }
//   };
//   // Every problem with its JSON path; empty when the record is sound.
//   std::vector<FieldError> validate(const ShopItem& item);
//
//   Result<ShopItem> item = readDataFile<ShopItem>(assets.root() / "shop" / "items.json");
//
// The codecs read the file into the record and stop at the first value that does not fit
// its field; validate then reports every rule the record breaks. The error names the file,
// the JSON path and what was expected, one line per problem:
//   "levels/level_03.json: at bay.size: expected a width and a length above 0"
// The JSON library stays in value.cpp: this header includes only our own codecs.
#include <concepts>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/field_codec.hpp"
#include "platform/core/result.hpp"
#include "platform/core/value.hpp"

namespace bayline {

class Assets;

template <typename T>
concept DataRecord = DescribedRecord<T> && std::default_initializable<T> && requires(const T& record) {
    { validate(record) } -> std::same_as<std::vector<FieldError>>;
};

namespace detail {
// "FILE: at PATH: expected WHAT", a line per problem.
[[nodiscard]] Error dataFileError(const std::string& file, const std::vector<FieldError>& problems);
}  // namespace detail

// A document already parsed (a fuzz input, a test's text), named `file` in messages.
// `assets` serves the record's asset fields (textures of a material); a record with none
// needs no assets.
template <DataRecord T>
[[nodiscard]] Result<T> readDataDocument(const Value& document, const std::string& file, Assets* assets = nullptr) {
    FieldContext context(assets);
    T record{};
    if (auto e = Codec<T>::read(record, document, context, JsonPath())) return detail::dataFileError(file, {*e});
    if (auto problems = validate(record); !problems.empty()) return detail::dataFileError(file, problems);
    return record;
}

template <DataRecord T>
[[nodiscard]] Result<T> readDataFile(const std::filesystem::path& file, Assets* assets = nullptr) {
    auto document = loadJsonFile(file);
    if (!document) return Error{document.error()};
    return readDataDocument<T>(document.value(), file.string(), assets);
}

}  // namespace bayline
