/*
 * Looks up the Button beside a component and adds the component's listener to its onClick; when
 * there is no Button, it logs a warning and returns.
 */
#include "ui/ButtonListener.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace ks {

void AddClickListener(Component& owner, const char* componentName, std::function<void()> listener) {
    Button* button = owner.GetComponent<Button>();
    if (!button) {
        Log::Warning(std::string(componentName) + " on \"" + owner.Name() + "\" has no Button to listen to");
        return;
    }
    button->onClick.AddListener(owner, std::move(listener));
}

}  // namespace ks
