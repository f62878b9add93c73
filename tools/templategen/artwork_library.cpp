// The templates use the very wallpapers and brand designs that the catalogue offers.
#include "artgen.h"
#include "template_builder.h"

namespace plakio::templategen {

namespace {

class LibraryArtwork final : public Artwork {
  public:
    QImage wallpaper(int number, int formatDigit) const override {
        return artgen::renderWallpaper(number, formatDigit);
    }
    QImage brandDesign(int number) const override { return artgen::renderBrandDesign(number); }
};

} // namespace

const Artwork& libraryArtwork() {
    static const LibraryArtwork artwork;
    return artwork;
}

} // namespace plakio::templategen
