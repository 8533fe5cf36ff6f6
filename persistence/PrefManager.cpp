#include "persistence/PrefManager.h"

#include <climits>

#include "core/StringUtil.h"
#include "engine/services/PreferenceStore.h"

namespace ks::PrefManager {

namespace {

PreferenceStore& Store() {
    return PreferenceStore::Current();
}

// The store reports every write to its write listener, which puts it in the trace (kind "prefs"); tracing
// here as well would record each write twice.
void WriteInt(const char* key, int value) {
    Store().SetInt(key, value);
}

void WriteFloat(const char* key, float value) {
    Store().SetFloat(key, value);
}

// Counters stop at the ends of the int range instead of wrapping (signed overflow is undefined, and in
// practice stores a negative level).
int Added(int a, int b) {
    int out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT_MAX : INT_MIN;
    return out;
}

int GetTestUpgraded() {
    return Store().GetInt(StringUtil::UPGRADELEVEL_TEST, 1);
}

}  // namespace

float GetMoney() {
    return Store().GetFloat(StringUtil::PREF_MONEY, 0.f);
}
void SetMoney(float value) {
    WriteFloat(StringUtil::PREF_MONEY, value);
}
void ChangeMoney(float value) {
    WriteFloat(StringUtil::PREF_MONEY, GetMoney() + value);
}

int GetLevel() {
    return Store().GetInt(StringUtil::PREF_LEVEL, 1);
}
void SetLevel(int value) {
    WriteInt(StringUtil::PREF_LEVEL, value);
}
void ChangeLevel(int value) {
    WriteInt(StringUtil::PREF_LEVEL, Added(GetLevel(), value));
}

int GetTutorialIndex() {
    return Store().GetInt(StringUtil::PREF_TUTORIALINDEX, 0);
}
void SetTutorialIndex() {
    WriteInt(StringUtil::PREF_TUTORIALINDEX, Added(GetTutorialIndex(), 1));
}
void ChangeTutorialIndex(int value) {
    WriteInt(StringUtil::PREF_TUTORIALINDEX, value);
}

int GetUpgradeLevel(UpgradeType upgradeType) {
    return upgradeType == UpgradeType::TestUpgrade ? GetTestUpgraded() : 0;
}

void UpdateUpgradeLevel(UpgradeType upgradeType) {
    if (upgradeType == UpgradeType::TestUpgrade)
        WriteInt(StringUtil::UPGRADELEVEL_TEST, Added(GetTestUpgraded(), 1));
}

bool GetSoundOn() {
    return Store().GetInt(PREF_SOUND_ON, 1) != 0;
}
void SetSoundOn(bool on) {
    WriteInt(PREF_SOUND_ON, on ? 1 : 0);
}

bool GetVibrationOn() {
    return Store().GetInt(PREF_VIBRATION_ON, 1) != 0;
}
void SetVibrationOn(bool on) {
    WriteInt(PREF_VIBRATION_ON, on ? 1 : 0);
}

}  // namespace ks::PrefManager
