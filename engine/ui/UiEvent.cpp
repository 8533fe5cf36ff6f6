/*
 * Hands run-time listeners to a CallbackList and authored calls to UiActions.
 */
#include "engine/ui/UiEvent.h"

#include "engine/ui/UiActions.h"

namespace ks {

void UiEvent::AddListener(std::function<void()> listener) {
    listeners_.Add(Callback<void()>(std::move(listener)));
}

void UiEvent::AddListener(const Object& owner, std::function<void()> listener) {
    listeners_.Add(owner, std::move(listener));
}

void UiEvent::RemoveAllListeners() {
    listeners_.Clear();
}

void UiEvent::Invoke(const GameObject* context) {
    // The size is read again on each pass, so a call appended meanwhile also runs now.
    for (size_t i = 0; i < calls.size(); ++i) UiActions::Invoke(calls[i], context);
    listeners_.Invoke();
}

}  // namespace ks
