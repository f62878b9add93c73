/*
 * Turns a keyed-archive property list into a tree of Value objects. Unarchiver::open parses the
 * bytes once, checks for a root dictionary with an "$objects" array and a "$top" dictionary, and
 * keeps the parsed tree in a shared Container. Each decode call builds a new Decoder over that
 * object table, so its counters start at zero. The Decoder follows UID references from a top entry
 * and maps each archived object's class chain to a Kind: collections, strings, data, dates, null,
 * colours, fonts or shadows. Any other class becomes a generic Object with its fields. Every step
 * returns an optional Error, which stops decoding at the first failure.
 */
#include "platform/archive/keyed_archive.h"

#include "platform/archive/keyed_archive_format.h"
#include "platform/archive/plist.h"

#include <charconv>
#include <cmath>
#include <map>
#include <unordered_set>

namespace plakio::archive {

namespace {

using namespace format;

std::vector<double> parseComponents(std::string_view text) {
    std::vector<double> out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < 8) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == ','))
            ++i;
        // Component text may end in a NUL byte, which ends the list like the end of the text does.
        if (i >= text.size() || text[i] == '\0') break;
        double v = 0;
        auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
        if (r.ec != std::errc() || r.ptr == text.data() + i) break;
        out.push_back(v);
        i = static_cast<std::size_t>(r.ptr - text.data());
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Decoding

enum class Kind { Generic, Array, Dictionary, String, Data, Date, Null, Color, Font, Shadow };

// Walks the chain from first to last and returns the Kind of the first known name. A subclass
// whose chain contains NSArray therefore decodes as an array, and a chain with no known name gives
// Generic.
Kind kindOf(const std::vector<std::string>& chain) {
    static const std::map<std::string, Kind, std::less<>> known = {
        {"NSArray", Kind::Array},
        {"NSMutableArray", Kind::Array},
        {"NSSet", Kind::Array},
        {"NSMutableSet", Kind::Array},
        {"NSCountedSet", Kind::Array},
        {"NSOrderedSet", Kind::Array},
        {"NSMutableOrderedSet", Kind::Array},
        {"NSDictionary", Kind::Dictionary},
        {"NSMutableDictionary", Kind::Dictionary},
        {"NSString", Kind::String},
        {"NSMutableString", Kind::String},
        {"NSData", Kind::Data},
        {"NSMutableData", Kind::Data},
        {"NSDate", Kind::Date},
        {"NSNull", Kind::Null},
        {"UIColor", Kind::Color},
        {"NSColor", Kind::Color},
        {"UIFont", Kind::Font},
        {"NSFont", Kind::Font},
        {"NSShadow", Kind::Shadow},
    };
    for (const auto& c : chain)
        if (auto it = known.find(c); it != known.end()) return it->second;
    return Kind::Generic;
}

using Status = std::optional<Error>;

Error fail(std::string message) {
    return Error{std::move(message)};
}

// One instance serves one decode call. values_ and payload_ add up over the whole expansion, so an
// object reached through several references is counted, and copied, once per reference.
class Decoder {
  public:
    Decoder(const plist::Array& objects, const Limits& limits)
        : objects_(objects), limits_(limits), inProgress_(objects.size(), false) {}

    // Starts at depth 0 from a "$top" entry, or from a UID built by decodeObjectAt.
    Status top(const plist::Node& entry, Value& out) { return inlineValue(entry, 0, out); }

  private:
    // Counts one value and adds any string or data bytes to the payload. The check runs after the
    // increment, so the maxValues-th value passes and the next one fails.
    Status count(std::uint64_t payload = 0) {
        if (++values_ > limits_.maxValues) return fail("archive expands beyond the value limit");
        payload_ += payload;
        if (payload_ > limits_.maxPayloadBytes) return fail("archive expands beyond the size limit");
        return std::nullopt;
    }

    static std::string where(std::uint64_t uid) { return "object " + std::to_string(uid); }

