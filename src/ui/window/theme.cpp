/*
 * Hands the app's ARGB colour constants to the QML theme singleton as QColor. Each getter converts
 * one constant through q on every call, so nothing is cached and every property stays constant.
 * hueBand rebuilds the constant band as a list. alertStyleColor maps a style name to a badge
 * colour, reusing the named getters where a style shares their colour.
 */
#include "window/theme.h"

#include "app/theme_colors.h"

namespace plakio::ui {

namespace {
namespace t = app::theme;
// QColor::fromRgba takes alpha from the top byte, so a constant whose top byte is zero comes out
// fully transparent.
QColor q(t::Argb argb) {
    return QColor::fromRgba(argb);
}
} // namespace

QColor Theme::titleBar() const { return q(t::kTitleBar); }
QColor Theme::titleText() const { return q(t::kTitleText); }
QColor Theme::onAccent() const { return q(t::kOnAccent); }
QColor Theme::background() const { return q(t::kBackground); }
QColor Theme::accent() const { return q(t::kAccent); }
QColor Theme::ink() const { return q(t::kInk); }
QColor Theme::mutedInk() const { return q(t::kMutedInk); }
QColor Theme::card() const { return q(t::kCard); }
QColor Theme::scrim() const { return q(t::kScrim); }
QColor Theme::destructive() const { return q(t::kDestructive); }
QColor Theme::success() const { return q(t::kSuccess); }
QColor Theme::overlayBackground() const { return q(t::kOverlayBackground); }
QColor Theme::overlayForeground() const { return q(t::kOverlayForeground); }
QColor Theme::tabPressed() const { return q(t::kTabPressed); }
QColor Theme::hairline() const { return q(t::kHairline); }
QColor Theme::buttonShadow() const { return q(t::kButtonShadow); }
QColor Theme::markerRing() const { return q(t::kMarkerRing); }
QColor Theme::focusRing() const { return q(t::kFocusRing); }
QColor Theme::focusHalo() const { return q(t::kFocusHalo); }
// The one value that is not a colour; it is returned as the constant stands, without going through
// q.
double Theme::focusRingWidth() const { return t::kFocusRingWidth; }
QColor Theme::cardShadowTint() const { return q(t::kCardShadowTint); }
QColor Theme::accentWash() const { return q(t::kAccentWash); }
QColor Theme::glassFill() const { return q(t::kGlassFill); }
QColor Theme::glassEdge() const { return q(t::kGlassEdge); }
QColor Theme::glassText() const { return q(t::kGlassText); }
QColor Theme::white() const { return q(t::kWhite); }
QColor Theme::black() const { return q(t::kBlack); }

// Built anew on each read, with one QColor per entry in the order kHueBand lists them.
QVariantList Theme::hueBand() const {
    QVariantList band;
    for (const t::Argb c : t::kHueBand)
        band.append(q(c));
    return band;
}

// Matching is exact and case-sensitive. "error" and "success" reuse the destructive and success
// colours, and any other string, including an empty one, gets the accent.
QColor Theme::alertStyleColor(const QString& style) const {
    if (style == QLatin1String("warning")) return q(t::kWarning);
    if (style == QLatin1String("error")) return destructive();
    if (style == QLatin1String("success")) return success();
    if (style == QLatin1String("edit")) return q(t::kEdit);
    return accent(); // info and plain
}

} // namespace plakio::ui
