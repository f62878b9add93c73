#pragma once
// The photo library an import opens: which files it offers and how its grid of thumbnails is laid out
// for the width it has.
#include <string>
#include <vector>

namespace plakio::content {

// The files offered as photos, matched without regard to case ("IMG_0001.JPG" is a photo too).
const std::vector<std::string>& photoNameFilters();

struct PhotoGrid {
    int columns = 0;
    double cell = 0; // width and height of one cell, name included
};

// Thumbnails of about a thumb's width on a phone, larger on a wide window, never fewer than three in a
// row (a narrow window still shows a choice) and never wider than the room they have.
PhotoGrid photoGridFor(double width);

} // namespace plakio::content
