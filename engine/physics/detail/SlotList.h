#pragma once
// Internal: records kept in stable slots. A record keeps its slot for its whole life, so components can
// hold the index; freed slots are reused last-freed first, which keeps iteration order a pure function of
// the order of additions and removals (and so the simulation deterministic).
// Removed records are kept as spares and handed out again by Take (T::Recycle resets one, keeping what is
// worth keeping, such as its Bullet objects): a respawn builds on a despawned enemy's records, and a
// removal neither frees nor, since the lists keep room for every slot, allocates.

#include <algorithm>
#include <memory>
#include <vector>

namespace ks::physics_detail {

template <class T>
class SlotList {
public:
    // A record to Add: a spare one, recycled, or a new one.
    std::unique_ptr<T> Take() {
        if (spare_.empty()) return std::make_unique<T>();
        std::unique_ptr<T> item = std::move(spare_.back());
        spare_.pop_back();
        item->Recycle();
        return item;
    }
    int Add(std::unique_ptr<T> item) {
        ++count_;
        if (!free_.empty()) {
            const int slot = free_.back();
            free_.pop_back();
            items_[static_cast<size_t>(slot)] = std::move(item);
            return slot;
        }
        items_.push_back(std::move(item));
        if (free_.capacity() < items_.capacity()) {
            free_.reserve(items_.capacity());
            spare_.reserve(items_.capacity());
        }
        return static_cast<int>(items_.size()) - 1;
    }
    // Makes spare records, each readied by `ready`, until `total` exist (in use and spare), with room in the
    // lists for all of them: done ahead, when what may join is made (a load, a spawn), so that its joining
    // mid-fight allocates nothing.
    template <class Ready>
    void Stock(size_t total, Ready&& ready) {
        const size_t have = static_cast<size_t>(count_) + spare_.size();
        if (have >= total) return;
        if (items_.capacity() < total) {
            const size_t room = std::max(total, 2 * items_.capacity());
            items_.reserve(room);
            free_.reserve(room);
            spare_.reserve(room);
        }
        for (size_t i = have; i < total; ++i) {
            spare_.push_back(std::make_unique<T>());
            ready(*spare_.back());
        }
    }
    // The record becomes a spare; what it still holds must be out of Bullet's world.
    void Remove(int slot) {
        spare_.push_back(std::move(items_[static_cast<size_t>(slot)]));
        free_.push_back(slot);
        --count_;
    }
    T* Get(int slot) const {
        return slot >= 0 && static_cast<size_t>(slot) < items_.size()
                   ? items_[static_cast<size_t>(slot)].get()
                   : nullptr;
    }
    // Slots in index order; records added during the walk are visited if they land beyond the cursor.
    template <class F>
    void ForEach(F&& f) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (T* item = items_[i].get()) f(*item);
    }
    int Count() const { return count_; }
    // One past the highest slot ever used: the bound of a walk by index.
    int Extent() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::unique_ptr<T>> items_;
    std::vector<int> free_;
    std::vector<std::unique_ptr<T>> spare_;
    int count_ = 0;
};

}  // namespace ks::physics_detail