    // A value stored in place: a reference, a scalar, or a plain container of such values.
    Status inlineValue(const plist::Node& node, std::uint32_t depth, Value& out) {
        // Depth grows by one for each inline container level and by two for each reference to a
        // class-bearing object: one in reference and one more for that object's fields.
        if (depth > limits_.maxDepth)
            return fail("archive nested deeper than " + std::to_string(limits_.maxDepth));
        // UIDs are resolved here, so the visitor's Uid overload never does any work.
        if (auto uid = node.asUid()) return reference(uid->value, depth, out);
        struct Visitor {
            Decoder& d;
            std::uint32_t depth;
            Value& out;
            Status operator()(bool v) const { return set(v); }
            Status operator()(std::int64_t v) const { return set(v); }
            Status operator()(double v) const { return set(v); }
            Status operator()(const std::string& v) const {
                // Strings and data add their byte length to the payload; scalars and containers
                // count only as one value.
                if (auto e = d.count(v.size())) return e;
                out = v;
                return std::nullopt;
            }
            Status operator()(const Bytes& v) const {
                if (auto e = d.count(v.size())) return e;
                out = v;
                return std::nullopt;
            }
            Status operator()(const plist::Date& v) const { return set(Date{v.secondsSince2001}); }
            Status operator()(const plist::Uid&) const { return std::nullopt; } // handled above
            Status operator()(const plist::Array& items) const {
                if (auto e = d.count()) return e;
                // The result is sized up front so each element decodes straight into its slot.
                Array result(items.size());
                for (std::size_t i = 0; i < items.size(); ++i)
                    if (auto e = d.inlineValue(items[i], depth + 1, result[i])) return e;
                out = std::move(result);
                return std::nullopt;
            }
            Status operator()(const plist::Dict& entries) const {
                if (auto e = d.count()) return e;
                Dictionary result;
                result.reserve(entries.size());
                for (const auto& [k, v] : entries) {
                    Value item;
                    if (auto e = d.inlineValue(v, depth + 1, item)) return e;
                    result.emplace_back(k, std::move(item));
                }
                out = std::move(result);
                return std::nullopt;
            }
            Status set(Value v) const {
                if (auto e = d.count()) return e;
                out = std::move(v);
                return std::nullopt;
            }
        };
        return std::visit(Visitor{*this, depth, out}, node.value);
    }

    // UID 0 is the "$null" slot and means nil, so it yields Null without reading objects_[0]. The
    // inProgress_ flag marks objects on the current path, so a reference back to one of them fails
    // instead of recursing forever. Clearing the flag afterwards lets a sibling that shares the
    // object decode it again.
    Status reference(std::uint64_t uid, std::uint32_t depth, Value& out) {
        if (uid == 0) {
            out = Null{};
            return count();
        }
        if (uid >= objects_.size())
            return fail("reference " + std::to_string(uid) + " out of range (" +
                        std::to_string(objects_.size()) + " objects)");
        if (inProgress_[uid]) return fail(where(uid) + " contains itself");
        inProgress_[uid] = true;
        const plist::Node& node = objects_[uid];
        Status status;
        const plist::Dict* dict = node.asDict();
        // Only a dictionary that carries "$class" is an archived object. Plain strings, numbers
        // and dictionaries without "$class" decode inline.
        if (dict && node.find("$class"))
            status = object(uid, *dict, depth + 1, out);
        else
            status = inlineValue(node, depth + 1, out);
        // The flag is cleared after both success and failure because the status is stored before
        // returning.
        inProgress_[uid] = false;
        return status;
    }

    // If "$class" occurs more than once, the loop keeps the last one. The class reference must lie
    // in 1 to size-1. The class entry needs a string "$classname", and "$classes" is optional but
    // must be an array of strings if present. An absent or empty chain becomes just the name, so
    // kindOf still sees it.
    Status classOf(std::uint64_t uid, const plist::Dict& dict, std::string& name,
                   std::vector<std::string>& chain) {
        const plist::Node* ref = nullptr;
        for (const auto& [k, v] : dict)
            if (k == "$class") ref = &v;
        const plist::Uid* classUid = ref ? ref->asUid() : nullptr;
        if (!classUid) return fail(where(uid) + ": \"$class\" is not a reference");
        if (classUid->value == 0 || classUid->value >= objects_.size())
            return fail(where(uid) + ": class reference out of range");
        const plist::Node& entry = objects_[classUid->value];
        const plist::Node* nameNode = entry.find("$classname");
        if (!nameNode || !nameNode->asString())
            return fail(where(uid) + ": class entry without \"$classname\"");
        name = *nameNode->asString();
        chain.clear();
        if (const plist::Node* classes = entry.find("$classes")) {
            const plist::Array* list = classes->asArray();
            if (!list) return fail(where(uid) + ": \"$classes\" is not an array");
            for (const auto& c : *list) {
                if (!c.asString()) return fail(where(uid) + ": \"$classes\" holds a non-string");
                chain.push_back(*c.asString());
            }
        }
        if (chain.empty()) chain.push_back(name);
        return std::nullopt;
    }

