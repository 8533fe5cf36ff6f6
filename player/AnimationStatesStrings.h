#pragma once
// AnimationStatesStrings: the animator's name hash of every AnimationType state, indexed by the value.
// Design notes:
// - Entry i is Animator::StringToHash of the name of AnimationType value i, so an animator controller
//   must hold one state named exactly after each value. The table is built at compile time from the
//   enumeration's own name table: a renamed value can never leave a stale hash behind.

#include <array>
#include <cstddef>

#include "core/EnumController.h"
#include "engine/animation/Animator.h"

namespace ks {

class AnimationStatesStrings {
public:
    AnimationStatesStrings() = delete;

    static constexpr std::array<int, EnumCount<AnimationType>()> animList = [] {
        std::array<int, EnumCount<AnimationType>()> hashes{};
        for (size_t i = 0; i < hashes.size(); ++i)
            hashes[i] = Animator::StringToHash(EnumName(static_cast<AnimationType>(i)));
        return hashes;
    }();

    // The state hash of a value; 0 (no state) for a value outside the enumeration.
    static constexpr int Hash(AnimationType type) {
        const auto index = static_cast<size_t>(type);
        return index < animList.size() ? animList[index] : 0;
    }
};

}  // namespace ks
