#pragma once
// The one table of every key the system keeps in the settings store: its type, the value it has after
// the first launch (or that its owner substitutes while it is unset) and what it means. Subsystems look
// their defaults up here instead of repeating them.
#include "platform/settings.h"

#include <optional>
#include <string_view>
#include <vector>

namespace plakio {

enum class SettingType { Bool, Integer, Float, String, Data };

// Where an entry's `defaultValue` comes from.
enum class SettingOrigin {
    // Nothing seeds the key: it reads as the store's unset value (NO, 0, 0.0, nothing) until written.
    Unset,
    // The shell writes the value on the first launch of an installation.
    FirstLaunch,
    // The key stays absent until its owner writes it; while absent the owner uses `defaultValue`.
    OwnerDefault,
};

struct SettingEntry {
    std::string_view key;
    SettingType type;
    // Nothing for a string that reads as nothing while unset.
    std::optional<SettingValue> defaultValue;
    SettingOrigin origin;
    std::string_view meaning;
};

const std::vector<SettingEntry>& settingsRegistry();
// Nothing for a key the system does not keep.
const SettingEntry* findSetting(std::string_view key);
// The stored value when the key is present, else the entry's default; nothing for unknown keys.
std::optional<SettingValue> settingOrDefault(const SettingsStore& store, std::string_view key);
// The string under an address-like key, or its default when unset or empty.
std::string stringSettingOrDefault(const SettingsStore& store, std::string_view key);

} // namespace plakio
