/*
 * Builds a keyed archive from a Value tree and writes it as a binary property list. Encoder puts
 * "$null" at index 0, encodes the root recursively into object-table entries, and wraps the table
 * with "$version", "$archiver", "$top" (the root under kRootKey) and "$objects". Strings and class
 * entries are shared through maps keyed by content, while every other value gets a new entry each
 * time it occurs. Objects reserve their slot before their members, so members get higher indices
 * than their container.
 */
#include "platform/archive/keyed_archive.h"

#include "platform/archive/keyed_archive_format.h"
#include "platform/archive/plist.h"

#include <charconv>
#include <cmath>
#include <map>

namespace plakio::archive {

namespace {

using namespace format;

constexpr const char* kArchiverName = "NSKeyedArchiver";
// Written into "$version"; the decoder does not read it back.
constexpr std::int64_t kArchiveVersion = 100000;

// AppKit writes colour components as ASCII decimal numbers separated by spaces, NUL-terminated; it
// leaves out an alpha of 1. Eight significant digits of the single-precision value, as it does.
Bytes componentText(std::initializer_list<double> components, double alpha) {
    // For example, ({0.5, 0.25, 1}, 1) gives "0.5 0.25 1" and a NUL, and an alpha of 0.5 appends "
    // 0.5". parseComponents reads this text back, and alphaAt supplies the omitted 1.
    std::string text;
    auto append = [&](double v) {
        char buf[32];
        // The float cast keeps single-precision values such as 0.1 short instead of printing their
        // full double expansion; 32 bytes fit any float at 8 digits.
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::general, 8);
        if (!text.empty()) text += ' ';
        text.append(buf, r.ptr);
    };
    for (double c : components)
        append(c);
    if (alpha != 1.0) append(alpha);
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// Each name is followed by a newline, so {"A", "B"} becomes "A\nB\n". Distinct chains give
// distinct keys as long as no name contains a newline.
std::string chainKey(const std::vector<std::string>& chain) {
    std::string key;
    for (const auto& c : chain)
        (key += c) += '\n';
    return key;
}

// ---------------------------------------------------------------------------------------------------
// Encoding

class Encoder {
  public:
    // Slot 0 must hold "$null" so that UID 0 means nil, and a Null root uses it without adding an
    // entry. objects_ is moved out, so each Encoder serves one archive.
    plist::Node archive(const Value& root) {
        objects_.emplace_back("$null");
        const plist::Uid top{root.isNull() ? 0 : element(root)};
        plist::Dict archive;
        archive.emplace_back("$version", plist::Node(kArchiveVersion));
        archive.emplace_back("$archiver", plist::Node(kArchiverName));
        archive.emplace_back("$top", plist::Node(plist::Dict{{kRootKey, plist::Node(top)}}));
        archive.emplace_back("$objects", plist::Node(std::move(objects_)));
        return plist::Node(std::move(archive));
    }

  private:
    // A value as the entry of an array or a dictionary, or as the root: always a reference.
    std::uint64_t element(const Value& v) {
        struct Visitor {
            Encoder& e;
            std::uint64_t operator()(const Null&) const {
                // Inside a collection, nil cannot be a bare UID 0 entry, so it becomes an NSNull
                // object.
                return e.object({"NSNull", "NSObject"}, [](plist::Dict&) {});
            }
            // Scalars and data get a new entry each time; only strings are shared.
            std::uint64_t operator()(bool b) const { return e.add(plist::Node(b)); }
            std::uint64_t operator()(std::int64_t i) const { return e.add(plist::Node(i)); }
            std::uint64_t operator()(double d) const { return e.add(plist::Node(d)); }
            std::uint64_t operator()(const std::string& s) const { return e.string(s); }
            std::uint64_t operator()(const Bytes& b) const { return e.add(plist::Node(b)); }
            std::uint64_t operator()(const Date& d) const {
                return e.object({"NSDate", "NSObject"}, [&](plist::Dict& f) {
                    f.emplace_back("NS.time", plist::Node(d.secondsSince2001));
                });
            }
            std::uint64_t operator()(const Array& a) const {
                return e.object({"NSMutableArray", "NSArray", "NSObject"}, [&](plist::Dict& f) {
                    plist::Array refs;
                    for (const auto& item : a)
                        refs.emplace_back(plist::Uid{e.element(item)});
                    f.emplace_back("NS.objects", plist::Node(std::move(refs)));
                });
            }
            std::uint64_t operator()(const Dictionary& d) const {
                return e.object({"NSMutableDictionary", "NSDictionary", "NSObject"}, [&](plist::Dict& f) {
                    plist::Array keys, values;
                    for (const auto& [k, item] : d) {
                        // Each key's string is encoded just before its value, so keys and values
                        // take alternating table indices.
                        keys.emplace_back(plist::Uid{e.string(k)});
                        values.emplace_back(plist::Uid{e.element(item)});
                    }
                    f.emplace_back("NS.keys", plist::Node(std::move(keys)));
                    f.emplace_back("NS.objects", plist::Node(std::move(values)));
                });
            }
            std::uint64_t operator()(const Color& c) const { return e.color(c); }
            std::uint64_t operator()(const Font& font) const {
                return e.object({"UIFont", "NSObject"}, [&](plist::Dict& f) {
                    f.emplace_back("UIFontName", plist::Node(plist::Uid{e.string(font.name)}));
                    f.emplace_back("UIFontPointSize", plist::Node(font.pointSize));
                });
            }
            std::uint64_t operator()(const Shadow& s) const {
                return e.object({"NSShadow", "NSObject"}, [&](plist::Dict& f) {
                    f.emplace_back("NSShadowHoriz", plist::Node(s.offset.width));
                    f.emplace_back("NSShadowVert", plist::Node(s.offset.height));
                    f.emplace_back("NSShadowBlurRadius", plist::Node(s.blurRadius));
                    // An absent colour writes no key, which the decoder reads as a shadow without
                    // colour.
                    if (s.color) f.emplace_back("NSShadowColor", plist::Node(plist::Uid{e.color(*s.color)}));
                });
            }
            std::uint64_t operator()(const Object& o) const {
                std::vector<std::string> chain = o.classes;
                // An empty chain gets the default {className, "NSObject"} that the decoder
                // dropped. className is passed on so "$classname" stays correct even when the
                // chain starts with another name.
                if (chain.empty()) chain = {o.className, "NSObject"};
                return e.object(
                    chain,
                    [&](plist::Dict& f) {
                        for (const auto& [k, item] : o.fields)
                            f.emplace_back(k, e.field(item));
                    },
                    o.className);
            }
        };
        return std::visit(Visitor{*this}, v.data);
    }

