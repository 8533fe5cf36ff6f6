#pragma once
// PrefManager: the game's scalar progress in the preference store (money, level number, tutorial step,
// upgrade counter).
// Design notes:
// - The only code that touches the store. Every read goes to the store and every write is written
//   through at once (the store saves atomically), with no cache, so two readers never disagree.
// - A missing key reads as its default: money 0, level 1, tutorial step 0, upgrade level 1. Values are
//   not range-checked: a negative money or a level of 0 is stored as given. The counters (level, tutorial
//   step, upgrade level) saturate at the ends of the int range rather than wrap.
// - Every write is traced (kind "prefs") with its key and the value written, by the preference store's
//   write listener that the runner installs (so a write made past this facade is traced too).
// - Set* replace and Change* add, except the tutorial pair: SetTutorialIndex adds one and
//   ChangeTutorialIndex replaces, as the game has always named them.
// - The sound and vibration switches of the settings panel are kept here too, so that they survive a
//   restart: integers, 1 for on and 0 for off. A store without them reads as on; any value other than 0
//   reads as on, so only a deliberate 0 silences the game.

#include "core/EnumController.h"

namespace ks::PrefManager {

// The settings switches' keys (the other keys are the StringUtil constants).
inline constexpr const char* PREF_SOUND_ON = "SoundOn";
inline constexpr const char* PREF_VIBRATION_ON = "VibrationOn";

// "PrefMoney", 0 when absent.
float GetMoney();
void SetMoney(float value);
// Writes GetMoney() + value.
void ChangeMoney(float value);

// "LevelIndex", the level number counted from 1; 1 when absent.
int GetLevel();
void SetLevel(int value);
// Writes value + GetLevel(), saturated to the int range.
void ChangeLevel(int value);

// "TutorialIndex", 0 when absent.
int GetTutorialIndex();
// Writes GetTutorialIndex() + 1.
void SetTutorialIndex();
// Writes value (replaces).
void ChangeTutorialIndex(int value);

// TestUpgrade: "UpgradeLevelTest", 1 when absent; any other type: 0.
int GetUpgradeLevel(UpgradeType upgradeType);
// TestUpgrade: writes the stored value + 1; any other type: nothing.
void UpdateUpgradeLevel(UpgradeType upgradeType);

// "SoundOn": whether sound plays; on when absent.
bool GetSoundOn();
void SetSoundOn(bool on);
// "VibrationOn": whether haptic pulses play; on when absent.
bool GetVibrationOn();
void SetVibrationOn(bool on);

}  // namespace ks::PrefManager
