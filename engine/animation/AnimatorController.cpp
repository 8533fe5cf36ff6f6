/*
 * Checks authored controller data and returns one readable line per problem, changing nothing.
 * Problems walks layers, then states, then each state's events and tracks, growing a path such as
 * ".states[2].events[0]" on the way down, and Field puts the source and layer in front of it. An
 * empty result means none of these checks failed.
 */
#include "engine/animation/AnimatorController.h"

#include <set>

namespace ks {
namespace {

// Field("hero", 1, ".name: x") gives "hero: layers[1].name: x"; rest brings its own leading dot.
std::string Field(const std::string& source, size_t layer, const std::string& rest) {
    return source + ": layers[" + std::to_string(layer) + "]" + rest;
}

}  // namespace

std::vector<std::string> AnimatorController::Problems(const std::string& source) const {
    std::vector<std::string> out;
    std::set<std::string> layerNames;
    for (size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayer& layer = layers[li];
        if (!layerNames.insert(layer.name).second)
            out.push_back(
                Field(source, li,
                      ".name: layer name '" + layer.name + "' is used twice; the first is found by name"));
        // Made anew for each layer, so the same state name in two layers is not reported.
        std::set<std::string> stateNames;
        // An empty defaultState counts as found, since a layer may start idle on purpose.
        bool defaultFound = layer.defaultState.empty();
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const AnimatorState& state = layer.states[si];
            const std::string at = ".states[" + std::to_string(si) + "]";
            if (state.name.empty()) out.push_back(Field(source, li, at + ".name: empty state name"));
            if (!stateNames.insert(state.name).second)
                out.push_back(Field(source, li,
                                    at + ".name: state '" + state.name + "' is used twice; the first plays"));
            if (state.name == layer.defaultState) defaultFound = true;
            // Written as a negated >= so that NaN, which fails every comparison, is reported too;
            // "length < 0" would let it through.
            if (!(state.length >= 0.f))
                out.push_back(Field(source, li, at + ".length: must not be negative (played as 0)"));
            if (!(state.speed >= 0.f))
                out.push_back(Field(source, li, at + ".speed: must not be negative (played as 0)"));
            for (size_t ei = 0; ei < state.events.size(); ++ei) {
                const AnimationEventDef& e = state.events[ei];
                const std::string eat = at + ".events[" + std::to_string(ei) + "]";
                if (e.function.empty())
                    out.push_back(Field(source, li, eat + ".function: empty (never called)"));
                // Both ends are allowed: in a 2 s clip an event at 2 passes and one at 2.1 is
                // reported. With a negative length no time can pass, so each event is reported as
                // well as the length.
                if (!(e.time >= 0.f && e.time <= state.length))
                    out.push_back(Field(source, li, eat + ".time: outside the clip [0, length] (clamped)"));
            }
            for (size_t ti = 0; ti < state.tracks.size(); ++ti) {
                const BoneTrack& track = state.tracks[ti];
                const std::string tat = at + ".tracks[" + std::to_string(ti) + "]";
                if (track.bone.empty()) out.push_back(Field(source, li, tat + ".bone: empty bone name"));
                if (track.keys.empty()) out.push_back(Field(source, li, tat + ".keys: no keys"));
                // Starts at 1 to compare each key with the one before; equal times pass. Only the
                // first break is reported per track: times 0, 0.5, 0.3, 0.2 name keys[2] alone.
                for (size_t ki = 1; ki < track.keys.size(); ++ki)
                    if (track.keys[ki].time < track.keys[ki - 1].time) {
                        out.push_back(Field(
                            source, li,
                            tat + ".keys[" + std::to_string(ki) + "].time: keys must be in time order"));
                        break;
                    }
            }
        }
        // Can only be decided after the loop, as any of the layer's states may be the default.
        if (!defaultFound)
            out.push_back(
                Field(source, li,
                      ".defaultState: no state named '" + layer.defaultState + "' (the layer starts idle)"));
    }
    return out;
}

}  // namespace ks
