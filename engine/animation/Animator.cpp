/*
 * Plays clips on layers, fires their events and poses bones found by name. Binding is lazy: the
 * first call that needs playback data copies the controller's layers into rt_ and looks up the
 * bones. StartState changes what a layer plays; Update then advances the layers in order, firing
 * events on the way, and writes the blended pose last. Event handlers may start states, swap the
 * controller or disable the component in the middle of that, and the generation counts, advancing_
 * and rebindPending_ keep the running loops valid.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ks {
namespace {

// Passes of a looping clip whose events fire in one frame; a clip far shorter than a frame skips the rest.
constexpr int kMaxPassesPerFrame = 8;

// Searches depth first below t, leaving out t itself. If two bones share a name, the first one met
// wins, and a child's whole subtree is searched before its next sibling.
Transform* FindBone(const Transform& t, const std::string& name) {
    for (Transform* child : t.Children()) {
        if (child->gameObject().Name() == name) return child;
        if (Transform* found = FindBone(*child, name)) return found;
    }
    return nullptr;
}

// Negative infinity as an offset means that a state already playing keeps its time; any other
// state starts at 0.
bool IsKeepTime(float offset) {
    return std::isinf(offset) && offset < 0.f;
}

}  // namespace

// A hash of 0 stands for no state and so matches no name.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    return nameHash != 0 && nameHash == Animator::StringToHash(name);
}

// The override outranks the authored controller, and passing null brings that one back. The source
// is the name under which problems in the data are logged.
void Animator::SetController(std::shared_ptr<const AnimatorController> data, std::string source) {
    override_ = std::move(data);
    overrideSource_ = std::move(source);
    Rebind();
}

const AnimatorController* Animator::Controller() const {
    return override_ ? override_.get() : controller.Get();
}

// Only drops the runtime data; the next call that needs it binds again. During Advance the loops
// hold references into rt_, so the reset waits until Update has left them.
void Animator::Rebind() {
    if (advancing_) {
        rebindPending_ = true;
        return;
    }
    rt_ = Runtime{};
}

std::string Animator::Describe() const {
    return "Animator on '" + transform().Path() + "'";
}

void Animator::EnsureBound() const {
    if (!rt_.bound) Bind();
}

void Animator::Bind() const {
    rt_ = Runtime{};
    // Set before the controller is checked, so that an animator without one does not bind again on
    // every call; its layer and bone lists stay empty.
    rt_.bound = true;
    const AnimatorController* data = Controller();
    if (!data) return;
    // The flag sits on the controller data, so animators that share a controller log its problems
    // once between them.
    if (!data->problemsReported) {
        data->problemsReported = true;
        const std::string source = override_ ? overrideSource_ : controller.Path();
        for (const std::string& problem : data->Problems(source)) Log::Warning(problem);
    }

    const AnimatorBinding& binding = AnimatorBinding::Of(*data);
    rt_.binding = data->binding;
    rt_.layers.reserve(binding.layers.size());
    for (const AnimatorBinding::Layer& layer : binding.layers) {
        LayerRuntime runtime;
        runtime.weight = layer.weight;
        runtime.current.state = layer.defaultState;
        rt_.layers.push_back(runtime);
    }
    rt_.bones.resize(binding.bones.size());
    for (size_t b = 0; b < binding.bones.size(); ++b) {
        const std::string& name = binding.bones[b];
        if (Transform* t = name.empty() ? nullptr : FindBone(transform(), name)) {
            rt_.bones[b].transform.Reset(t);
            // The rest rotation is whatever the bone has at this moment, so a rebind in mid-play
            // takes up the pose the bones then hold.
            rt_.bones[b].rest = t->LocalRotation();
        }
    }
    // Sized once here so that ApplyPoses can reuse the buffers each frame.
    const size_t n = rt_.bones.size();
    rt_.pose.resize(n);
    rt_.sampleA.resize(n);
    rt_.sampleB.resize(n);
    rt_.coveredA.resize(n);
    rt_.coveredB.resize(n);
}

const std::vector<Animator::BoundState>& Animator::States() const {
    static const std::vector<BoundState> kNone;
    return rt_.binding ? rt_.binding->states : kNone;
}

// A negative layer searches all of them and gives the first match in the order of States(). The
// result indexes States(), not the layer's own list, and is -1 if nothing matches.
int Animator::FindState(int stateHash, int layer) const {
    for (size_t i = 0; i < States().size(); ++i)
        if (States()[i].hash == stateHash && (layer < 0 || States()[i].layer == layer))
            return static_cast<int>(i);
    return -1;
}

void Animator::CrossFade(int stateHash, float normalizedTransition, int layer, float normalizedTimeOffset) {
    StartState(stateHash, normalizedTransition, true, layer, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float normalizedTimeOffset) {
    StartState(stateHash, seconds, false, layer, normalizedTimeOffset);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    StartState(stateHash, 0.f, false, layer, normalizedTime);
}

// All the ways to start a state end here. A missing controller is logged once, an unknown state on
// every call, and both leave the layer as it was.
void Animator::StartState(int stateHash, float fade, bool fadeIsNormalized, int layer, float offset) {
    EnsureBound();
    if (!Controller()) {
        if (!reportedNoController_) Log::Warning(Describe() + " has no controller");
        reportedNoController_ = true;
        return;
    }
    const int index = FindState(stateHash, layer);
    if (index < 0) {
        std::string where = layer >= 0 ? " on layer " + std::to_string(layer) : "";
        Log::Warning(Describe() + ": no state with hash " + std::to_string(stateHash) + where);
        return;
    }
    const BoundState& state = States()[static_cast<size_t>(index)];
    LayerRuntime& L = rt_.layers[static_cast<size_t>(state.layer)];
    const bool keep = IsKeepTime(offset);
    // Returns before the generation changes, so asking again for the running state disturbs
    // neither its fade nor its events.
    if (keep && L.current.state == index) return;

    Playing next;
    next.state = index;
    // Written as a negated test so that NaN also starts at 0.
    const float start = (keep || !(offset > 0.f)) ? 0.f : offset * state.length;
    // An offset of 2.25 in a looping 2 second state gives start 4.5, which becomes time 0.5 with 2
    // loops done; a state that does not loop is held at its end, 2.
    if (state.length > 0.f && start > 0.f) {
        if (state.def->loop) {
            const float passes = std::floor(start / state.length);
            next.time = start - passes * state.length;
            next.loops = static_cast<int>(passes);
            if (next.time >= state.length) next.time = 0.f;
        } else {
            next.time = std::min(start, state.length);
        }
    }
    float fadeSeconds = fade > 0.f ? fade : 0.f;
    // A normalized fade is a fraction of the new state's length: 0.25 of a 2 second state fades
    // for 0.5 seconds, and a state of no length gets no fade.
    if (fadeIsNormalized) fadeSeconds *= state.length;
    if (fadeSeconds > 0.f && L.current.state >= 0) {
        // A fade begun during another one starts from the current clip, and the older outgoing
        // clip is dropped at once.
        L.previous = L.current;
        L.fadeElapsed = 0.f;
        L.fadeDuration = fadeSeconds;
    } else {
        L.previous = Playing{};
        L.fadeElapsed = 0.f;
        L.fadeDuration = 0.f;
    }
    L.current = next;
    // Counts restarts of the same state too, so that an event loop still running for the old clip
    // can tell it has been replaced.
    ++L.generation;
}

int Animator::LayerCount() const {
    EnsureBound();
    return static_cast<int>(rt_.layers.size());
}

// Reads the controller directly and needs no binding.
int Animator::GetLayerIndex(std::string_view name) const {
    const AnimatorController* data = Controller();
    if (!data) return -1;
    for (size_t i = 0; i < data->layers.size(); ++i)
        if (data->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string_view Animator::GetLayerName(int layer) const {
    const AnimatorController* data = Controller();
    if (!data || layer < 0 || layer >= static_cast<int>(data->layers.size())) return {};
    return data->layers[static_cast<size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(rt_.layers.size())) return 0.f;
    return rt_.layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(rt_.layers.size())) {
        Log::Warning(Describe() + ": no layer " + std::to_string(layer));
        return;
    }
    rt_.layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

void Animator::SetLayerWeight(std::string_view layerName, float weight) {
    const int layer = GetLayerIndex(layerName);
    if (layer < 0) {
        Log::Warning(Describe() + ": no layer named '" + std::string(layerName) + "'");
        return;
    }
    SetLayerWeight(layer, weight);
}

bool Animator::HasState(int layer, int stateHash) const {
    EnsureBound();
    return FindState(stateHash, layer) >= 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    EnsureBound();
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(rt_.layers.size())) return info;
    const Playing& p = rt_.layers[static_cast<size_t>(layer)].current;
    if (p.state < 0) return info;
    const BoundState& state = States()[static_cast<size_t>(p.state)];
    info.nameHash = state.hash;
    info.length = state.length;
    info.loop = state.def->loop;
    info.speed = state.speed;
    // A state of no length has no time to divide by: it reports 0 until its events have been fired
    // and 1 from then on.
    if (state.length <= 0.f)
        info.normalizedTime = p.ended ? 1.f : 0.f;
    else if (state.def->loop)
        info.normalizedTime = static_cast<float>(p.loops) + p.time / state.length;
    else
        info.normalizedTime = p.time / state.length;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(rt_.layers.size())) return false;
    return rt_.layers[static_cast<size_t>(layer)].previous.state >= 0;
}

void Animator::RegisterEvent(std::string_view name, const Object& owner,
                             std::function<void(float)> operation) {
    // The hash is a quick first test and the name settles it, so two names with the same hash keep
    // separate lists. Handlers live outside rt_ and therefore outlast a rebind.
    const int hash = StringToHash(name);
    for (EventHandlers& handlers : handlers_) {
        if (handlers.hash == hash && handlers.name == name) {
            handlers.operations.Add(owner, std::move(operation));
            return;
        }
    }
    handlers_.push_back(EventHandlers{hash, std::string(name), {}});
    handlers_.back().operations.Add(owner, std::move(operation));
}

void Animator::Update() {
    EnsureBound();
    advancing_ = true;
    Advance(Time::DeltaTime());
    advancing_ = false;
    if (rebindPending_) {
        rebindPending_ = false;
        Rebind();
    }
    // Asked again because a handler may have switched the component off. After a rebind the bone
    // list is empty, so the bones keep their rotations until the next bind.
    if (IsActiveAndEnabled()) ApplyPoses();
}

float Animator::StateSpeed(const BoundState& state) const {
    // A component speed of zero or below holds the clips still.
    return state.speed * (speed > 0.f ? speed : 0.f);
}

// The outgoing clip moves first and is dropped once its fade is over. If a handler disables the
// component, the layers after that one are not advanced in this frame.
void Animator::Advance(float dt) {
    for (size_t li = 0; li < rt_.layers.size(); ++li) {
        LayerRuntime& L = rt_.layers[li];
        if (L.previous.state >= 0) {
            AdvanceQuietly(L.previous, dt);
            L.fadeElapsed += dt;
            if (L.fadeElapsed >= L.fadeDuration) L.previous = Playing{};
        }
        if (L.current.state >= 0 && !AdvanceCurrent(static_cast<int>(li), dt)) return;
    }
}

// Moves a clip that is fading out: no events fire and loops are not counted.
void Animator::AdvanceQuietly(Playing& p, float dt) const {
    const BoundState& state = States()[static_cast<size_t>(p.state)];
    if (state.length <= 0.f) return;
    p.time += dt * StateSpeed(state);
    if (state.def->loop) {
        if (p.time >= state.length) p.time = std::fmod(p.time, state.length);
    } else if (p.time > state.length) {
        p.time = state.length;
    }
}

// The result says only whether the component is still active, which is what Advance needs to go
// on. A handler that merely starts another state does not stop the later layers.
bool Animator::AdvanceCurrent(int layerIndex, float dt) {
    LayerRuntime& L = rt_.layers[static_cast<size_t>(layerIndex)];
    Playing& p = L.current;
    const BoundState& state = States()[static_cast<size_t>(p.state)];
    // Taken before any handler runs, as the mark to compare against afterwards.
    const uint32_t generation = L.generation;
    if (p.ended) return true;

    // Events at time 0 fire once, and ended then makes later frames return early.
    if (state.length <= 0.f) {
        p.ended = true;
        FireRange(layerIndex, generation, state, 0.f, 0.f, true);
        return IsActiveAndEnabled();
    }

    const float from = p.time;
    const float to = from + dt * StateSpeed(state);
    if (!state.def->loop) {
        const bool reachesEnd = to >= state.length;
        // Time and ended are written before the events fire, because a handler may call
        // StartState, after which p already describes the new clip.
        p.time = reachesEnd ? state.length : to;
        p.ended = reachesEnd;
        FireRange(layerIndex, generation, state, from, p.time, reachesEnd);
        return IsActiveAndEnabled();
    }

    // Looping: the time is set first so that handlers read where the clip is now.
    int passes = 0;
    float finalTime = to;
    // With length 1, time 0.9 and a step of 2.3, to is 3.2: 3 passes and a final time of 0.2.
    // Events fire for 0.9 to 1, for two full passes, and then from 0 up to 0.2.
    if (to >= state.length) {
        passes = static_cast<int>(std::floor(to / state.length));
        finalTime = to - static_cast<float>(passes) * state.length;
        // Rounding can leave the remainder just outside the clip; such a time counts as the start.
        if (finalTime >= state.length || finalTime < 0.f) finalTime = 0.f;
    }
    p.time = finalTime;
    p.loops += passes;
    if (passes == 0) {
        FireRange(layerIndex, generation, state, from, to, false);
        return IsActiveAndEnabled();
    }
    bool going = FireRange(layerIndex, generation, state, from, state.length, true);
    // The stretch up to the first end counts as one pass, so at most 7 full ones follow it here.
    for (int pass = 1; going && pass < std::min(passes, kMaxPassesPerFrame); ++pass)
        going = FireRange(layerIndex, generation, state, 0.f, state.length, true);
    if (going) FireRange(layerIndex, generation, state, 0.f, finalTime, false);
    return IsActiveAndEnabled();
}

// Fires events from from up to to, leaving out to itself unless includeEnd is set. An event
// exactly where one frame stops thus fires in the next frame and not twice. The early break relies
// on eventOrder running by time. False means a handler ended this clip's turn.
bool Animator::FireRange(int layerIndex, uint32_t generation, const BoundState& state, float from, float to,
                         bool includeEnd) {
    for (int index : state.eventOrder) {
        const float t = state.eventTimes[static_cast<size_t>(index)];
        if (t < from) continue;
        if (t > to || (t == to && !includeEnd)) break;
        if (!FireEvent(layerIndex, generation, state, index)) return false;
    }
    return true;
}

bool Animator::FireEvent(int layerIndex, uint32_t generation, const BoundState& state, int eventIndex) {
    const AnimationEventDef& event = state.def->events[static_cast<size_t>(eventIndex)];
    if (event.function.empty()) return true;
    const int hash = state.eventHashes[static_cast<size_t>(eventIndex)];
    bool heard = false;
    bool going = true;
    for (const EventHandlers& handlers : handlers_) {
        if (handlers.hash != hash || handlers.name != event.function || handlers.operations.IsEmpty())
            continue;
        heard = true;
        // The condition compares generations through rt_, which stays in place here because Rebind
        // is put off while advancing.
        going = handlers.operations.InvokeWhile(
            [&] {
                return IsActiveAndEnabled() &&
                       rt_.layers[static_cast<size_t>(layerIndex)].generation == generation;
            },
            event.floatParameter);
        break;
    }
    if (!going) return false;
    // Each unheard name is logged once per animator, by its hash, and does not stop the remaining
    // events.
    if (!heard && std::find(reportedEvents_.begin(), reportedEvents_.end(), hash) == reportedEvents_.end()) {
        reportedEvents_.push_back(hash);
        Log::Warning(Describe() + ": no operation '" + event.function +
                     "' is registered for the clip event of state '" + state.def->name + "'");
    }
    return true;
}

// Writes only the bones that have keys and marks them as covered; other entries of out keep their
// values, which lets ApplyPoses sample straight over the pose built so far.
void Animator::Sample(const Playing& playing, std::vector<Quaternion>& out,
                      std::vector<uint8_t>& covered) const {
    const BoundState& state = States()[static_cast<size_t>(playing.state)];
    const float t = playing.time;
    for (const BoundState::Track& track : state.tracks) {
        if (track.keyCount == 0) continue;
        const float* times = state.keyTimes.data() + track.firstKey;
        const Quaternion* rotations = state.keyRotations.data() + track.firstKey;
        const size_t bone = static_cast<size_t>(track.bone);
        covered[bone] = 1;
        if (track.keyCount == 1) {  // most tracks: a held pose, whatever the time
            out[bone] = rotations[0];
            continue;
        }
        // Finds the first key later than t. With keys at 0 and 1 and t at 0.25, next is 1 and the
        // blend is 0.25; before the first key or past the last one, that key's rotation is held.
        int next = 0;
        while (next < track.keyCount && times[next] <= t) ++next;
        Quaternion q;
        if (next == 0) {
            q = rotations[0];
        } else if (next == track.keyCount) {
            q = rotations[next - 1];
        } else {
            const float span = times[next] - times[next - 1];
            q = span > 0.f ? state.spans[static_cast<size_t>(track.firstSpan + next - 1)].At(
                                 (t - times[next - 1]) / span)
                           : rotations[next];
        }
        out[bone] = q;
    }
}

void Animator::ApplyPoses() {
    const size_t n = rt_.bones.size();
    if (n == 0) return;
    // Starting from rest each frame returns a bone to it when no layer covers the bone any longer.
    for (size_t b = 0; b < n; ++b) rt_.pose[b] = rt_.bones[b].rest;
    for (size_t li = 0; li < rt_.layers.size(); ++li) {
        const LayerRuntime& L = rt_.layers[li];
        // Layer 0 counts in full, whatever weight has been set for it.
        const float weight = li == 0 ? 1.f : L.weight;
        if (weight <= 0.f || L.current.state < 0) continue;
        const bool fading = L.previous.state >= 0 && L.fadeDuration > 0.f;
        if (!fading && weight >= 1.f) {
            // The layer's pose replaces what it covers: sampled straight over the pose.
            Sample(L.current, rt_.pose, rt_.coveredB);
            continue;
        }
        std::fill(rt_.coveredA.begin(), rt_.coveredA.end(), uint8_t{0});
        std::fill(rt_.coveredB.begin(), rt_.coveredB.end(), uint8_t{0});
        if (fading) Sample(L.previous, rt_.sampleA, rt_.coveredA);
        Sample(L.current, rt_.sampleB, rt_.coveredB);
        const float fade = fading ? Mathf::Clamp01(L.fadeElapsed / L.fadeDuration) : 1.f;
        for (size_t b = 0; b < n; ++b) {
            if (!rt_.coveredA[b] && !rt_.coveredB[b]) continue;
            // The pose of the layers below stands in for a clip that lacks this bone, so a fade
            // between clips with different bones blends to or from that pose without a jump.
            const Quaternion base = rt_.pose[b];
            const Quaternion from = rt_.coveredA[b] ? rt_.sampleA[b] : base;
            const Quaternion to = rt_.coveredB[b] ? rt_.sampleB[b] : base;
            const Quaternion layerPose = fade >= 1.f ? to : Quaternion::Slerp(from, to, fade);
            // The fade is settled first and the weight applied to its result: at weight 0.5 the
            // bone ends halfway between the layers below and the faded pose.
            rt_.pose[b] = weight >= 1.f ? layerPose : Quaternion::Slerp(base, layerPose, weight);
        }
    }
    // Bones not found at bind time, or destroyed since, have an empty handle and are passed over.
    for (size_t b = 0; b < n; ++b)
        if (Transform* t = rt_.bones[b].transform.Get()) t->SetLocalRotation(rt_.pose[b]);
}

}  // namespace ks
