/*
 * Builds, once, a table of every known preference with its type, default, origin and meaning, and
 * answers lookups against it. Reads go through settingOrDefault or stringSettingOrDefault, which
 * prefer the store's value and fall back to the row's default. The small builders keep each row's
 * SettingType in step with the kind of value its default holds.
 */
#include "app/settings_registry.h"

#include "app/archived_color.h"
#include "app/settings_keys.h"
#include "platform/color.h"

#include <cstdint>
#include <string>

namespace plakio {
namespace {

// Each builder pairs a SettingType with a default of the matching kind, e.g. boolean always stores
// a bool under SettingType::Bool.
SettingEntry boolean(std::string_view key, bool value, SettingOrigin origin, std::string_view meaning) {
    return {key, SettingType::Bool, SettingValue{value}, origin, meaning};
}
SettingEntry integer(std::string_view key, std::int64_t value, SettingOrigin origin,
                     std::string_view meaning) {
    return {key, SettingType::Integer, SettingValue{value}, origin, meaning};
}
// Float rows take no origin argument: every one is marked OwnerDefault.
SettingEntry real(std::string_view key, float value, std::string_view meaning) {
    return {key, SettingType::Float, SettingValue{value}, SettingOrigin::OwnerDefault, meaning};
}
// An absent text leaves the default as nothing, which differs from an empty string; a literal such
// as "Pen" converts into the optional at the call.
SettingEntry text(std::string_view key, std::optional<std::string> value, SettingOrigin origin,
                  std::string_view meaning) {
    std::optional<SettingValue> v;
    if (value) v = SettingValue{std::move(*value)};
    return {key, SettingType::String, std::move(v), origin, meaning};
}

// Rows are kept in this order, and findSetting scans them first to last, so a repeated key would
// leave its later row unreachable.
std::vector<SettingEntry> makeRegistry() {
    using enum SettingOrigin;
    using namespace keys;
    // projectBackgroundColor's default goes through archivedColorData, the same encoding
    // seedFirstRun writes, so the stored and default forms match.
    return {
        boolean(HasLaunchedOnce, true, FirstLaunch, "the first-run defaults were written"),
        boolean(FirstWarning, true, FirstLaunch, "first-run marker, never consulted"),
        boolean(openSimpleScreen, false, FirstLaunch, "never consulted"),
        {projectBackgroundColor, SettingType::Data, SettingValue{archivedColorData(Color::darkGrey())},
         FirstLaunch, "colour of the editor's surround behind the canvas (a keyed archive of one colour)"},
        boolean(showFirstTimeZoomInfo, true, FirstLaunch, "first-time zoom hint marker, never acted upon"),
        integer(BrushTagValue, 0, Unset, "reset to 0 at every launch and when the editor goes away"),
        integer(rateValueCounter, 0, Unset, "launch and foreground counter for the rating prompt"),
        integer(moreAppsValue, 0, Unset, "launch and foreground counter for the more-apps prompt"),
        boolean(ShowMoreApps, false, Unset, "the user answered the more-apps prompt; it never returns"),
        boolean(isStartedEditing, false, Unset, "an editor is open; a quick action must close it first"),
        boolean(openCameraScreen, false, Unset, "the editor that loads next opens the camera picker"),
        boolean(AnimateView, false, Unset, "the side panels ran their entrance animation and first layout"),
        boolean(ShowKeyboardInfoOnce, false, Unset,
                "the gallery shows its first-use hints once; a save ends with the \"Brand saved\" notice"),
        boolean(ShowSwipeInfoOnce, false, Unset, "marker of the gallery's swipe hint; nothing sets it YES"),
        boolean(downloaded, false, Unset, "the editor's first-use tour was armed once"),
        boolean(NAVIGATE_TO_DRAW, false, Unset, "the gallery pushes the editor instead of presenting it"),
        boolean(CopyPremadeDesignsOneTime, false, Unset, "the premade templates were copied once"),
        boolean(ColorBrushBool, false, Unset,
                "pattern-tint flag of the drawing engine; set, never consulted"),
        text(BRUSH_PATTERN_IMAGE_NAME, std::nullopt, Unset, "name of the design item last chosen"),
        real(DRAWING_COLOR1_RED, 1.0f, "primary colour of the tool settings (white while unset)"),
        real(DRAWING_COLOR1_GREEN, 1.0f, "primary colour of the tool settings (white while unset)"),
        real(DRAWING_COLOR1_BLUE, 1.0f, "primary colour of the tool settings (white while unset)"),
        real(DRAWING_COLOR1_ALPHA, 1.0f, "primary colour of the tool settings; its presence decides"),
        real(DRAWING_COLOR2_RED, 1.0f, "secondary colour of the tool settings (red while unset)"),
        real(DRAWING_COLOR2_GREEN, 0.0f, "secondary colour of the tool settings (red while unset)"),
        real(DRAWING_COLOR2_BLUE, 0.0f, "secondary colour of the tool settings (red while unset)"),
        real(DRAWING_COLOR2_ALPHA, 1.0f, "secondary colour of the tool settings; its presence decides"),
        integer(DRAWING_LINE_WIDTH, 80, OwnerDefault, "line width of the tool settings"),
        integer(DRAWING_TRANSPARENCY, 0, OwnerDefault, "transparency of the tool settings, percent"),
        text(DRAWING_TOOL, "Pen", OwnerDefault, "name of the current tool"),
        text(FeedbackMailAddress, "feedback@plakio.app", OwnerDefault, "recipient of the feedback mail"),
        text(MoreAppsPageAddress, "https://plakio.app/apps", OwnerDefault,
             "the maker's page that \"Check it Out\" opens"),
        text(WindowGeometry, std::nullopt, Unset,
             "the desktop window's frame when last closed (neither maximised nor full screen), \"{{x, y}, "
             "{w, h}}\""),
        boolean(WindowMaximized, false, Unset, "the desktop window was maximised when last closed"),
        text(ExportFolder, std::nullopt, Unset,
             "the folder the last export was saved into; the next save dialog opens there while it exists"),
        text(PhotoFolder, std::nullopt, Unset,
             "the folder the last imported photo came from; the photo library opens there while it exists"),
    };
}

} // namespace

// A function-local static: built on the first call, initialised once even when first calls run
// concurrently, and never changed afterwards, so pointers from findSetting stay valid for the
// program's life.
const std::vector<SettingEntry>& settingsRegistry() {
    static const std::vector<SettingEntry> registry = makeRegistry();
    return registry;
}

// Linear scan with exact key equality; gives a pointer into the static table, or nullptr for an
// unknown key.
const SettingEntry* findSetting(std::string_view key) {
    for (const auto& entry : settingsRegistry())
        if (entry.key == key) return &entry;
    return nullptr;
}

std::optional<SettingValue> settingOrDefault(const SettingsStore& store, std::string_view key) {
    // An unregistered key answers nothing even when the store holds a value under it.
    const SettingEntry* entry = findSetting(key);
    if (!entry) return std::nullopt;
    // A stored value wins whatever its kind; otherwise the row's default, which may itself be
    // nothing, e.g. WindowGeometry.
    if (auto stored = store.value(std::string(key))) return stored;
    return entry->defaultValue;
}

std::string stringSettingOrDefault(const SettingsStore& store, std::string_view key) {
    // An empty stored string counts as missing, so clearing FeedbackMailAddress brings back the
    // registry default.
    if (auto stored = store.stringForKey(std::string(key)); stored && !stored->empty()) return *stored;
    const SettingEntry* entry = findSetting(key);
    // Unlike settingOrDefault, a stored text under an unregistered key is still returned above;
    // with nothing stored, a missing row, no default or a non-string default gives an empty
    // string, e.g. ExportFolder unset gives "".
    if (entry && entry->defaultValue)
        if (const auto* s = std::get_if<std::string>(&*entry->defaultValue)) return *s;
    return {};
}

} // namespace plakio
