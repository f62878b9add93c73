#include "content/photo_library.h"

#include <algorithm>
#include <cmath>

namespace plakio::content {

namespace {
constexpr double kSmallestCell = 104;
constexpr double kLargestCell = 180;
constexpr int kFewestColumns = 3;
} // namespace

const std::vector<std::string>& photoNameFilters() {
    static const std::vector<std::string> filters = {"*.png", "*.jpg", "*.jpeg"};
    return filters;
}

PhotoGrid photoGridFor(double width) {
    if (!(width > 0)) return {};
    // As many of the largest cells as fit, then at least the fewest columns even if they shrink.
    int columns = std::max(kFewestColumns, static_cast<int>(std::ceil(width / kLargestCell)));
    // On a very narrow width the fewest columns would squeeze the cells below legibility: fewer, then.
    while (columns > 1 && width / columns < kSmallestCell) --columns;
    return {columns, std::floor(width / columns)};
}

} // namespace plakio::content
