#include "template_catalog.h"

namespace plakio::templategen {

std::optional<CanvasFormat> canvasFormat(int digit) {
    switch (digit) {
    case 1:
        return CanvasFormat{1, 1200, 444};
    case 2:
        return CanvasFormat{2, 1200, 628};
    case 3:
        return CanvasFormat{3, 1200, 900};
    case 4:
        return CanvasFormat{4, 1080, 1080};
    default:
        return std::nullopt;
    }
}

const std::vector<TemplateSet>& premadeTemplateSets() {
    // The folder itself serves phones of other heights; like the application's default phone, they
    // are taken to have two pixels per point.
    static const std::vector<TemplateSet> sets{{"iPhone 6", 2}, {"iPhone 6+", 3}, {"", 2}};
    return sets;
}

namespace {

// Text styles that several templates share.
TextPlacement headline(std::string text, double size, double cx, double cy, double width, int lines = 1) {
    TextPlacement t;
    t.text = std::move(text);
    t.fontName = "Helvetica-Bold";
    t.fontSize = size;
    t.color = "#FFFFFF";
    t.shadowColor = "#000000";
    t.shadowOpacity = 0.45;
    t.shadowRadius = 6;
    t.shadowOffsetY = 3;
    t.centerX = cx;
    t.centerY = cy;
    t.width = width;
    t.lines = lines;
    return t;
}

TextPlacement line(std::string text, std::string font, double size, std::string color, double cx, double cy,
                   double width, int lines = 1) {
    TextPlacement t;
    t.text = std::move(text);
    t.fontName = std::move(font);
    t.fontSize = size;
    t.color = std::move(color);
    t.centerX = cx;
    t.centerY = cy;
    t.width = width;
    t.lines = lines;
    return t;
}

TextPlacement withShadow(TextPlacement t, std::string color, double opacity, double radius, double dx,
                         double dy) {
    t.shadowColor = std::move(color);
    t.shadowOpacity = opacity;
    t.shadowRadius = radius;
    t.shadowOffsetX = dx;
    t.shadowOffsetY = dy;
    return t;
}

TextPlacement withStroke(TextPlacement t, std::string color, double width, double opacity = 1) {
    t.strokeColor = std::move(color);
    t.strokeWidth = width;
    t.strokeOpacity = opacity;
    return t;
}

TextPlacement aligned(TextPlacement t, int alignment) {
    t.alignment = alignment;
    return t;
}

TextPlacement underlined(TextPlacement t, int style) {
    t.underline = style;
    return t;
}

TextPlacement rotated(TextPlacement t, double degrees) {
    t.rotationDegrees = degrees;
    return t;
}

} // namespace

const std::vector<TemplateDesign>& premadeTemplateDesigns() {
    static const std::vector<TemplateDesign> designs{
        // --- 1080 x 1080 -------------------------------------------------------------------------
        {"57C4D88E-D068-4D2D-9DFA-4B4142AC03D0",
         "Summer Sale",
         4,
         3,
         {},
         {aligned(headline("SUMMER\nSALE", 160, 0.6, 0.27, 0.68, 2), 2),
          aligned(line("Up to 50% off everything", "Helvetica", 52, "#FFFFFF", 0.6, 0.79, 0.68), 2),
          aligned(
              underlined(withShadow(line("SHOP NOW \u2192", "Helvetica-Bold", 50, "#FFC94A", 0.6, 0.88, 0.68),
                                    "#000000", 0.5, 4, 0, 2),
                         2),
              2)}},
        {"65731430-6A61-4F06-B3A2-89F93CDA6CAC",
         "Fresh Coffee",
         4,
         11,
         {},
         {withShadow(
              line("Fresh roast,\nevery morning", "Times-BoldItalic", 104, "#FFFFFF", 0.5, 0.52, 0.9, 2),
              "#0B2118", 0.6, 8, 0, 4),
          line("Open daily from 7 am", "Helvetica", 42, "#F3E3C3", 0.5, 0.7, 0.8),
          underlined(line("Visit us today", "Helvetica-Bold", 46, "#FFFFFF", 0.5, 0.8, 0.6), 1)}},
        {"285144FD-F931-40A4-A655-0FE07B0F8E50",
         "Fitness Challenge",
         4,
         24,
         {},
         {aligned(headline("30 DAY\nCHALLENGE", 124, 0.47, 0.42, 0.8, 2), 0),
          aligned(line("Join free this week", "Verdana-Bold", 46, "#9AD1F5", 0.47, 0.62, 0.8), 0),
          aligned(withShadow(line("Start today \u2192", "Helvetica-Bold", 48, "#FFB347", 0.47, 0.72, 0.8),
                             "#000000", 0.6, 4, 2, 2),
                  0)}},
        // --- 1200 x 900 --------------------------------------------------------------------------
        {"90DB4DF0-3D56-45AD-BE3E-7AE60E2836E0",
         "Grand Opening",
         3,
         33,
         {},
         {headline("GRAND\nOPENING", 140, 0.56, 0.42, 0.8, 2),
          line("Saturday, 10 am \u00B7 12 Main Street", "Helvetica", 48, "#FFFFFF", 0.56, 0.67, 0.8),
          underlined(withShadow(line("Free gifts for the first 100 guests", "Helvetica-Bold", 42, "#FFD27A",
                                     0.56, 0.77, 0.8),
                                "#000000", 0.5, 4, 0, 2),
                     1)}},
        {"BF480E1F-49C4-485F-B9B2-C249CFAF665D",
         "Coastal Escape",
         3,
         17,
         {},
         {aligned(line("Escape to\nthe coast", "Times-Bold", 120, "#0E3B5C", 0.4, 0.22, 0.68, 2), 0),
          aligned(line("Weekend packages from $199", "Helvetica", 46, "#2F4858", 0.4, 0.43, 0.68), 0),
          aligned(underlined(line("BOOK NOW", "Helvetica-Bold", 46, "#E4572E", 0.4, 0.51, 0.68), 2), 0)}},
        // --- 1200 x 628 --------------------------------------------------------------------------
        {"F702645B-5D5E-4521-8EB4-A09C811857DF",
         "Free Webinar",
         2,
         5,
         {},
         {aligned(headline("FREE LIVE\nWEBINAR", 96, 0.38, 0.33, 0.68, 2), 0),
          aligned(line("Grow your brand online in 60 minutes", "Helvetica", 36, "#CDEDEA", 0.38, 0.62, 0.68),
                  0),
          aligned(withShadow(line("Register now \u2192", "Helvetica-Bold", 40, "#FFD166", 0.38, 0.76, 0.68),
                             "#000000", 0.5, 3, 0, 2),
                  0)}},
        {"E6CEBC3E-C923-4BED-B9F3-245801FCC750",
         "App Launch",
         2,
         42,
         {},
         {aligned(headline("Everything you need,\nin one app", 74, 0.62, 0.38, 0.68, 2), 2),
          aligned(withStroke(line("DOWNLOAD FREE", "Verdana-Bold", 40, "#B8F2C9", 0.62, 0.68, 0.68),
                             "#0B2B1E", -2),
                  2)}},
        {"8BDB1FBF-7333-4465-94B7-303D5889780A",
         "Bakery Deal",
         2,
         58,
         {},
         {aligned(line("Fresh from\nthe oven", "Times-BoldItalic", 100, "#5A1E2E", 0.36, 0.38, 0.64, 2), 0),
          aligned(
              rotated(
                  underlined(line("Buy 2, get 1 free", "Helvetica-Bold", 50, "#C8553D", 0.36, 0.73, 0.64), 2),
                  -3),
              0)}},
        // --- 1200 x 444 --------------------------------------------------------------------------
        {"C8FAC695-A35C-4629-AB21-10BED2A29CA8",
         "Music Night",
         1,
         9,
         {},
         {withStroke(headline("CITY MUSIC NIGHT", 90, 0.52, 0.42, 0.8), "#FF5C8A", -3),
          withShadow(
              line("June 21 \u00B7 Riverside Park \u00B7 8 pm", "Helvetica", 40, "#FFFFFF", 0.52, 0.66, 0.8),
              "#000000", 0.5, 4, 0, 2)}},
        {"CADE290F-55D8-4851-98FE-F344C6F29DFD",
         "Follow Us",
         1,
         47,
         {},
         {line("Daily deals,\nright in your feed", "Helvetica-Bold", 68, "#12355B", 0.58, 0.42, 0.62, 2),
          underlined(line("Like our page", "Helvetica-Bold", 44, "#E4572E", 0.58, 0.78, 0.62), 9)}},
    };
    return designs;
}

} // namespace plakio::templategen
