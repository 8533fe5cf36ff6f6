#pragma once
// Animator: plays the states of an AnimatorController on a character, fires clip events and poses bones.
// Design notes:
// - Each layer plays one state at a time and may be cross-fading from the previous one. Cross-fade
//   times are fractions of the target state's length (0.1 of a 2 s clip is 0.2 s); a start offset is a
//   fraction of that length too, and 0 starts a state from its beginning even when it is already playing.
//   kKeepTime instead keeps a state that is already playing where it is.
// - Time advances in Update by the frame's game time times the state's speed and the animator's speed.
//   A disabled animator (or one on an inactive object) advances nothing, fires nothing and poses nothing.
// - Clip events belong to the state a layer plays (not to the one it fades out of) and fire once each
//   time the clip passes their time: a looping clip fires them again on every pass, a clip that ends
//   fires an event at its very end once. Events fire whatever the layer's weight. They call every
//   operation registered under their name whose owner is still alive; an event no one registered is
//   logged once per animator. The operations of a name are a CallbackList (engine/scene/CallbackList.h):
//   an event runs those registered when it fires, and the dead owners' operations are dropped.
// - An event handler may cross-fade, disable or destroy: the frame's remaining events of that layer are
//   then dropped, as they belong to a state that is no longer playing.
// - Poses: the bones named by the states' tracks are found below this object once (on first use) and
//   get, every frame, their rest rotation with each layer's sampled tracks blended over it (layer 0 in
//   full, the others by weight; a cross-fade blends the two states). Bones no track names are left alone.
// - Controller data is bound on first use (Awake or any call), so components on the same object may use
//   the animator in their own Awake whatever the component order.
// - No allocation per frame; binding allocates once: this animator's layers, bones and poses (the tables
//   derived from the controller are built once per controller and shared, AnimatorBinding.h).

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorBinding.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"

namespace ks {

struct AnimatorStateInfo {
    // Hash of the state's name; 0 when the layer plays nothing.
    int nameHash = 0;
    // Time over length: grows past 1 on a looping state (the whole part counts passes), stops at 1 on
    // one that ends.
    float normalizedTime = 0.f;
    float length = 0.f;
    bool loop = false;
    float speed = 1.f;
    // True when this is the state of that name.
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    // Start offset that keeps a state already playing at its time (others start from 0).
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // The name hash by which states are found (FNV-1a, 32 bits).
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    AssetRef<AnimatorController> controller;
    // Playback speed of every layer.
    float speed = 1.f;

    // Plays code-built data instead of `controller` (tools and tests); `source` names it in messages.
    void SetController(std::shared_ptr<const AnimatorController> data, std::string source = "controller");
    // The data in use, or nullptr.
    const AnimatorController* Controller() const;
    // Forgets the bound data and bones; they are bound again on next use (after a new controller or
    // skeleton).
    void Rebind();

    // Cross-fades to the state over normalizedTransition of its length, on `layer` (-1: the first layer
    // that holds the state), starting at normalizedTimeOffset of its length (or kKeepTime).
    void CrossFade(int stateHash, float normalizedTransition, int layer = -1,
                   float normalizedTimeOffset = 0.f);
    // The same with the transition in seconds.
    void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float normalizedTimeOffset = 0.f);
    // Switches to the state at once.
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.f);

    int LayerCount() const;
    // Index of the layer with this name, or -1.
    int GetLayerIndex(std::string_view name) const;
    // Name of a layer ("" when out of range).
    std::string_view GetLayerName(int layer) const;
    // Weight of a layer (0 when out of range).
    float GetLayerWeight(int layer) const;
    // Sets a layer's weight, clamped to [0, 1]; unknown layers are logged.
    void SetLayerWeight(int layer, float weight);
    void SetLayerWeight(std::string_view layerName, float weight);

    // True when the layer (-1: any layer) has a state with this hash.
    bool HasState(int layer, int stateHash) const;
    // What a layer plays now (the target state while cross-fading).
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // Normalised time of the state a layer plays (see AnimatorStateInfo).
    float NormalizedTime(int layer = 0) const { return GetCurrentStateInfo(layer).normalizedTime; }
    // Hash of the state a layer plays, 0 for none.
    int CurrentStateHash(int layer = 0) const { return GetCurrentStateInfo(layer).nameHash; }
    bool IsInTransition(int layer) const;

    // Registers the operation that clip events named `name` call, while `owner` lives.
    void RegisterEvent(std::string_view name, const Object& owner, std::function<void(float)> operation);
    // A member of the owner taking the event's float.
    template <class C>
    void RegisterEvent(std::string_view name, C& owner, void (C::*method)(float)) {
        C* self = &owner;
        RegisterEvent(name, owner, [self, method](float value) { (self->*method)(value); });
    }
    // A member of the owner ignoring the event's float.
    template <class C>
    void RegisterEvent(std::string_view name, C& owner, void (C::*method)()) {
        C* self = &owner;
        RegisterEvent(name, owner, [self, method](float) { (self->*method)(); });
    }

    void Awake() override { EnsureBound(); }
    void Update() override;

private:
    using BoundState = AnimatorBinding::State;
    struct Playing {
        int state = -1;
        float time = 0.f;  // seconds into the current pass
        int loops = 0;
        bool ended = false;
    };
    struct LayerRuntime {
        float weight = 1.f;
        Playing current;
        Playing previous;
        float fadeElapsed = 0.f;
        float fadeDuration = 0.f;
        uint32_t generation = 0;  // moves on with every state change
    };
    struct Bone {
        Ref<Transform> transform;
        Quaternion rest;
    };
    // The operations registered under one clip-event name.
    struct EventHandlers {
        int hash = 0;
        std::string name;
        CallbackList<void(float)> operations;
    };
    // Bound data; const queries may bind on first use, hence mutable.
    struct Runtime {
        bool bound = false;
        std::shared_ptr<const AnimatorBinding> binding;  // the controller's, shared; none without one
        std::vector<LayerRuntime> layers;
        std::vector<Bone> bones;
        std::vector<Quaternion> pose, sampleA, sampleB;
        std::vector<uint8_t> coveredA, coveredB;
    };

    void EnsureBound() const;
    // The bound states of every layer (none before binding or without a controller).
    const std::vector<BoundState>& States() const;
    void Bind() const;
    std::string Describe() const;
    int FindState(int stateHash, int layer) const;
    void StartState(int stateHash, float fadeSeconds, bool fadeIsNormalized, int layer, float offset);
    void Advance(float dt);
    // Advances the layer's current state and fires its events; false when the animator stopped.
    bool AdvanceCurrent(int layerIndex, float dt);
    void AdvanceQuietly(Playing& playing, float dt) const;
    // Fires events with times in [from, to) (or [from, to] with includeEnd); false when interrupted.
    bool FireRange(int layerIndex, uint32_t generation, const BoundState& state, float from, float to,
                   bool includeEnd);
    bool FireEvent(int layerIndex, uint32_t generation, const BoundState& state, int eventIndex);
    float StateSpeed(const BoundState& state) const;
    void ApplyPoses();
    void Sample(const Playing& playing, std::vector<Quaternion>& out, std::vector<uint8_t>& covered) const;

    std::shared_ptr<const AnimatorController> override_;
    std::string overrideSource_;
    mutable Runtime rt_;
    // A deque: an operation registered during an event adds a name without moving the list that runs.
    std::deque<EventHandlers> handlers_;
    std::vector<int> reportedEvents_;
    bool reportedNoController_ = false;
    bool advancing_ = false;
    bool rebindPending_ = false;
};

}  // namespace ks
