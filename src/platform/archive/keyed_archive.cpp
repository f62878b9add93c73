/*
 * Defines lookup, update and equality for the decoded archive values and objects. Both `find`
 * functions search linearly and return the first matching key.
 */
#include "platform/archive/keyed_archive.h"

namespace plakio::archive {

// ---------------------------------------------------------------------------------------------------
// Values

std::optional<double> Value::asNumber() const {
    // A real is preferred, and an integer is widened to double.
    if (auto r = asReal()) return *r;
    if (auto i = asInteger()) return static_cast<double>(*i);
    return std::nullopt;
}

const Value* Value::find(std::string_view key) const {
    const Dictionary* entries = asDictionary();
    // An object is searched through its fields, just as a dictionary is searched through its
    // entries. Any other kind of value yields null.
    if (auto o = asObject()) entries = &o->fields;
    if (entries)
        for (const auto& [k, v] : *entries)
            if (k == key) return &v;
    return nullptr;
}

const Value* Object::find(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

// An existing key keeps its position and only its value changes, so `find` still sees one entry
// per key.
Object& Object::set(std::string key, Value value) {
    for (auto& [k, v] : fields)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    fields.emplace_back(std::move(key), std::move(value));
    return *this;
}

bool operator==(const Object& a, const Object& b) {
    // Equality also compares the class chain and field order, so the same fields in another order
    // are unequal.
    return a.className == b.className && a.classes == b.classes && a.fields == b.fields;
}

} // namespace plakio::archive