    // The default chain of a custom class is left empty, as the writer takes it.
    static void dropDefaultChain(const std::string& name, std::vector<std::string>& chain) {
        // For example, name "Foo" with chain {"Foo", "NSObject"} becomes an empty chain; the
        // encoder rebuilds exactly that chain from an empty one, so a round trip keeps it. Any
        // other chain is kept as it is.
        if (chain.size() == 2 && chain[0] == name && chain[1] == "NSObject") chain.clear();
    }

    // The object counts itself once before dispatch; each kind handler then counts the members it
    // decodes.
    Status object(std::uint64_t uid, const plist::Dict& dict, std::uint32_t depth, Value& out) {
        std::string name;
        std::vector<std::string> chain;
        if (auto e = classOf(uid, dict, name, chain)) return e;
        if (auto e = count()) return e;
        const Kind kind = kindOf(chain);
        switch (kind) {
        case Kind::Array:
            return array(uid, dict, depth, out);
        case Kind::Dictionary:
            return dictionary(uid, dict, depth, out);
        case Kind::String: {
            Value v;
            // NS.string wins over NS.bytes. Bytes are copied byte for byte into a std::string, and
            // a missing or non-string result fails.
            if (const plist::Node* s = find(dict, "NS.string")) {
                if (auto e = inlineValue(*s, depth + 1, v)) return e;
            } else if (const plist::Node* bytes = find(dict, "NS.bytes")) {
                if (auto e = inlineValue(*bytes, depth + 1, v)) return e;
                if (auto data = v.asData()) v = std::string(data->begin(), data->end());
            }
            if (!v.asString()) return fail(where(uid) + ": " + name + " without a string");
            out = std::move(v);
            return std::nullopt;
        }
        case Kind::Data: {
            Value v;
            // NS.data is preferred over NS.bytes; the decoded member must be data, not a string.
            const plist::Node* d = find(dict, "NS.data");
            if (!d) d = find(dict, "NS.bytes");
            if (d)
                if (auto e = inlineValue(*d, depth + 1, v)) return e;
            if (!v.asData()) return fail(where(uid) + ": " + name + " without data");
            out = std::move(v);
            return std::nullopt;
        }
        case Kind::Date: {
            const plist::Node* t = find(dict, "NS.time");
            auto seconds = t ? t->asNumber() : std::nullopt;
            if (!seconds) return fail(where(uid) + ": NSDate without a time");
            out = Date{*seconds};
            return std::nullopt;
        }
        case Kind::Null:
            // NSNull's fields are ignored; the object was already counted above.
            out = Null{};
            return std::nullopt;
        case Kind::Color:
            return color(uid, dict, depth, out);
        case Kind::Font:
            return font(uid, dict, depth, out);
        case Kind::Shadow:
            return shadow(uid, dict, depth, out);
        case Kind::Generic:
            break;
        }
        Object result;
        dropDefaultChain(name, chain);
        result.className = std::move(name);
        result.classes = std::move(chain);
        result.fields.reserve(dict.size());
        for (const auto& [k, v] : dict) {
            // Every key but "$class" is decoded inline, including other "$" keys, and field order
            // is kept.
            if (k == "$class") continue;
            Value item;
            if (auto e = inlineValue(v, depth + 1, item)) return e;
            result.fields.emplace_back(k, std::move(item));
        }
        out = std::move(result);
        return std::nullopt;
    }

    // Linear search that returns the first match.
    static const plist::Node* find(const plist::Dict& dict, std::string_view key) {
        for (const auto& [k, v] : dict)
            if (k == key) return &v;
        return nullptr;
    }

    // NS.objects is preferred when present and must be an array of entries decoded in order.
    Status array(std::uint64_t uid, const plist::Dict& dict, std::uint32_t depth, Value& out) {
        Array items;
        if (const plist::Node* objects = find(dict, "NS.objects")) {
            const plist::Array* refs = objects->asArray();
            if (!refs) return fail(where(uid) + ": NS.objects is not an array");
            items.resize(refs->size());
            for (std::size_t i = 0; i < refs->size(); ++i)
                if (auto e = inlineValue((*refs)[i], depth + 1, items[i])) return e;
        } else {
            // Ordered sets name their members "NS.object.0", "NS.object.1", ...
            for (std::size_t i = 0; i < dict.size(); ++i) {
                const plist::Node* member = find(dict, "NS.object." + std::to_string(i));
                if (!member) break;
                items.emplace_back();
                if (auto e = inlineValue(*member, depth + 1, items.back())) return e;
            }
        }
        out = std::move(items);
        return std::nullopt;
    }

