#include "engine/ui/UiEvent.h"

#include "engine/ui/UiActions.h"

namespace ks {

void UiEvent::AddListener(std::function<void()> listener) {
    listeners_.push_back(std::make_shared<Listener>(Listener{std::move(listener), {}, false}));
}

void UiEvent::AddListener(const Object& owner, std::function<void()> listener) {
    listeners_.push_back(
        std::make_shared<Listener>(Listener{std::move(listener), Ref<const Object>(&owner), true}));
}

void UiEvent::RemoveAllListeners() {
    listeners_.clear();
    ++clearCount_;
}

void UiEvent::Invoke(const GameObject* context) {
    for (size_t i = 0; i < calls.size(); ++i) UiActions::Invoke(calls[i], context);
    const uint32_t clears = clearCount_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && clearCount_ == clears && i < listeners_.size(); ++i) {
        // Hold the listener so that it survives RemoveAllListeners from inside itself.
        std::shared_ptr<Listener> listener = listeners_[i];
        if (listener->hasOwner && !listener->owner) continue;
        if (listener->fn) listener->fn();
    }
}

}  // namespace ks
