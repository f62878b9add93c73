#pragma once
// The per-application settings store: a flat map of typed values. A key never written reads as
// NO, 0, 0.0 or nothing.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace plakio {

using SettingsData = std::vector<std::uint8_t>;
using SettingValue = std::variant<bool, std::int64_t, float, std::string, SettingsData>;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<SettingsData> dataForKey(const std::string& key) const;
    bool contains(const std::string& key) const { return value(key).has_value(); }

    void setBool(const std::string& key, bool v) { setValue(key, v); }
    void setInteger(const std::string& key, std::int64_t v) { setValue(key, v); }
    void setFloat(const std::string& key, float v) { setValue(key, v); }
    void setString(const std::string& key, std::string v) { setValue(key, std::move(v)); }
    void setData(const std::string& key, SettingsData v) { setValue(key, std::move(v)); }

    virtual std::optional<SettingValue> value(const std::string& key) const = 0;
    virtual void setValue(const std::string& key, SettingValue v) = 0;
    virtual void removeValue(const std::string& key) = 0;
    // Flushes to the disk; false when that failed (values stay in memory).
    virtual bool synchronize() = 0;
};

// Keeps values in memory and in a JSON file that is replaced atomically on `synchronize`.
// A damaged file reads as no values and is moved aside to "<name>.damaged-<n>", never lost.
class FileSettingsStore final : public SettingsStore {
public:
    explicit FileSettingsStore(std::filesystem::path file);

    std::optional<SettingValue> value(const std::string& key) const override;
    void setValue(const std::string& key, SettingValue v) override;
    void removeValue(const std::string& key) override;
    bool synchronize() override;

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file was moved when this store opened it, if it was.
    const std::optional<std::filesystem::path>& setAsideFile() const { return setAside_; }

    static std::string serialize(const std::map<std::string, SettingValue>& values);
    static std::optional<std::map<std::string, SettingValue>> deserialize(std::string_view text);

private:
    std::filesystem::path file_;
    std::map<std::string, SettingValue> values_;
    std::optional<std::filesystem::path> setAside_;
};

// In memory only, for tests and for tools that must not touch the user's settings.
class MemorySettingsStore final : public SettingsStore {
public:
    std::optional<SettingValue> value(const std::string& key) const override;
    void setValue(const std::string& key, SettingValue v) override { values_[key] = std::move(v); }
    void removeValue(const std::string& key) override { values_.erase(key); }
    bool synchronize() override {
        ++synchronizeCount_;
        return true;
    }
    int synchronizeCount() const { return synchronizeCount_; }
    const std::map<std::string, SettingValue>& values() const { return values_; }

private:
    std::map<std::string, SettingValue> values_;
    int synchronizeCount_ = 0;
};

// A folder a dialog opens in: the last one the user chose from while it is still a folder, otherwise a
// fallback (the Pictures folder). Kept under one key of the settings, so the next start opens there too.
class RememberedFolder {
  public:
    RememberedFolder(SettingsStore& settings, std::string key, std::filesystem::path fallback)
        : settings_(settings), key_(std::move(key)), fallback_(std::move(fallback)) {}

    std::filesystem::path startFolder() const;
    // `startFolder()`, or its nearest folder that exists: a list of files needs a real folder to show.
    std::filesystem::path existingStartFolder() const;
    const std::filesystem::path& fallback() const { return fallback_; }
    // The folder of a file the user chose.
    void remember(const std::filesystem::path& chosenFile);

  private:
    SettingsStore& settings_;
    std::string key_;
    std::filesystem::path fallback_;
};

std::string base64Encode(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace plakio
