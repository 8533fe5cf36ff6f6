#pragma once
// Registration of the screens' component types with the type registry, and of the operations the
// authored scene binds to buttons (UiActions).

namespace ks {
class TypeRegistry;
// CanvasManager, StartButton, GameEndButton, SettingsButton, SettingsPanel, ProgressBar and Rotate, and
// the click operation "SettingsButton.OnClickSettingButton".
void RegisterScreenTypes(TypeRegistry& registry);
}  // namespace ks
