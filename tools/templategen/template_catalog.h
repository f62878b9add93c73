#pragma once
// The ready-made projects the application ships: what each one shows and where, in the proportions of
// its canvas, so that one description gives the same picture on screens of every scale.
#include "formats/ad_format_table.h"

#include <optional>
#include <string>
#include <vector>

namespace plakio::templategen {

struct CanvasFormat {
    int digit;
    int width;  // pixels
    int height; // pixels
};

// An ad format of the formats' table by its digit; nothing for a digit no format has.
std::optional<CanvasFormat> canvasFormat(int digit);

// A brand design (a logo or badge) trimmed to its opaque area.
struct BrandPlacement {
    int number = 1;
    double centerX = 0.5; // fractions of the canvas width and height
    double centerY = 0.5;
    double height = 0.3; // of the trimmed artwork, as a fraction of the canvas height
    double rotationDegrees = 0;
};

// A text label as a designer would set it. Lengths in pixels of the format; colours as "#RRGGBB".
struct TextPlacement {
    std::string text;
    std::string fontName = "Helvetica-Bold";
    double fontSize = 60;
    std::string color = "#FFFFFF";
    double opacity = 1; // of the text, 0..1
    // Outline: percent of the font size, negative to fill and outline (as the text tools set it).
    std::optional<std::string> strokeColor;
    double strokeOpacity = 1;
    double strokeWidth = 0;
    // Drop shadow of the whole label.
    std::optional<std::string> shadowColor;
    double shadowOpacity = 0;
    double shadowRadius = 0;
    double shadowOffsetX = 0;
    double shadowOffsetY = 0;
    int underline = 0;    // 0 none, 1 single, 2 thick, 9 double
    int alignment = 1;    // 0 left, 1 centre, 2 right
    double centerX = 0.5; // fractions of the canvas
    double centerY = 0.5;
    double width = 0.8; // of the text box, as a fraction of the canvas width
    double rotationDegrees = 0;
    int lines = 1; // how many lines the text is meant to take at that width: a longer wrap is an error
};

struct TemplateDesign {
    std::string id; // the project identifier: an upper-case UUID that never changes
    std::string title;
    int formatDigit = 4;
    int wallpaper = 1; // wallpaper number of that format
    std::vector<BrandPlacement> brands;
    std::vector<TextPlacement> texts;
};

const std::vector<TemplateDesign>& premadeTemplateDesigns();

// A set of the templates for one class of screen: its folder under "Premade Templates" ("" for the
// folder itself) and the screen scale whose points its positions are in.
struct TemplateSet {
    std::string folder;
    double scale;
};

const std::vector<TemplateSet>& premadeTemplateSets();

} // namespace plakio::templategen