    // A value as the field of an object: scalars inline, nil as reference 0, the rest by reference.
    plist::Node field(const Value& v) {
        // Nil becomes UID 0, and bools, integers and reals are stored inline. Everything else,
        // strings included, goes by reference, which the decoder resolves through reference.
        if (v.isNull()) return plist::Node(plist::Uid{0});
        if (auto b = v.asBool()) return plist::Node(*b);
        if (auto i = v.asInteger()) return plist::Node(*i);
        if (auto d = v.asReal()) return plist::Node(*d);
        return plist::Node(plist::Uid{element(v)});
    }

    std::uint64_t add(plist::Node node) {
        objects_.push_back(std::move(node));
        return objects_.size() - 1;
    }

    // Strings are stored once however often they occur. "$null" itself cannot be a plain string: the
    // reader would take it for nil.
    std::uint64_t string(const std::string& s) {
        // This wrapped string is not shared, and the decoder's String kind reads it back through
        // NS.string.
        if (s == "$null")
            return object({"NSMutableString", "NSString", "NSObject"},
                          [&](plist::Dict& f) { f.emplace_back("NS.string", plist::Node(s)); });
        // The placeholder 0 is replaced on first insertion, so only the first occurrence adds an
        // entry.
        auto [it, inserted] = strings_.try_emplace(s, 0);
        if (inserted) it->second = add(plist::Node(s));
        return it->second;
    }

    // The object's slot is taken first, its fields are encoded after it and its class entry last, in
    // the order the platform's archiver numbers them.
    template <class Fill>
    std::uint64_t object(const std::vector<std::string>& chain, Fill fill,
                         const std::string& className = {}) {
        // The empty node holds the slot while fill encodes members recursively after it. "$class"
        // is appended last among the fields, and then the slot is overwritten.
        const std::uint64_t slot = add(plist::Node());
        plist::Dict fields;
        fill(fields);
        fields.emplace_back("$class", plist::Node(plist::Uid{classEntry(chain, className)}));
        objects_[slot] = plist::Node(std::move(fields));
        return slot;
    }

    std::uint64_t classEntry(const std::vector<std::string>& chain, const std::string& className) {
        // The key combines the name with the chain, so one name used with different chains gets
        // separate class entries.
        const std::string& name = className.empty() ? chain.front() : className;
        auto [it, inserted] = classes_.try_emplace(name + '\n' + chainKey(chain), 0);
        if (inserted) {
            plist::Array list;
            for (const auto& c : chain)
                list.emplace_back(c);
            it->second = add(plist::Node(
                plist::Dict{{"$classname", plist::Node(name)}, {"$classes", plist::Node(std::move(list))}}));
        }
        return it->second;
    }

    // Both the "UI" keys and the NSColorSpace keys are written, and the decoder uses the "UI" keys
    // first. A grey colour stores its red() channel as white. For example, rgb(1, 0, 0, 1) gives a
    // count of 4 and NSRGB "1 0 0" with a NUL.
    std::uint64_t color(const Color& c) {
        return object({"UIColor", "NSObject"}, [&](plist::Dict& f) {
            if (c.isGrey()) {
                f.emplace_back("UIColorComponentCount", plist::Node(2));
                f.emplace_back("UIWhite", plist::Node(c.red()));
                f.emplace_back("UIAlpha", plist::Node(c.alpha()));
                f.emplace_back("NSColorSpace", plist::Node(std::int64_t{kCalibratedWhite}));
                f.emplace_back("NSWhite", plist::Node(componentText({c.red()}, c.alpha())));
            } else {
                f.emplace_back("UIColorComponentCount", plist::Node(4));
                f.emplace_back("UIRed", plist::Node(c.red()));
                f.emplace_back("UIGreen", plist::Node(c.green()));
                f.emplace_back("UIBlue", plist::Node(c.blue()));
                f.emplace_back("UIAlpha", plist::Node(c.alpha()));
                f.emplace_back("NSColorSpace", plist::Node(std::int64_t{kCalibratedRGB}));
                f.emplace_back("NSRGB",
                               plist::Node(componentText({c.red(), c.green(), c.blue()}, c.alpha())));
            }
        });
    }

    plist::Array objects_;
    // Maps string content to the table index of its shared entry.
    std::map<std::string, std::uint64_t> strings_;
    // Maps a name-plus-chain key to the index of its class entry.
    std::map<std::string, std::uint64_t> classes_;
};

} // namespace

// Uses a new Encoder for each call, because archive moves out its table.
Bytes archivedDataWithRootObject(const Value& root) {
    return plist::writeBinary(Encoder().archive(root));
}

} // namespace plakio::archive
