#pragma once
// Internal: a map from pointers to slot numbers in one flat array (open addressing, linear probing, and
// backward-shift erase, so no tombstones). A lookup, insertion or erase touches one or two cache lines and
// never allocates once the table has grown to the world's size; std::unordered_map's erase walks a chain of
// separately allocated nodes and frees one, a cost a teardown of thousands of bodies pays for each.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ks::physics_detail {

template <class Key>
class PointerMap {
public:
    // The slot mapped to key, or -1.
    int Find(const Key* key) const {
        if (entries_.empty()) return -1;
        for (size_t i = Home(key);; i = (i + 1) & Mask()) {
            const Entry& e = entries_[i];
            if (e.key == key) return e.slot;
            if (!e.key) return -1;
        }
    }
    // Maps key (not null) to slot, replacing what it was mapped to.
    void Set(const Key* key, int slot) {
        if ((count_ + 1) * 2 > entries_.size()) Grow();
        for (size_t i = Home(key);; i = (i + 1) & Mask()) {
            Entry& e = entries_[i];
            if (e.key == key) {
                e.slot = slot;
                return;
            }
            if (!e.key) {
                e = {key, slot};
                ++count_;
                return;
            }
        }
    }
    void Erase(const Key* key) {
        if (entries_.empty()) return;
        size_t hole = Home(key);
        while (entries_[hole].key != key) {
            if (!entries_[hole].key) return;
            hole = (hole + 1) & Mask();
        }
        // Entries after the hole that could not sit at their home move back into it.
        for (size_t i = (hole + 1) & Mask(); entries_[i].key; i = (i + 1) & Mask()) {
            const size_t home = Home(entries_[i].key);
            if (((i - home) & Mask()) >= ((i - hole) & Mask())) {
                entries_[hole] = entries_[i];
                hole = i;
            }
        }
        entries_[hole] = {};
        --count_;
    }
    size_t Count() const { return count_; }
    // Room for `count` keys, so that Set grows nothing until there are more.
    void Reserve(size_t count) {
        while (count * 2 > entries_.size()) Grow();
    }

private:
    struct Entry {
        const Key* key = nullptr;
        int slot = -1;
    };
    size_t Mask() const { return entries_.size() - 1; }
    size_t Home(const Key* key) const {
        const auto bits = reinterpret_cast<uintptr_t>(key) >> 4;  // objects are at least 16-byte aligned
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & Mask();
    }
    void Grow() {
        std::vector<Entry> old;
        old.swap(entries_);
        entries_.resize(old.empty() ? 64 : old.size() * 2);
        count_ = 0;
        for (const Entry& e : old)
            if (e.key) Set(e.key, e.slot);
    }

    std::vector<Entry> entries_;  // a power of two in size, at most half full
    size_t count_ = 0;
};

}  // namespace ks::physics_detail
