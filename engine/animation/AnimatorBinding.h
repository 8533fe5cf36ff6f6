#pragma once
// AnimatorBinding: a controller's data as an Animator plays it: state hashes, events in time order, the
// bones the tracks move and the slerps between their keys. Built once per controller by the first
// Animator that binds it and shared by every later one, so that a character made in the middle of a
// fight binds without building these tables again; each Animator keeps only its own layers, bones and
// poses.
// Known limit: like the problems report, the binding assumes the controller's data no longer changes
// once an Animator played it (authored data never does).

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/SlerpSpan.h"

namespace ks {

struct AnimatorBinding {
    struct State {
        const AnimatorState* def = nullptr;
        int hash = 0;
        int layer = 0;
        float length = 0.f;
        float speed = 0.f;
        std::vector<int> eventOrder;    // event indices by time
        std::vector<float> eventTimes;  // clamped to [0, length], by event index
        std::vector<int> eventHashes;
        // The tracks as sampled every frame: their keys side by side in a few flat lists (not one list
        // per track), and each pair of keys with its slerp worked out.
        struct Track {
            int bone = 0;       // index in bones
            int firstKey = 0;   // in keyTimes and keyRotations
            int keyCount = 0;   // 0 for a track without keys (it poses nothing)
            int firstSpan = 0;  // keys (k, k + 1) slerp by spans[firstSpan + k]
        };
        std::vector<Track> tracks;
        std::vector<float> keyTimes;
        std::vector<Quaternion> keyRotations;
        std::vector<SlerpSpan> spans;
    };
    struct Layer {
        float weight = 1.f;     // the default weight, clamped to 0..1
        int defaultState = -1;  // index in states, or -1: the layer starts idle
    };

    std::vector<State> states;  // every layer's states, layer by layer
    std::vector<Layer> layers;
    std::vector<std::string> bones;  // each bone a track names, once, in order of first mention

    // The controller's binding, built on first use and kept with the controller.
    static const AnimatorBinding& Of(const AnimatorController& data);
};

}  // namespace ks
