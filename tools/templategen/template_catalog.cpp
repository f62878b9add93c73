/*
 * Builds the catalogue of ready-made ad projects and the screen classes they are written for.
 * canvasFormat turns a format digit into pixel dimensions through the shared formats table.
 * premadeTemplateDesigns lists each design's format digit, wallpaper, brand artwork and labels,
 * with positions given as fractions of that canvas. The Text builder fills one TextPlacement per
 * label through chained calls and converts into it inside the braced design lists. Both catalogues
 * are function-local statics, built once on first use and returned by const reference, so every
 * caller shares one copy that lasts until program exit.
 */
#include "template_catalog.h"

namespace plakio::templategen {

// Yields an empty optional when the table has no format for the digit, so callers must check
// before reading the width or height.
std::optional<CanvasFormat> canvasFormat(int digit) {
    const formats::AdFormat* format = formats::formatForDigit(digit);
    if (!format) return std::nullopt;
    // Copies the three ints out of the table entry, so the result holds no pointer into the table.
    return CanvasFormat{format->digit, format->width, format->height};
}

// Each set pairs a folder name with the pixels-per-point scale used to turn fractional positions
// into points. The list holds one set at scale 3 and two at scale 2, and the last of these has the
// empty folder name.
const std::vector<TemplateSet>& premadeTemplateSets() {
    // The folder itself serves phones of other heights; like the application's default phone, they
    // are taken to have two pixels per point.
    static const std::vector<TemplateSet> sets{{"iPhone 6", 2}, {"iPhone 6+", 3}, {"", 2}};
    return sets;
}

namespace {

// Labels are written as a designer reads them: the words, then the type, then the place and the effects.
class Text {
  public:
    // Any field that no later call sets keeps its TextPlacement default. A label with no color(),
    // left() or right() therefore comes out white and centred.
    explicit Text(std::string text) { t_.text = std::move(text); }
    // This implicit copy of t_ is what lets a chain ending in any setter stand directly in a
    // braced list of TextPlacement.
    operator TextPlacement() const { return t_; }

    // Every setter can only be called on an rvalue and moves the builder out, so a chain runs on
    // the temporary made by Text(...). A named Text would have to go through std::move, which
    // leaves it moved-from.
    Text font(std::string name, double size) && {
        t_.fontName = std::move(name);
        t_.fontSize = size;
        return std::move(*this);
    }
    Text color(std::string hex) && {
        t_.color = std::move(hex);
        return std::move(*this);
    }
    // Centre and width as fractions of the canvas, and the number of lines the text is set in.
    Text at(double cx, double cy, double width, int lines = 1) && {
        t_.centerX = cx;
        t_.centerY = cy;
        t_.width = width;
        // Lines defaults to 1. Labels containing "\n" pass 2 so their two-line wrap is expected.
        // For example, "SUMMER\nSALE" at(0.6, 0.27, 0.68, 2) on the 1080-wide canvas centres its
        // box at 648 px with a width of about 734 px.
        t_.lines = lines;
        return std::move(*this);
    }
    Text left() && {
        // The codes follow the header, with 0 for left and 2 for right. No centre setter exists
        // because 1 is already the default.
        t_.alignment = 0;
        return std::move(*this);
    }
    Text right() && {
        t_.alignment = 2;
        return std::move(*this);
    }
    Text underline(int style) && {
        // The style is one of the underline codes named by the constants below.
        t_.underline = style;
        return std::move(*this);
    }
    // Negative widths fill the letters and outline them; positive ones outline only.
    Text stroke(std::string hex, double width) && {
        t_.strokeColor = std::move(hex);
        // The width is a percent of the font size. For example, -3 on a 90-size font fills the
        // letters and outlines them by about 2.7 px.
        t_.strokeWidth = width;
        return std::move(*this);
    }
    // Each call overwrites all five shadow fields, so shadow() after lifted() replaces it
    // completely. Giving shadowColor a value is what marks the label as having a shadow.
    Text shadow(std::string hex, double opacity, double radius, double dx, double dy) && {
        t_.shadowColor = std::move(hex);
        t_.shadowOpacity = opacity;
        t_.shadowRadius = radius;
        t_.shadowOffsetX = dx;
        t_.shadowOffsetY = dy;
        return std::move(*this);
    }
    // The soft drop shadow that keeps white type readable on any picture.
    Text lifted() && { return std::move(*this).shadow("#000000", 0.45, 6, 0, 3); }
    Text rotate(double degrees) && {
        // Degrees of turn; "Bakery Deal" uses -3 to tilt its offer line.
        t_.rotationDegrees = degrees;
        return std::move(*this);
    }