    // Both arrays are required and must have the same length. Keys may be plain strings or
    // references to string objects but must decode to strings.
    Status dictionary(std::uint64_t uid, const plist::Dict& dict, std::uint32_t depth, Value& out) {
        const plist::Node* keysNode = find(dict, "NS.keys");
        const plist::Node* valuesNode = find(dict, "NS.objects");
        const plist::Array* keys = keysNode ? keysNode->asArray() : nullptr;
        const plist::Array* values = valuesNode ? valuesNode->asArray() : nullptr;
        if (!keys || !values) return fail(where(uid) + ": dictionary without NS.keys and NS.objects arrays");
        if (keys->size() != values->size())
            return fail(where(uid) + ": dictionary with unequal key and value counts");
        Dictionary entries;
        entries.reserve(keys->size());
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            Value key;
            if (auto e = inlineValue((*keys)[i], depth + 1, key)) return e;
            const std::string* k = key.asString();
            if (!k) return fail(where(uid) + ": dictionary key is not a string");
            Value value;
            if (auto e = inlineValue((*values)[i], depth + 1, value)) return e;
            // For a duplicate key, the first occurrence wins. Later values are still decoded and
            // counted before being dropped.
            if (seen.insert(*k).second) entries.emplace_back(*k, std::move(value));
        }
        out = std::move(entries);
        return std::nullopt;
    }

    // A field decoded to a value, or nothing when the key is absent.
    Status field(const plist::Dict& dict, std::string_view key, std::uint32_t depth,
                 std::optional<Value>& out) {
        // The output is reset first, so an absent key leaves it empty even if the caller reuses
        // it.
        out.reset();
        const plist::Node* node = find(dict, key);
        if (!node) return std::nullopt;
        Value v;
        if (auto e = inlineValue(*node, depth + 1, v)) return e;
        out = std::move(v);
        return std::nullopt;
    }

    // An absent key is not an error and leaves out empty. A present value that is not a number, or
    // is NaN or infinite, fails.
    Status number(std::uint64_t uid, const plist::Dict& dict, std::string_view key, std::uint32_t depth,
                  std::optional<double>& out) {
        out.reset();
        std::optional<Value> v;
        if (auto e = field(dict, key, depth, v)) return e;
        if (!v) return std::nullopt;
        out = v->asNumber();
        if (!out || !std::isfinite(*out))
            return fail(where(uid) + ": \"" + std::string(key) + "\" is not a number");
        return std::nullopt;
    }

    // Takes components from data, read as ASCII, or from a string; an absent key leaves out empty.
    // The finiteness check is needed because from_chars accepts "inf" and "nan".
    Status components(std::uint64_t uid, const plist::Dict& dict, std::string_view key, std::uint32_t depth,
                      std::vector<double>& out) {
        out.clear();
        std::optional<Value> v;
        if (auto e = field(dict, key, depth, v)) return e;
        if (!v) return std::nullopt;
        if (auto data = v->asData())
            out =
                parseComponents(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        else if (auto s = v->asString())
            out = parseComponents(*s);
        else
            return fail(where(uid) + ": \"" + std::string(key) + "\" is neither data nor text");
        for (double c : out)
            if (!std::isfinite(c)) return fail(where(uid) + ": colour component is not finite");
        return std::nullopt;
    }

    // The "UI" keys are checked first. UIWhite or a component count of 2 gives grey; any RGB
    // channel or a count of 4 gives RGB, with missing channels 0 and alpha 1. For example, a count
    // of 4 with only UIRed 1 gives rgb(1, 0, 0, 1). Otherwise NSColorSpace picks which component
    // key to read.
    Status color(std::uint64_t uid, const plist::Dict& dict, std::uint32_t depth, Value& out) {
        std::optional<double> componentCount, red, green, blue, white, alpha;
        if (auto e = number(uid, dict, "UIColorComponentCount", depth, componentCount)) return e;
        if (auto e = number(uid, dict, "UIRed", depth, red)) return e;
        if (auto e = number(uid, dict, "UIGreen", depth, green)) return e;
        if (auto e = number(uid, dict, "UIBlue", depth, blue)) return e;
        if (auto e = number(uid, dict, "UIWhite", depth, white)) return e;
        if (auto e = number(uid, dict, "UIAlpha", depth, alpha)) return e;
        const double a = alpha.value_or(1.0);
        if (white || componentCount == 2.0) {
            out = Color::grey(white.value_or(0), a);
            return std::nullopt;
        }
        if (red || green || blue || componentCount == 4.0) {
            out = Color::rgb(red.value_or(0), green.value_or(0), blue.value_or(0), a);
            return std::nullopt;
        }

        std::optional<double> space;
        if (auto e = number(uid, dict, "NSColorSpace", depth, space)) return e;
        std::vector<double> c;
        // Uses the component after the colour values, or 1 when the text leaves alpha out.
        auto alphaAt = [&](std::size_t i) { return c.size() > i ? c[i] : 1.0; };
        if (space == kCalibratedRGB || space == kDeviceRGB) {
            if (auto e = components(uid, dict, "NSRGB", depth, c)) return e;
            // NSComponents is read only when NSRGB yields fewer than three numbers.
            if (c.size() < 3 && find(dict, "NSComponents"))
                if (auto e = components(uid, dict, "NSComponents", depth, c)) return e;
            if (c.size() >= 3) {
                out = Color::rgb(c[0], c[1], c[2], alphaAt(3));
                return std::nullopt;
            }
        } else if (space == kCalibratedWhite || space == kDeviceWhite) {
            if (auto e = components(uid, dict, "NSWhite", depth, c)) return e;
            if (!c.empty()) {
                out = Color::grey(c[0], alphaAt(1));
                return std::nullopt;
            }
        } else if (space == kDeviceCMYK) {
            if (auto e = components(uid, dict, "NSCMYK", depth, c)) return e;
            if (c.size() >= 4) {
                // Converts CMYK to RGB as (1 - x) * (1 - k). For example, c=0, m=1, y=1, k=0.2
                // gives r=0.8, g=0, b=0.
                const double k = 1 - c[3];
                out = Color::rgb((1 - c[0]) * k, (1 - c[1]) * k, (1 - c[2]) * k, alphaAt(4));
                return std::nullopt;
            }
        } else if (space == kNamed) {
            // A catalogue colour carries its value as a nested colour.
            std::optional<Value> nested;
            // The nested value is decoded through field and is accepted only if it decodes to a
            // colour.
            if (auto e = field(dict, "NSColor", depth, nested)) return e;
            if (nested && nested->asColor()) {
                out = std::move(*nested);
                return std::nullopt;
            }
        }
        // Reached for an absent or unknown colour space, or when the chosen key yields too few
        // components.
        return fail(where(uid) + ": colour without readable components");
    }

    // The name comes from UIFontName, or else NSName, and must be a string. The size comes from
    // UIFontPointSize, or else NSSize; when both are absent, pointSize keeps Font's default.
    Status font(std::uint64_t uid, const plist::Dict& dict, std::uint32_t depth, Value& out) {
        std::optional<Value> name;
        if (auto e = field(dict, "UIFontName", depth, name)) return e;
        if (!name)
            if (auto e = field(dict, "NSName", depth, name)) return e;
        if (!name || !name->asString()) return fail(where(uid) + ": font without a name");
        std::optional<double> size;
        if (auto e = number(uid, dict, "UIFontPointSize", depth, size)) return e;
        if (!size)
            if (auto e = number(uid, dict, "NSSize", depth, size)) return e;
        Font f;
        f.name = *name->asString();
        if (size) f.pointSize = *size;
        out = std::move(f);
        return std::nullopt;
    }

    // Missing offsets and blur default to 0. A colour that is absent or null (UID 0) leaves the
    // shadow without a colour; any other value must decode to a Color.
    Status shadow(std::uint64_t uid, const plist::Dict& dict, std::uint32_t depth, Value& out) {
        std::optional<double> horizontal, vertical, blur;
        if (auto e = number(uid, dict, "NSShadowHoriz", depth, horizontal)) return e;
        if (auto e = number(uid, dict, "NSShadowVert", depth, vertical)) return e;
        if (auto e = number(uid, dict, "NSShadowBlurRadius", depth, blur)) return e;
        std::optional<Value> color;
        if (auto e = field(dict, "NSShadowColor", depth, color)) return e;
        Shadow s;
        s.offset = Size{horizontal.value_or(0), vertical.value_or(0)};
        s.blurRadius = blur.value_or(0);
        if (color && !color->isNull()) {
            if (!color->asColor()) return fail(where(uid) + ": shadow colour is not a colour");
            s.color = *color->asColor();
        }
        out = std::move(s);
        return std::nullopt;
    }

    // The Decoder holds references into the Unarchiver's container and limits, so it must not
    // outlive them. inProgress_ has one flag per object-table entry.
    const plist::Array& objects_;
    const Limits& limits_;
    std::vector<bool> inProgress_;
    std::uint64_t values_ = 0;
    std::uint64_t payload_ = 0;
};

} // namespace

