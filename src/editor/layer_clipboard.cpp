/*
 * Turns a LayerSnapshot into bytes and back. The encoder appends the kind, visibility,
 * transparency and screen scale to the geometry's state entries, archives them and the label's
 * state, and frames them with the PNG as three length-prefixed parts. The decoder checks the
 * framing first (magic, version, part lengths, trailing bytes), then the values: the geometry's
 * range, the screen scale, the label's text length, the picture's pixel count, and that something
 * is shown. A missing or mistyped kind, visibility or transparency keeps the snapshot's default; a
 * missing scale refuses the whole layer.
 */
#include "editor/layer_clipboard.h"

#include "platform/content_limits.h"
#include "storage/state_archive.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace plakio::editor {

namespace {

// "PLKLAYER", a version byte, then three parts, each a 32-bit little-endian length and its bytes: the
// state dictionary, the label's state (empty for a layer without one), the PNG (empty for a label).
constexpr char kMagic[] = "PLKLAYER";
// sizeof counts the terminating NUL, so subtracting one leaves only the letters; no terminator is
// written.
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kParts = 3;
constexpr const char* kKindKey = "plakioLayerName";
constexpr const char* kVisibleKey = "plakioLayerVisible";
constexpr const char* kTransparencyKey = "plakioLayerTransparency";
constexpr const char* kScaleKey = "plakioScreenScale";
// Far beyond any canvas in points, and small enough to keep every sum finite.
constexpr double kLargestLength = 1e6;

// The length is written low byte first: a 300-byte part (0x12C) is preceded by 2C 01 00 00.
void appendPart(Bytes& out, const Bytes& part) {
    const auto n = static_cast<std::uint32_t>(part.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    out.insert(out.end(), part.begin(), part.end());
}

bool sane(double v) {
    // NaN and both infinities fail isfinite, so only finite values within kLargestLength pass.
    return std::isfinite(v) && std::abs(v) <= kLargestLength;
}

bool sane(const storage::ImageState& g) {
    const AffineTransform& t = g.transform;
    return sane(t.a) && sane(t.b) && sane(t.c) && sane(t.d) && sane(t.tx) && sane(t.ty) && sane(g.center.x) &&
           sane(g.center.y) && sane(g.bounds.origin.x) && sane(g.bounds.origin.y) && sane(g.bounds.size.width) &&
           sane(g.bounds.size.height) && g.bounds.size.width >= 0 && g.bounds.size.height >= 0;
}

// `error` may be null; the reason is then dropped but nothing is still returned.
std::optional<LayerSnapshot> refuse(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

} // namespace

std::optional<Bytes> encodeLayerSnapshot(const LayerSnapshot& snapshot, const ImageCodec& codec) {
    storage::StateEntries state = snapshot.geometry.entries();
    state.emplace_back(kKindKey, snapshot.kind);
    state.emplace_back(kVisibleKey, snapshot.visible);
    state.emplace_back(kTransparencyKey, static_cast<std::int64_t>(snapshot.transparency));
    state.emplace_back(kScaleKey, snapshot.screenScale);
    Bytes png;
    if (snapshot.image) {
        auto encoded = codec.encodePng(*snapshot.image);
        // A picture that cannot be encoded gives no bytes at all rather than a layer without its
        // picture.
        if (!encoded) return std::nullopt;
        png = std::move(*encoded);
    }
    Bytes out(kMagic, kMagic + kMagicSize);
    out.push_back(kVersion);
    appendPart(out, storage::archiveStateDictionary(state));
    appendPart(out, snapshot.label ? storage::archiveStateDictionary(snapshot.label->entries()) : Bytes{});
    appendPart(out, png);
    return out;
}

std::optional<LayerSnapshot> decodeLayerSnapshot(const Bytes& data, const ImageCodec& codec, std::string* error) {
    // Anything shorter than the magic plus the version byte is refused before memcmp reads it.
    if (data.size() < kMagicSize + 1 || std::memcmp(data.data(), kMagic, kMagicSize) != 0)
        return refuse(error, "not a layer");
    if (data[kMagicSize] != kVersion) return refuse(error, "a layer of another version");
    Bytes parts[kParts];
    std::size_t at = kMagicSize + 1;
    for (Bytes& part : parts) {
        // The subtraction never wraps, since `at` only grows by checked amounts. With just magic
        // and version (9 bytes), at is 9 and 0 bytes remain, so the first part is cut short.
        if (data.size() - at < 4) return refuse(error, "the layer is cut short");
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(data[at + static_cast<std::size_t>(i)]) << (8 * i);
        at += 4;
        // Comparing with the bytes left, not `at + n`, means a length such as 0xFFFFFFFF cannot
        // wrap past the end.
        if (n > data.size() - at) return refuse(error, "the layer is cut short");
        part.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    // Every byte must belong to one of the three parts; extra data after them refuses the layer.
    if (at != data.size()) return refuse(error, "the layer has trailing bytes");

    const auto state = storage::unarchiveStateDictionary(parts[0], error);
    // The unarchiver sets `error` itself, so this returns without refuse.
    if (!state) return std::nullopt;
    LayerSnapshot snapshot;
    snapshot.geometry = storage::ImageState::fromDictionary(*state);
    if (!sane(snapshot.geometry)) return refuse(error, "the layer's geometry is out of range");
    if (const std::string* kind = storage::stateString(*state, kKindKey)) snapshot.kind = *kind;
    if (const auto it = state->find(kVisibleKey); it != state->end())
        if (const bool* visible = std::get_if<bool>(&it->second)) snapshot.visible = *visible;
    if (const auto transparency = storage::stateNumber(*state, kTransparencyKey))
        if (*transparency >= 0 && *transparency <= 100) snapshot.transparency = static_cast<int>(*transparency);
    const auto scale = storage::stateNumber(*state, kScaleKey);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!scale || !(*scale >= 0.25 && *scale <= 8)) return refuse(error, "the layer's screen scale is out of range");
    snapshot.screenScale = *scale;

    if (!parts[1].empty()) {
        const auto label = storage::unarchiveStateDictionary(parts[1], error);
        if (!label) return std::nullopt;
        snapshot.label = storage::LabelState::fromDictionary(*label);
        if (snapshot.label->text.size() > limits::kMaxLabelTextBytes) return refuse(error, "the label's text is too long");
    }
    if (!parts[2].empty()) {
        // The pixel limit goes to the decoder, which applies it while reading the picture.
        auto image = codec.decode(parts[2], limits::kMaxProjectImagePixels);
        if (!image || image->isNull()) return refuse(error, "the layer's picture cannot be read");
        snapshot.image = std::make_shared<const Image>(std::move(*image));
    }
    // Both the label and the PNG part were empty.
    if (!snapshot.image && !snapshot.label) return refuse(error, "the layer shows nothing");
    return snapshot;
}

} // namespace plakio::editor
