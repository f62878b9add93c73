#pragma once
// Turns a template description into a project at a given screen scale and writes it with the
// application's own save code, so a premade project is exactly what the editor would have saved.
#include "storage/drawing_canvas.h"
#include "storage/drawing_folder.h"
#include "template_catalog.h"

#include <QImage>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plakio::templategen {

// Where the pictures come from: the application's artwork library, or stand-ins in tests.
class Artwork {
  public:
    virtual ~Artwork() = default;
    virtual QImage wallpaper(int number, int formatDigit) const = 0;
    virtual QImage brandDesign(int number) const = 0;
};

// The wallpapers and brand designs the application ships.
const Artwork& libraryArtwork();

// The smallest rectangle holding every pixel whose alpha is not 0; the whole image when there is none.
QRect opaqueArea(const QImage& image);

// A stable identifier for the n-th layer of a template: an upper-case UUID derived from both.
std::string layerIdentifier(const std::string& templateID, int n);

class TemplateBuilder {
  public:
    explicit TemplateBuilder(const Artwork& artwork) : artwork_(artwork) {}

    // The project as the editor holds it: wallpaper at the back, then the brand designs, then the labels,
    // each label with its text layer. Fails (with a message) when a text wraps to more lines than meant.
    storage::DrawingCanvas buildCanvas(const TemplateDesign& design, double scale, std::string* error) const;

    // Writes every template into `setFolder` (created when missing) at the scale.
    bool writeSet(const std::filesystem::path& setFolder, double scale, std::string* error) const;

    // Writes all sets into `templatesFolder` ("Premade Templates"), replacing what was there only when
    // everything was written.
    bool writeAll(const std::filesystem::path& templatesFolder, std::string* error) const;

  private:
    const Artwork& artwork_;
    // Pictures are drawn once and used for every scale.
    mutable std::map<std::pair<int, int>, ImageRef> wallpapers_;
    mutable std::map<int, ImageRef> brands_;

    ImageRef wallpaperImage(int number, int formatDigit) const;
    ImageRef brandImage(int number) const;
};

} // namespace plakio::templategen
