#pragma once
// The one table that maps the face names project files carry ("Helvetica", "Arial-BoldMT", ...) to faces
// installed from the distribution's font packages, chosen to keep the same metrics, and the stand-in for
// a name whose face is missing.
#include "platform/font_library.h"
#include "platform/text_types.h"

#include <QFont>
#include <QString>

#include <string>
#include <string_view>

namespace plakio::qt {

struct FontFace {
    QString family;
    // Picks one face where a family has several of one weight (Bebas Neue's "Regular" beside its "Book");
    // empty where weight and slant are enough.
    QString styleName;
    int weight = QFont::Normal;
    bool italic = false;
    // The name's own face, or a copy of it with its metrics, is not installed: this close one stands in.
    bool substituted = false;
};

// Known platform names first (each with the copies it may be drawn in), then an installed family of that
// name ("DejaVu Serif", "Roboto-Medium"), then a stand-in of the genre, weight and slant the name says
// (font_names.h). Never fails; the same name always gives the same face while the process runs.
FontFace resolveFontFace(std::string_view name);

// How people name the face: "Nimbus Sans Bold", "P052" (a regular face goes by its family alone).
QString faceTitle(const FontFace& face);

// A font whose size in pixels equals `font.pointSize` when laid out on a 72 dpi device, unhinted so
// that text keeps its shape at every render scale.
QFont qtFont(const Font& font);

// The installed faces as the core sees them.
class QtFontLibrary final : public FontLibrary {
  public:
    bool isInstalled(std::string_view name) const override;
    std::string shownAs(std::string_view name) const override;
};

} // namespace plakio::qt
