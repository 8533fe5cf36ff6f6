#pragma once
// StringUtil: the fixed strings of the game (preference keys, the scene name, asset and layer names).

namespace ks::StringUtil {

inline constexpr const char* PREF_LEVEL = "LevelIndex";
inline constexpr const char* PREF_MONEY = "PrefMoney";
inline constexpr const char* PREF_BREAKABLEINDEX = "BreakableIndex";  // declared, never read or written
inline constexpr const char* PREF_TUTORIALINDEX = "TutorialIndex";
inline constexpr const char* LEVEL_SCRIPTABLE_PATH = "Levels/Level ";
inline constexpr const char* SCENE_NAME = "Main";
inline constexpr const char* LAYER_IGNORESELF = "IgnoreSelf";
inline constexpr const char* LAYER_DEFAULT = "Default";
inline constexpr const char* ANIM_MODE = "AnimMode";
inline constexpr const char* UPGRADELEVEL_TEST = "UpgradeLevelTest";

}  // namespace ks::StringUtil
