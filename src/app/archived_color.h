#pragma once
// The stored form of a colour preference such as "projectBackgroundColor": a keyed archive of one
// colour object. Everything that writes or reads such a preference goes through these two functions,
// so the encoding lives in one place.
#include "platform/color.h"
#include "platform/settings.h"

#include <optional>

namespace plakio {

SettingsData archivedColorData(const Color& color);
// Nothing when the data holds no colour (damaged, empty, or another kind of object).
std::optional<Color> unarchivedColor(const SettingsData& data);

} // namespace plakio
