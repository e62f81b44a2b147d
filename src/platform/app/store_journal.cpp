/*
 * Provides two stores: one that passes calls to another store while noting first values, and one
 * that lives in memory. In the journal, reads, sets and contains go through touch before they
 * reach the inner store; changes later compares those notes with what the inner store reads now.
 * SeededStore can start from such a map of first values and answers from it alone.
 */
#include "platform/app/store_journal.hpp"

#include <bit>

namespace bayline::app {

bool StoredValue::operator==(const StoredValue& other) const {
    // Comparing bits also makes a NaN equal to itself, so an untouched NaN is not reported as
    // changed.
    return i == other.i && std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(other.f) && s == other.s;
}

StoreJournal::StoreJournal(PrefStore& inner, FirstTouch onFirstTouch)
    : inner_(inner), onFirstTouch_(std::move(onFirstTouch)) {}

// Reads the inner store directly, so looking at a key this way does not count as touching it.
StoredValue StoreJournal::current(std::string_view key) const {
    return StoredValue{inner_.getInt(key), inner_.getFloat(key), inner_.getString(key)};
}

// Must run before a set reaches the inner store, or the new value would be noted as the first one.
// It is const because the getters are, which is why first_ is mutable.
void StoreJournal::touch(std::string_view key) const {
    if (first_.find(key) != first_.end()) return;
    const auto& [at, added] = first_.emplace(std::string(key), current(key));
    // The key is already in the map when the callback runs, so reading that key through the
    // journal from inside it returns early and does not recurse.
    if (onFirstTouch_) onFirstTouch_(at->first, at->second);
}

bool StoreJournal::contains(std::string_view key) const {
    touch(key);
    return inner_.contains(key);
}
std::int32_t StoreJournal::getInt(std::string_view key) const {
    touch(key);
    return inner_.getInt(key);
}
float StoreJournal::getFloat(std::string_view key) const {
    touch(key);
    return inner_.getFloat(key);
}
std::string StoreJournal::getString(std::string_view key) const {
    touch(key);
    return inner_.getString(key);
}
void StoreJournal::setInt(std::string_view key, std::int32_t value) {
    touch(key);
    inner_.setInt(key, value);
}
void StoreJournal::setFloat(std::string_view key, float value) {
    touch(key);
    inner_.setFloat(key, value);
}
void StoreJournal::setString(std::string_view key, std::string_view value) {
    touch(key);
    inner_.setString(key, value);
}
// Keys never touched before the wipe stay unknown: their loss shows in the first read after.
void StoreJournal::deleteAll() { inner_.deleteAll(); }

// Compares end points only: a key that went from 1400 to 1500 is listed, but one that went back to
// 1400 is not.
std::vector<ChangedKey> StoreJournal::changes() const {
    std::vector<ChangedKey> out;
    for (const auto& [key, before] : first_) {
        StoredValue after = current(key);
        if (!(after == before)) out.push_back(ChangedKey{key, before, std::move(after)});
    }
    return out;
}

const StoredValue* SeededStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}
// A missing key and a key of another type both read 0; contains tells them apart.
std::int32_t SeededStore::getInt(std::string_view key) const {
    const StoredValue* v = find(key);
    return v ? v->i : 0;
}
float SeededStore::getFloat(std::string_view key) const {
    const StoredValue* v = find(key);
    return v ? v->f : 0.0f;
}
std::string SeededStore::getString(std::string_view key) const {
    const StoredValue* v = find(key);
    return v ? v->s : std::string();
}
// A set replaces the key's type, as the real store does.
void SeededStore::setInt(std::string_view key, std::int32_t value) { values_[std::string(key)] = StoredValue{value, 0.0f, {}}; }
// The whole value is replaced, so after setInt to 5 and setFloat to 2.5 the key reads 0 as an int.
void SeededStore::setFloat(std::string_view key, float value) { values_[std::string(key)] = StoredValue{0, value, {}}; }
void SeededStore::setString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = StoredValue{0, 0.0f, std::string(value)};
}

}  // namespace bayline::app
