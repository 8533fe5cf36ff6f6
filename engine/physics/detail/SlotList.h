#pragma once
// Internal: records kept in stable slots. A record keeps its slot for its whole life, so components can
// hold the index; freed slots are reused last-freed first, which keeps iteration order a pure function of
// the order of additions and removals (and so the simulation deterministic).

#include <memory>
#include <vector>

namespace ks::physics_detail {

template <class T>
class SlotList {
public:
    int Add(std::unique_ptr<T> item) {
        ++count_;
        if (!free_.empty()) {
            const int slot = free_.back();
            free_.pop_back();
            items_[static_cast<size_t>(slot)] = std::move(item);
            return slot;
        }
        items_.push_back(std::move(item));
        return static_cast<int>(items_.size()) - 1;
    }
    std::unique_ptr<T> Remove(int slot) {
        std::unique_ptr<T> out = std::move(items_[static_cast<size_t>(slot)]);
        free_.push_back(slot);
        --count_;
        return out;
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
    int count_ = 0;
};

}  // namespace ks::physics_detail
