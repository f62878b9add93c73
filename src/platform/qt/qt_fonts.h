#pragma once
// The one table that maps the face names project files carry ("Helvetica", "Arial-BoldMT", ...) to
// faces installed from the distribution's font packages, chosen to keep the same metrics.
#include "platform/text_types.h"

#include <QFont>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace plakio::qt {

struct FontFace {
    QString family;
    bool bold = false;
    bool italic = false;
};

// Known platform names first, then an installed family of that name, then a metric-compatible sans
// face with the weight and slant the name's suffix asks for ("-Bold", "-Oblique", "-BoldItalic").
FontFace resolveFontFace(std::string_view name);

// A font whose size in pixels equals `font.pointSize` when laid out on a 72 dpi device, unhinted so
// that text keeps its shape at every render scale.
QFont qtFont(const Font& font);

// The faces a font picker offers: platform names that resolve to distinct installed faces.
const std::vector<std::string>& offeredFontNames();

} // namespace plakio::qt