  private:
    TextPlacement t_;
};

// These match the header's underline codes, so designs name a style instead of a bare number.
constexpr int kSingle = 1, kThick = 2, kDouble = 9;

} // namespace

// Each design holds a fixed id, title, format digit, wallpaper number within that format, brand
// placements and labels. A brand entry reads {number, centre x, centre y, height, rotation}. For
// example, {36, 0.2, 0.84, 0.24, -10} on 1080 x 1080 centres brand 36 at 216 px by 907 px, with
// its trimmed artwork 259 px tall and turned -10 degrees.
const std::vector<TemplateDesign>& premadeTemplateDesigns() {
    // The section comments group designs by the canvas of their format digit: 4 is 1080 x 1080, 3
    // is 1200 x 900, 2 is 1200 x 628 and 1 is 1200 x 444.
    static const std::vector<TemplateDesign> designs{
        // --- 1080 x 1080 -------------------------------------------------------------------------
        {"57C4D88E-D068-4D2D-9DFA-4B4142AC03D0",
         "Summer Sale",
         4,
         3,
         {{36, 0.2, 0.84, 0.24, -10}},
         {Text("SUMMER\nSALE").font("Helvetica-Bold", 160).at(0.6, 0.27, 0.68, 2).right().lifted(),
          Text("Up to 50% off everything").font("Helvetica", 52).at(0.6, 0.79, 0.68).right(),
          Text("SHOP NOW \u2192")
              .font("Helvetica-Bold", 50)
              .color("#FFC94A")
              .at(0.6, 0.88, 0.68)
              .right()
              .underline(kThick)
              .shadow("#000000", 0.5, 4, 0, 2)}},
        {"65731430-6A61-4F06-B3A2-89F93CDA6CAC",
         "Fresh Coffee",
         4,
         11,
         {{53, 0.17, 0.17, 0.2, 0}},
         {Text("Fresh roast,\nevery morning")
              .font("Times-BoldItalic", 104)
              .at(0.5, 0.52, 0.9, 2)
              .shadow("#0B2118", 0.6, 8, 0, 4),
          Text("Open daily from 7 am").font("Helvetica", 42).color("#F3E3C3").at(0.5, 0.7, 0.8),
          Text("Visit us today").font("Helvetica-Bold", 46).at(0.5, 0.8, 0.6).underline(kSingle)}},
        {"285144FD-F931-40A4-A655-0FE07B0F8E50",
         "Fitness Challenge",
         4,
         24,
         {{119, 0.82, 0.17, 0.2, 8}},
         {Text("30 DAY\nCHALLENGE").font("Helvetica-Bold", 124).at(0.47, 0.42, 0.8, 2).left().lifted(),
          Text("Join free this week").font("Verdana-Bold", 46).color("#9AD1F5").at(0.47, 0.62, 0.8).left(),
          Text("Start today \u2192")
              .font("Helvetica-Bold", 48)
              .color("#FFB347")
              .at(0.47, 0.72, 0.8)
              .left()
              .shadow("#000000", 0.6, 4, 2, 2)}},
        // --- 1200 x 900 --------------------------------------------------------------------------
        {"90DB4DF0-3D56-45AD-BE3E-7AE60E2836E0",
         "Grand Opening",
         3,
         33,
         {{262, 0.5, 0.17, 0.24, 0}},
         {Text("GRAND\nOPENING").font("Helvetica-Bold", 140).at(0.5, 0.49, 0.8, 2).lifted(),
          Text("Saturday, 10 am \u00B7 12 Main Street").font("Helvetica", 48).at(0.5, 0.74, 0.8),
          Text("Free gifts for the first 100 guests")
              .font("Helvetica-Bold", 42)
              .color("#FFD27A")
              .at(0.5, 0.84, 0.8)
              .underline(kSingle)
              .shadow("#000000", 0.5, 4, 0, 2)}},
        {"BF480E1F-49C4-485F-B9B2-C249CFAF665D",
         "Coastal Escape",
         3,
         17,
         {{120, 0.84, 0.8, 0.26, 10}},
         {Text("Escape to\nthe coast").font("Times-Bold", 120).color("#0E3B5C").at(0.4, 0.22, 0.68, 2).left(),
          Text("Weekend packages from $199")
              .font("Helvetica", 46)
              .color("#2F4858")
              .at(0.4, 0.43, 0.68)
              .left(),
          Text("BOOK NOW")
              .font("Helvetica-Bold", 46)
              .color("#E4572E")
              .at(0.4, 0.51, 0.68)
              .left()
              .underline(kThick)}},
        // --- 1200 x 628 --------------------------------------------------------------------------
        {"F702645B-5D5E-4521-8EB4-A09C811857DF",
         "Free Webinar",
         2,
         5,
         {{97, 0.84, 0.22, 0.15, 0}},
         {Text("FREE LIVE\nWEBINAR").font("Helvetica-Bold", 96).at(0.38, 0.33, 0.68, 2).left().lifted(),
          Text("Grow your brand online in 60 minutes")
              .font("Helvetica", 36)
              .color("#CDEDEA")
              .at(0.38, 0.62, 0.68)
              .left(),
          Text("Register now \u2192")
              .font("Helvetica-Bold", 40)
              .color("#FFD166")
              .at(0.38, 0.76, 0.68)
              .left()
              .shadow("#000000", 0.5, 3, 0, 2)}},
        {"E6CEBC3E-C923-4BED-B9F3-245801FCC750",
         "App Launch",
         2,
         42,
         {{272, 0.18, 0.5, 0.5, -6}},
         {Text("Everything you need,\nin one app")
              .font("Helvetica-Bold", 74)
              .at(0.62, 0.38, 0.68, 2)
              .right()
              .lifted(),
          Text("DOWNLOAD FREE")
              .font("Verdana-Bold", 40)
              .color("#B8F2C9")
              .at(0.62, 0.68, 0.68)
              .right()
              .stroke("#0B2B1E", -2)}},
        {"8BDB1FBF-7333-4465-94B7-303D5889780A",
         "Bakery Deal",
         2,
         58,
         {{2, 0.56, 0.7, 0.3, 10}},
         {Text("Fresh from\nthe oven")
              .font("Times-BoldItalic", 100)
              .color("#5A1E2E")
              .at(0.36, 0.38, 0.64, 2)
              .left(),
          Text("Buy 2, get 1 free")
              .font("Helvetica-Bold", 58)
              .color("#C8553D")
              .at(0.36, 0.73, 0.64)
              .left()
              .rotate(-3)}},
        // --- 1200 x 444 --------------------------------------------------------------------------
        {"C8FAC695-A35C-4629-AB21-10BED2A29CA8",
         "Music Night",
         1,
         9,
         {{97, 0.52, 0.17, 0.16, 0}},
         {Text("CITY MUSIC NIGHT")
              .font("Helvetica-Bold", 90)
              .at(0.52, 0.47, 0.8)
              .stroke("#FF5C8A", -3)
              .lifted(),
          Text("June 21 \u00B7 Riverside Park \u00B7 8 pm")
              .font("Helvetica", 40)
              .at(0.52, 0.72, 0.8)
              .shadow("#000000", 0.5, 4, 0, 2)}},
        {"CADE290F-55D8-4851-98FE-F344C6F29DFD",
         "Follow Us",
         1,
         47,
         {{152, 0.16, 0.5, 0.6, 0}},
         {Text("Daily deals,\nright in your feed")
              .font("Helvetica-Bold", 68)
              .color("#12355B")
              .at(0.58, 0.42, 0.62, 2),
          Text("Like our page")
              .font("Helvetica-Bold", 44)
              .color("#E4572E")
              .at(0.58, 0.78, 0.62)
              .underline(kDouble)}},
    };
    return designs;
}

} // namespace plakio::templategen