// root owns the parsed tree, and objects and top point into it. The container sits behind a
// shared_ptr, so copies of an Unarchiver share one tree and the pointers stay valid.
struct Unarchiver::Container {
    plist::Node root;
    const plist::Array* objects = nullptr;
    const plist::Dict* top = nullptr;
};

// Passes the input and payload limits to the property-list reader and turns its errors into Errors
// with the same message. "$archiver" may be absent but must be a string if present, and "$version"
// is not checked.
std::variant<Unarchiver, Error> Unarchiver::open(std::span<const std::uint8_t> bytes, const Limits& limits) {
    plist::Limits containerLimits;
    containerLimits.maxInputBytes = limits.maxInputBytes;
    containerLimits.maxPayloadBytes = limits.maxPayloadBytes;
    auto read = plist::read(bytes, containerLimits);
    if (auto e = std::get_if<plist::Error>(&read)) return fail(e->message);

    // The pointers below are taken only after root has been moved into its final place inside the
    // container.
    auto container = std::make_shared<Container>();
    container->root = std::move(std::get<plist::Node>(read));
    const plist::Node& root = container->root;
    if (!root.asDict()) return fail("not a keyed archive: the property list is not a dictionary");
    const plist::Node* archiver = root.find("$archiver");
    if (archiver && !archiver->asString()) return fail("not a keyed archive: \"$archiver\" is not a string");
    const plist::Node* objects = root.find("$objects");
    if (!objects || !objects->asArray()) return fail("not a keyed archive: no \"$objects\" array");
    const plist::Node* top = root.find("$top");
    if (!top || !top->asDict()) return fail("not a keyed archive: no \"$top\" dictionary");
    container->objects = objects->asArray();
    container->top = top->asDict();

    Unarchiver u;
    u.container_ = std::move(container);
    u.limits_ = limits;
    return u;
}

