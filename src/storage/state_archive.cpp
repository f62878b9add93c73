/*
 * Converts project state to and from the platform keyed archive, for two shapes of data: flat
 * key-value state dictionaries and the list of drawing layers. Writing builds an archive tree,
 * either a Dictionary of converted values or an Array of KVDrawingLayer objects, and hands it to
 * archivedDataWithRootObject. Reading decodes the root, checks its kind and converts it back.
 * Failure is reported as an empty optional plus a message in the optional error string.
 * stateString and stateNumber read typed values out of a decoded dictionary, and stateNumber also
 * accepts booleans, integers and numeric text.
 */
#include "storage/state_archive.h"

#include "platform/archive/keyed_archive.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace plakio::storage {

namespace {

// Every StateValue alternative except monostate is passed to an archive::Value constructor as it
// stands. monostate is written as the archive's Null, so an empty entry comes back from a round
// trip as a present key.
archive::Value toArchive(const StateValue& v) {
    return std::visit(
        [](const auto& x) -> archive::Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return archive::Null{};
            else return archive::Value(x);
        },
        v);
}

// Tries the archive kinds in a fixed order and returns the first that matches. If a value answered
// to more than one accessor, the earlier kind would win (string, then real, integer, bool).
std::optional<StateValue> fromArchive(const archive::Value& v) {
    // Null maps back to the monostate alternative, the reverse of toArchive.
    if (v.isNull()) return StateValue{};
    if (auto s = v.asString()) return *s;
    if (auto d = v.asReal()) return *d;
    if (auto i = v.asInteger()) return *i;
    if (auto b = v.asBool()) return *b;
    if (auto f = v.asFont()) return *f;
    if (auto t = v.asTextShadow()) return *t;
    if (auto c = v.asColor()) return *c;
    return std::nullopt; // other kinds have no meaning in a state file and are skipped
}

} // namespace

// Keys are written in the vector's order. Nothing here merges repeated keys, so each pair becomes
// its own dictionary entry.
Bytes archiveStateDictionary(const StateEntries& entries) {
    archive::Dictionary d;
    d.reserve(entries.size());
    for (const auto& [key, value] : entries) d.emplace_back(key, toArchive(value));
    return archive::archivedDataWithRootObject(archive::Value(std::move(d)));
}

// Fails in two cases: bytes that do not decode, and a root that is not a dictionary. Each failure
// sets error when it is non-null and returns nothing. Entries whose value has no StateValue kind
// are dropped silently rather than reported.
std::optional<StateDictionary> unarchiveStateDictionary(const Bytes& bytes, std::string* error) {
    auto result = archive::unarchiveObjectWithData(bytes);
    if (auto e = archive::errorOf(result)) {
        if (error) *error = e->message;
        return std::nullopt;
    }
    // Past the error check, result is taken to hold a decoded value.
    const archive::Dictionary* dict = archive::get(result)->asDictionary();
    if (!dict) {
        if (error) *error = "the archive does not hold a dictionary";
        return std::nullopt;
    }
    StateDictionary out;
    // std::map::emplace keeps the first of any repeated keys, so the earliest archived entry wins.
    // A skipped kind simply leaves its key absent.
    for (const auto& [key, value] : *dict)
        if (auto v = fromArchive(value)) out.emplace(key, std::move(*v));
    return out;
}

// Each layer becomes a KVDrawingLayer object with four keys. Transparency is widened to a 64-bit
// integer for the archive; reading narrows it back to 32 bits.
Bytes archiveLayerList(const std::vector<LayerRef>& layers) {
    archive::Array list;
    list.reserve(layers.size());
    for (const auto& layer : layers) {
        archive::Object o;
        o.className = "KVDrawingLayer";
        o.set("layerID", archive::Value(layer->layerID));
        o.set("layerName", archive::Value(layer->layerName));
        o.set("visible", archive::Value(layer->visible));
        o.set("transparency", archive::Value(static_cast<std::int64_t>(layer->transparency)));
        list.emplace_back(std::move(o));
    }
    return archive::archivedDataWithRootObject(archive::Value(std::move(list)));
}

