#include "app/archived_color.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

// FALLBACK ENCODING: the keyed archiver of the platform layer is not in the tree yet. Until it is, a
// colour is stored as the text "plakio-color grey <white> <alpha>" or "plakio-color rgb <r> <g> <b> <alpha>"
// with round-trip precision. Replace the two bodies below with the keyed archive (a root object holding
// the colour) once it lands; nothing outside this file depends on the form.
namespace plakio {
namespace {
constexpr std::string_view kMagic = "plakio-color ";

bool consume(std::string_view& text, std::string_view word) {
    if (!text.starts_with(word)) return false;
    text.remove_prefix(word.size());
    return true;
}

std::optional<double> readComponent(std::string_view& text) {
    if (!consume(text, " ")) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || !(value >= 0.0 && value <= 1.0)) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

SettingsData bytes(const std::string& text) {
    return SettingsData(text.begin(), text.end());
}

std::string component(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, " %.17g", value);
    return buffer;
}
} // namespace

SettingsData archivedColorData(const Color& color) {
    std::string text(kMagic);
    if (color.isGrey())
        text += "grey" + component(color.red()) + component(color.alpha());
    else
        text += "rgb" + component(color.red()) + component(color.green()) + component(color.blue()) +
                component(color.alpha());
    return bytes(text);
}

std::optional<Color> unarchivedColor(const SettingsData& data) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (!consume(text, kMagic)) return std::nullopt;
    const bool grey = consume(text, "grey");
    if (!grey && !consume(text, "rgb")) return std::nullopt;
    double components[4] = {};
    for (int i = 0; i < (grey ? 2 : 4); ++i) {
        const auto value = readComponent(text);
        if (!value) return std::nullopt;
        components[i] = *value;
    }
    if (!text.empty()) return std::nullopt;
    if (grey) return Color::grey(components[0], components[1]);
    return Color::rgb(components[0], components[1], components[2], components[3]);
}

} // namespace plakio
