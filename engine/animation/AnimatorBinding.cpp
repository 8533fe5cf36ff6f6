/*
 * Flattens an authored controller into the tables that Animators play from. Of builds them on the
 * first call and keeps them on the controller, so later calls return the same object. Build walks
 * the layers in order, appending states to one list and giving each bone name one index shared by
 * all layers, while AddTrack packs each track's keys and slerps into its state's flat lists.
 */
#include "engine/animation/AnimatorBinding.h"

#include <algorithm>
#include <map>

#include "engine/animation/Animator.h"
#include "engine/math/Mathf.h"

namespace ks {
namespace {

void AddTrack(AnimatorBinding::State& state, int bone, const BoneTrack& track) {
    // Must come before the loop, because the current list sizes are this track's offsets. Tracks
    // of 3 and then 2 keys start at keys 0 and 3 but at spans 0 and 2, as n keys make n - 1 spans.
    state.tracks.push_back({bone, static_cast<int>(state.keyTimes.size()),
                            static_cast<int>(track.keys.size()), static_cast<int>(state.spans.size())});
    for (size_t k = 0; k < track.keys.size(); ++k) {
        state.keyTimes.push_back(track.keys[k].time);
        state.keyRotations.push_back(track.keys[k].rotation);
        if (k > 0)
            state.spans.push_back(SlerpSpan::Between(track.keys[k - 1].rotation, track.keys[k].rotation));
    }
}

std::shared_ptr<const AnimatorBinding> Build(const AnimatorController& data) {
    auto binding = std::make_shared<AnimatorBinding>();
    std::map<std::string, int> boneIndex;
    for (size_t li = 0; li < data.layers.size(); ++li) {
        const AnimatorLayer& layer = data.layers[li];
        AnimatorBinding::Layer bound;
        bound.weight = Mathf::Clamp01(layer.defaultWeight);
        for (const AnimatorState& def : layer.states) {
            AnimatorBinding::State state;
            // Points into the controller's own list, so its states must stay in place while the
            // binding is used.
            state.def = &def;
            state.hash = Animator::StringToHash(def.name);
            state.layer = static_cast<int>(li);
            // The comparison is also false for NaN, which therefore becomes 0 like a negative
            // length.
            state.length = def.length > 0.f ? def.length : 0.f;
            state.speed = def.speed > 0.f ? def.speed : 0.f;
            for (size_t ei = 0; ei < def.events.size(); ++ei) {
                state.eventTimes.push_back(Mathf::Clamp(def.events[ei].time, 0.f, state.length));
                state.eventHashes.push_back(Animator::StringToHash(def.events[ei].function));
                state.eventOrder.push_back(static_cast<int>(ei));
            }
            // Sorts indices, leaving times and hashes in authored order. Stability keeps events of
            // equal time as authored: times 0.5, 0.2, 0.5 give 1, 0, 2.
            std::stable_sort(state.eventOrder.begin(), state.eventOrder.end(), [&](int a, int b) {
                return state.eventTimes[static_cast<size_t>(a)] < state.eventTimes[static_cast<size_t>(b)];
            });
            for (const BoneTrack& track : def.tracks) {
                auto [it, added] = boneIndex.emplace(track.bone, static_cast<int>(binding->bones.size()));
                if (added) binding->bones.push_back(track.bone);
                AddTrack(state, it->second, track);
            }
            // Taken before the push, so the size is this state's index across all layers. The
            // first match wins.
            if (!layer.defaultState.empty() && bound.defaultState < 0 && def.name == layer.defaultState)
                bound.defaultState = static_cast<int>(binding->states.size());
            binding->states.push_back(std::move(state));
        }
        binding->layers.push_back(bound);
    }
    return binding;
}

}  // namespace

const AnimatorBinding& AnimatorBinding::Of(const AnimatorController& data) {
    if (!data.binding) data.binding = Build(data);
    return *data.binding;
}

}  // namespace ks