// Opens the archive before decoding, so the length of the root array can be checked first. Every
// failure goes through fail. A single bad record fails the whole list rather than being skipped.
std::optional<std::vector<LayerRef>> unarchiveLayerList(const Bytes& bytes, std::string* error,
                                                        std::size_t maxLayers) {
    auto fail = [&](std::string message) -> std::optional<std::vector<LayerRef>> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    auto opened = archive::Unarchiver::open(bytes);
    if (auto e = std::get_if<archive::Error>(&opened)) return fail(e->message);
    const archive::Unarchiver& unarchiver = std::get<archive::Unarchiver>(opened);
    // One record shared by a hundred thousand entries costs as much to decode as a hundred thousand
    // records: count first.
    if (const auto count = unarchiver.arrayCount(archive::kRootKey); count && *count > maxLayers)
        return fail("it lists " + std::to_string(*count) + " layers; a project holds at most " +
                    std::to_string(maxLayers));
    // When arrayCount yields no count, the size check above is skipped, and the kind of the root
    // is judged after decoding by the asArray check.
    auto result = unarchiver.decode(archive::kRootKey);
    if (auto e = archive::errorOf(result)) return fail(e->message);
    const archive::Array* list = archive::get(result)->asArray();
    if (!list) return fail("the archive does not hold a list of layers");
    std::vector<LayerRef> out;
    out.reserve(list->size());
    for (const auto& item : *list) {
        const archive::Object* o = item.asObject();
        // The class name must match exactly the one archiveLayerList writes.
        if (!o || o->className != "KVDrawingLayer") return fail("an entry of the list is not a layer record");
        auto layer = std::make_shared<KVDrawingLayer>();
        // Missing keys decode as nothing, NO and 0; a key of the wrong kind makes the record unusable.
        if (auto v = o->find("layerID"); v && !v->isNull()) {
            if (!v->asString()) return fail("a layer's \"layerID\" is not a string");
            layer->layerID = *v->asString();
        }
        if (auto v = o->find("layerName"); v && !v->isNull()) {
            if (!v->asString()) return fail("a layer's \"layerName\" is not a string");
            layer->layerName = *v->asString();
        }
        // visible starts false, so a record without the key decodes as hidden. A numeric value
        // counts as visible when it is non-zero: 1 or 0.5 gives true, 0 gives false.
        layer->visible = false;
        if (auto v = o->find("visible")) {
            if (auto b = v->asBool()) layer->visible = *b;
            else if (auto n = v->asNumber()) layer->visible = *n != 0;
            else return fail("a layer's \"visible\" is not a boolean");
        }
        if (auto v = o->find("transparency")) {
            auto n = v->asNumber();
            // NaN and infinities are refused here, so toInteger below is only ever handed finite
            // numbers.
            if (!n || !std::isfinite(*n)) return fail("a layer's \"transparency\" is not a number");
            // Stored as a 32-bit integer; a larger number is kept at the nearest one that fits.
            layer->transparency = limits::toInteger<std::int32_t>(*n);
        }
        out.push_back(std::move(layer));
    }
    return out;
}

// Points into the dictionary and stays valid only while d is unchanged. Null when the key is
// missing or holds any other kind, numbers included.
const std::string* stateString(const StateDictionary& d, const std::string& key) {
    auto it = d.find(key);
    return it == d.end() ? nullptr : std::get_if<std::string>(&it->second);
}

// Integers become doubles, and true and false give 1 and 0. Null, Font, Shadow and Color give
// nothing.
std::optional<double> stateNumber(const StateDictionary& d, const std::string& key) {
    auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    if (auto x = std::get_if<double>(&it->second)) return *x;
    if (auto i = std::get_if<std::int64_t>(&it->second)) return static_cast<double>(*i);
    if (auto b = std::get_if<bool>(&it->second)) return *b ? 1.0 : 0.0;
    if (auto s = std::get_if<std::string>(&it->second)) {
        // Any decimal text, as the platform's number reading of a string takes it.
        const char* begin = s->c_str();
        while (*begin == ' ' || *begin == '\t') ++begin;
        // strtod reads the longest numeric prefix, so "12px" gives 12. Text with no leading number
        // leaves end at begin and yields nothing. An infinite or NaN result such as "inf" is
        // refused as well.
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        if (end == begin || !std::isfinite(v)) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

} // namespace plakio::storage
