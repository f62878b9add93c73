/*
 * Wraps one colour as the root object of a keyed archive and reads it back, answering nothing
 * unless the archive's root decodes to a colour.
 */
#include "app/archived_color.h"

#include "platform/archive/keyed_archive.h"

namespace plakio {

SettingsData archivedColorData(const Color& color) {
    return archive::archivedDataWithRootObject(archive::Value(color));
}

std::optional<Color> unarchivedColor(const SettingsData& data) {
    const archive::Result result = archive::unarchiveObjectWithData(data);
    const archive::Value* root = archive::get(result);
    if (!root || !root->asColor()) return std::nullopt;
    return *root->asColor();
}

} // namespace plakio
