#pragma once
// ArrayExt: random pick, search and removal over arrays and lists.
// Design notes:
// - RandomAt draws from the engine's generator, so a seeded run picks the same elements.
// - Where the game would index an empty list, RandomAt returns null and RemoveFirst/RemoveLast return a
//   default value and leave the list alone.

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "engine/runtime/Random.h"

namespace ks::ArrayExt {

// An element at a uniformly random index in [0, count); null for an empty list.
template <class T>
T* RandomAt(std::span<T> items) {
    if (items.empty()) return nullptr;
    return &items[static_cast<size_t>(Random::Range(0, static_cast<int>(items.size())))];
}
template <class T>
T* RandomAt(std::vector<T>& items) {
    return RandomAt(std::span<T>(items));
}
template <class T>
const T* RandomAt(const std::vector<T>& items) {
    return RandomAt(std::span<const T>(items));
}

// The first element for which match is true, or a default-constructed element.
template <class T, class Match>
T Find(std::span<const T> items, Match&& match) {
    for (const T& item : items)
        if (match(item)) return item;
    return T{};
}
template <class T, class Match>
T Find(const std::vector<T>& items, Match&& match) {
    return Find(std::span<const T>(items), std::forward<Match>(match));
}

// Takes the element at index 0, removes the first element equal to it and returns it.
template <class T>
T RemoveFirst(std::vector<T>& items) {
    if (items.empty()) return T{};
    T taken = items.front();
    items.erase(std::find(items.begin(), items.end(), taken));
    return taken;
}

// Takes the last element, removes the first element equal to it (which, with duplicates, is not the last
// one) and returns it.
template <class T>
T RemoveLast(std::vector<T>& items) {
    if (items.empty()) return T{};
    T taken = items.back();
    items.erase(std::find(items.begin(), items.end(), taken));
    return taken;
}

}  // namespace ks::ArrayExt
