#pragma once
// A table from a search cell's key to its record, open addressing with linear probing: the
// search looks a cell up for every move it tries, and a node-based map's allocation per new
// cell cost more than the lookups.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bayline::planner {

template <typename Record>
class CellTable {
public:
    explicit CellTable(std::size_t expected = 1024) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.resize(capacity);
    }

    // The record of `key`, a default one added when the table has none.
    Record& operator[](std::uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        Slot& slot = find(slots_, key);
        if (!slot.used) {
            slot = {key, Record{}, true};
            ++size_;
        }
        return slot.record;
    }

    [[nodiscard]] std::size_t size() const { return size_; }

private:
    struct Slot {
        std::uint64_t key = 0;
        Record record{};
        bool used = false;
    };

    static std::size_t hashOf(std::uint64_t key) {
        key ^= key >> 33;   // a 64-bit mix, so that neighbouring cells spread over the table
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }

    static Slot& find(std::vector<Slot>& slots, std::uint64_t key) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask)
            if (!slots[i].used || slots[i].key == key) return slots[i];
    }

    void grow() {
        std::vector<Slot> bigger(slots_.size() * 2);
        for (const Slot& slot : slots_)
            if (slot.used) find(bigger, slot.key) = slot;
        slots_.swap(bigger);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace bayline::planner
