/*
 * Decides the screen scale of a project folder: a valid "scale.txt" wins, otherwise the layers'
 * image-state bounds are compared with the project's pixel size, otherwise the default of 2
 * stands. parseScaleRecord and readRecordedScale handle the file, tidiedScale and
 * inferScaleFromLayers turn layer bounds into votes, and savedScaleFrom and savedScaleOfFolder
 * pick the result in that order.
 */
#include "storage/saved_scale.h"

#include "platform/files.h"
#include "storage/project_reader.h"

#include <charconv>
#include <cmath>
#include <map>

namespace plakio::storage {

namespace fs = std::filesystem;

const char* sourceName(SavedScale::Source source) {
    switch (source) {
    case SavedScale::Source::Recorded: return "recorded";
    case SavedScale::Source::Inferred: return "inferred";
    // Assumed falls through to the final return, which also answers any value outside the enum.
    case SavedScale::Source::Assumed: break;
    }
    return "assumed";
}

std::string scaleRecordText(double scale) {
    return formatNumber(scale) + "\n";
}

std::optional<double> parseScaleRecord(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    // The negated form also rejects NaN, which compares false both ways.
    if (!(value >= kMinSavedScale && value <= kMaxSavedScale)) return std::nullopt;
    return value;
}

std::optional<double> readRecordedScale(const fs::path& folder) {
    const auto bytes = readFileInFolder(folder, kScaleFileName, 64);
    if (!bytes) return std::nullopt;
    return parseScaleRecord(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

namespace {

// Screens come in steps of a quarter or a fifth; a layer's points were written with six decimals, so the
// scale read back from them is a hair off.
double tidiedScale(double scale) {
    // For 1.9987: 1.9987/0.25 rounds to 8, giving 2.0, off by 0.0013, within 0.002×1.9987≈0.004,
    // so 2.0 is returned. For 1.3333 neither 1.25 nor 1.4 is that close, so it rounds to 1.333.
    for (const double step : {0.25, 0.2}) {
        const double near = std::round(scale / step) * step;
        if (std::abs(near - scale) <= 0.002 * scale) return near;
    }
    return std::round(scale * 1000) / 1000;
}

} // namespace

std::optional<double> inferScaleFromLayers(Size pixels, const std::vector<ImageState>& backToFront) {
    if (!(pixels.width > 0 && pixels.height > 0)) return std::nullopt;
    struct Votes {
        int count = 0;
        std::size_t backMost = 0;
    };
    std::map<double, Votes> votes;
    for (std::size_t i = 0; i < backToFront.size(); ++i) {
        const Size points = backToFront[i].bounds.size;
        if (!(points.width > 0 && points.height > 0)) continue;
        // For 2048×1536 pixels and 1024×768 points, sx = sy = 2 and the layer votes for 2; a
        // 500×500 layer gives 4.096 and 3.072 and is skipped below.
        const double sx = pixels.width / points.width, sy = pixels.height / points.height;
        if (!std::isfinite(sx) || !std::isfinite(sy)) continue;
        // Both sides at one scale: the canvas's proportions, not a picture of its own.
        if (std::abs(sx - sy) > 0.005 * std::max(sx, sy)) continue;
        const double scale = tidiedScale((sx + sy) / 2);
        if (!(scale >= kMinSavedScale && scale <= kMaxSavedScale)) continue;
        Votes& v = votes[scale];
        // backMost keeps the lowest index that voted for this scale.
        if (v.count++ == 0) v.backMost = i;
    }
    std::optional<double> best;
    Votes bestVotes;
    for (const auto& [scale, v] : votes)
        if (!best || v.count > bestVotes.count || (v.count == bestVotes.count && v.backMost < bestVotes.backMost)) {
            best = scale;
            bestVotes = v;
        }
    return best;
}

SavedScale savedScaleFrom(std::optional<double> recorded, std::optional<Size> pixels,
                          const std::vector<ImageState>& backToFront) {
    if (recorded) return {*recorded, SavedScale::Source::Recorded};
    if (pixels)
        if (auto inferred = inferScaleFromLayers(*pixels, backToFront))
            return {*inferred, SavedScale::Source::Inferred};
    // A default SavedScale is the assumed scale 2 with source Assumed.
    return {};
}

SavedScale savedScaleOfFolder(const fs::path& folder, std::optional<Size> pixels) {
    if (auto recorded = readRecordedScale(folder)) return {*recorded, SavedScale::Source::Recorded};
    std::vector<ImageState> states;
    // Image states are read only when pixels are given, since inference needs them; absent or
    // unreadable state files are skipped and their errors dropped.
    if (pixels) {
        std::string error;
        if (auto records = readLayerList(folder, &error))
            for (auto it = records->rbegin(); it != records->rend(); ++it) {
                bool present = false;
                if (auto d = readStateFile(folder, (*it)->layerID, &present, &error))
                    states.push_back(ImageState::fromDictionary(*d));
            }
    }
    return savedScaleFrom(std::nullopt, pixels, states);
}

} // namespace plakio::storage
