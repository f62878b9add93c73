/*
 * Finds "{{name}}" placeholders by scanning left to right with one helper, nextPlaceholder, which
 * all three public functions share. placeholderNames collects each name once.
 * pictureLayerPlaceholder accepts only a text that is one placeholder from end to end. substitute
 * rebuilds the text, copying the stretches between placeholders and swapping each placeholder for
 * its cell's value.
 */
#include "campaign/placeholders.h"

#include <algorithm>

namespace plakio::campaign {

namespace {

struct Found {
    std::size_t begin; // of "{{"
    std::size_t end;   // past "}}"
    std::string_view name;
};

// The next placeholder at or after `from`.
std::optional<Found> nextPlaceholder(std::string_view text, std::size_t from) {
    while (true) {
        const std::size_t open = text.find("{{", from);
        if (open == std::string_view::npos) return std::nullopt;
        // "{{{Name}}" holds "{Name}"? No: the placeholder is the innermost pair, the extra brace is text.
        std::size_t start = open;
        // Skips past extra opening braces: in "{{{A}}" the match moves one to the right, so begin
        // points at the inner "{{" and the first brace stays plain text.
        while (start + 2 < text.size() && text[start + 2] == '{')
            ++start;
        const std::size_t nameBegin = start + 2;
        const std::size_t close = text.find("}}", nameBegin);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view name = text.substr(nameBegin, close - nameBegin);
        // An empty name, or one holding a brace (as in "{{a}b}}"), is no placeholder. The search
        // then resumes just after this "{{", so a later valid pair still counts.
        if (!name.empty() && name.find_first_of("{}") == std::string_view::npos)
            return Found{start, close + 2, name};
        from = nameBegin;
    }
}

void addOnce(std::vector<std::string>& names, std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

} // namespace

std::vector<std::string> placeholderNames(std::string_view text) {
    std::vector<std::string> names;
    // Each search resumes at the previous match's end, so placeholders never overlap.
    for (auto found = nextPlaceholder(text, 0); found; found = nextPlaceholder(text, found->end))
        addOnce(names, found->name);
    return names;
}

std::optional<std::string> pictureLayerPlaceholder(std::string_view layerName) {
    auto found = nextPlaceholder(layerName, 0);
    // The match must span the whole layer name: "{{Photo}} x" and "x{{Photo}}" both give nothing.
    if (!found || found->begin != 0 || found->end != layerName.size()) return std::nullopt;
    return std::string(found->name);
}

Substituted substitute(std::string_view text,
                       const std::function<std::optional<std::string_view>(std::string_view)>& cell) {
    Substituted out;
    std::size_t copied = 0;
    for (auto found = nextPlaceholder(text, 0); found; found = nextPlaceholder(text, found->end)) {
        out.text.append(text.substr(copied, found->begin - copied));
        if (auto value = cell(found->name)) {
            out.text.append(*value);
        } else {
            // The placeholder is copied unchanged, braces included, so the output still shows
            // which one lacked a value.
            out.text.append(text.substr(found->begin, found->end - found->begin));
            addOnce(out.missing, found->name);
        }
        copied = found->end;
    }
    out.text.append(text.substr(copied));
    return out;
}

} // namespace plakio::campaign
