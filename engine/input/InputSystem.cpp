/*
 * Runs a frame's input in a fixed order: sources write, BeginFrame publishes, then the dispatcher
 * reads. Dispatching earlier would act on the previous frame's input.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace ks {

InputSystem::InputSystem() {
    Input::Reset();
}

void InputSystem::AddSource(InputSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void InputSystem::RemoveSource(InputSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void InputSystem::OnInput(Scene& scene) {
    // Indexing with a fresh size lets a source add another while feeding.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->FeedInput(scene);
    Input::BeginFrame();
    dispatcher_.Dispatch(scene);
}

void InputSystem::OnSceneUnloading(Scene& /*scene*/) {
    dispatcher_.Clear();
}

}  // namespace ks