// Keys come back in stored order, duplicates included.
std::vector<std::string> Unarchiver::topKeys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : *container_->top)
        keys.push_back(k);
    return keys;
}

bool Unarchiver::containsKey(std::string_view key) const {
    for (const auto& [k, v] : *container_->top)
        if (k == key) return true;
    return false;
}

std::size_t Unarchiver::objectCount() const {
    return container_->objects->size();
}

// The index is wrapped in a UID so it goes through reference: 0 yields Null, and an out-of-range
// index yields an error.
Result Unarchiver::decodeObjectAt(std::uint64_t index) const {
    Value out;
    if (auto e = Decoder(*container_->objects, limits_).top(plist::Node(plist::Uid{index}), out)) return *e;
    return out;
}

// Uses the first matching top key. Each call builds a new Decoder, so limits apply per call.
Result Unarchiver::decode(std::string_view topKey) const {
    for (const auto& [k, v] : *container_->top) {
        if (k != topKey) continue;
        Value out;
        if (auto e = Decoder(*container_->objects, limits_).top(v, out)) return *e;
        return out;
    }
    return fail("no top-level object \"" + std::string(topKey) + "\" in the archive");
}

// Counts an array without decoding it, but only when the top entry references a dictionary with an
// NS.objects array. The class is not checked, and ordered-set members ("NS.object.N") give
// nullopt.
std::optional<std::size_t> Unarchiver::arrayCount(std::string_view topKey) const {
    for (const auto& [k, v] : *container_->top) {
        if (k != topKey) continue;
        const plist::Uid* uid = v.asUid();
        if (!uid || uid->value >= container_->objects->size()) return std::nullopt;
        const plist::Dict* dict = (*container_->objects)[static_cast<std::size_t>(uid->value)].asDict();
        if (!dict) return std::nullopt;
        for (const auto& [key, node] : *dict)
            if (key == "NS.objects" && node.asArray()) return node.asArray()->size();
        return std::nullopt;
    }
    return std::nullopt;
}

// Opens the bytes and decodes the entry under kRootKey in one step.
Result unarchiveObjectWithData(std::span<const std::uint8_t> bytes, const Limits& limits) {
    auto opened = Unarchiver::open(bytes, limits);
    if (auto e = std::get_if<Error>(&opened)) return *e;
    return std::get<Unarchiver>(opened).decode(kRootKey);
}

} // namespace plakio::archive
