#pragma once
// What a header needs to make its types designer-set fields, without the codecs that read
// and write them (platform/core/field_codec.hpp, included by the .cpp files that do).
//
// - An enum: specialise EnumNames<E> with `static constexpr std::array entries` of
//   {E, "Name"} pairs.
// - A plain record (one entry of a designer-set array, a data file): list its fields in
//     static void describeFields(FieldListOf<Record> auto& f) { f.field("CarPosition", &Record::CarPosition); }
//   As a template the list is compiled only where a codec reads or writes the record.
//   A record whose files carry a "schemaVersion" declares
//     static constexpr SchemaVersion kSchemaVersion{1};
// - A type with a codec of its own: declare `template <> struct Codec<T>` and its functions
//   beside the type, and define them in a .cpp that includes the codec. Every user of the
//   type then sees that codec, never a general one that happens to fit it.
#include <concepts>

namespace bayline {

class Value;
class JsonPath;
struct FieldError;
struct FieldContext;

template <typename T, typename Enable = void>
struct Codec;

template <typename E>
struct EnumNames;

template <typename Owner>
class FieldList;

template <typename List, typename Owner>
concept FieldListOf = std::same_as<List, FieldList<Owner>>;

// The "schemaVersion" a record's files carry; a file of any other version is refused.
struct SchemaVersion {
    int number = 1;
    bool required = true;   // false: a file may leave it out
};

}  // namespace bayline
