#include "content/photo_library.h"

#include <gtest/gtest.h>

namespace plakio::content {
namespace {

TEST(PhotoLibrary, TheGridFillsItsWidthWithCellsThatStayLegible) {
    struct Case {
        double width;
        int columns;
    };
    // A phone's sheet, a tablet's, a wide desktop window's; a sliver; nothing.
    const Case cases[] = {{372, 3}, {700, 4}, {900, 5}, {1400, 8}, {250, 2}, {90, 1}, {0, 0}};
    for (const Case& c : cases) {
        const PhotoGrid grid = photoGridFor(c.width);
        EXPECT_EQ(grid.columns, c.columns) << c.width;
    }
    for (double width = 120; width <= 2400; width += 7) {
        const PhotoGrid grid = photoGridFor(width);
        ASSERT_GT(grid.columns, 0) << width;
        EXPECT_LE(grid.columns * grid.cell, width) << "the grid is wider than its room at " << width;
        // Only a lone column, on a width too narrow for two legible ones, grows past the largest cell.
        if (grid.columns > 1) {
            EXPECT_LE(grid.cell, 180) << width;
        }
        EXPECT_GE(grid.cell, 104) << width;
        EXPECT_GE(grid.columns, width >= 3 * 104 ? 3 : 1) << width;
    }
}

} // namespace
} // namespace plakio::content
