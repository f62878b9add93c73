/*
 * Writes and reads the record of which artwork each layer came from. artworkRecordText turns
 * layers into "identifier name" lines, and parseArtworkRecord turns such text back into a map.
 * readArtworkRecord loads the folder's file within a byte bound and then parses it. Both
 * directions use the same two checks, so every line that is written parses back.
 */
#include "storage/artwork_record.h"

#include "platform/files.h"
#include "storage/project_reader.h"

namespace plakio::storage {

bool isArtworkName(std::string_view name) {
    // An empty name or one over 64 characters is refused before any character is looked at. The
    // test is ASCII only, so any other byte fails, UTF-8 included.
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string artworkRecordText(const std::vector<LayerRef>& layers) {
    std::string text;
    for (const auto& layer : layers) {
        // Null layers, layers with an empty or invalid artwork name, and layers with unusable
        // identifiers are skipped without notice, so the text may be empty.
        if (!layer || !isArtworkName(layer->artworkName) || !isUsableLayerIdentifier(layer->layerID))
            continue;
        text += layer->layerID + ' ' + layer->artworkName + '\n';
    }
    return text;
}

std::map<std::string, std::string> parseArtworkRecord(std::string_view text) {
    std::map<std::string, std::string> out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // When there is no newline, the rest of the text is this line, and the loop ends after it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A trailing CR is dropped so that CRLF files parse as well.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto space = line.find(' ');
        if (space == std::string_view::npos) continue;
        // The line splits at its first space, so "abc wp_7" gives "abc" and "wp_7". A name with a
        // second space fails isArtworkName.
        const std::string_view id = line.substr(0, space), name = line.substr(space + 1);
        if (!isUsableLayerIdentifier(id) || !isArtworkName(name)) continue;
        // When an identifier appears twice, the later line wins.
        out[std::string(id)] = std::string(name);
    }
    return out;
}

std::map<std::string, std::string> readArtworkRecord(const std::filesystem::path& folder) {
    const auto bytes = readFileInFolder(folder, kArtworkRecordFileName, kMaxArtworkRecordBytes);
    // A missing, oversized or unreadable file gives an empty map, the same as a project that names
    // no artwork.
    if (!bytes) return {};
    return parseArtworkRecord(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

} // namespace plakio::storage
