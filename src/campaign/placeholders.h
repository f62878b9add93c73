#pragma once
// Placeholders of a campaign's design: "{{Name}}" in a label's text stands for the row's cell of the
// column "Name"; a layer named exactly "{{Name}}" is replaced by the row's picture.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio::campaign {

// The names in `text`'s placeholders, in order, each once. "{{" without a closing "}}", or with a brace
// or nothing inside, is plain text.
std::vector<std::string> placeholderNames(std::string_view text);

// The name of a layer name that is one placeholder and nothing else ("{{Photo}}" -> "Photo").
std::optional<std::string> pictureLayerPlaceholder(std::string_view layerName);

// `text` with every placeholder replaced by `cell(name)`; a name `cell` has no value for is kept as it
// was written and listed in `missing` (once).
struct Substituted {
    std::string text;
    std::vector<std::string> missing;
};
Substituted substitute(std::string_view text,
                       const std::function<std::optional<std::string_view>(std::string_view)>& cell);

} // namespace plakio::campaign
