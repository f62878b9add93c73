#pragma once
// Every colour of the app's own look, in one place: the screens read these through the UI's theme and
// spell none of their own, so a change of look is a change here. (Colours of the user's content, such as
// the text swatches and the canvas, belong to the content, not to the look.)
#include <array>
#include <cstdint>

namespace plakio::app::theme {

// 0xAARRGGBB, not premultiplied.
using Argb = std::uint32_t;

constexpr Argb withAlpha(Argb color, double alpha) {
    const auto a = static_cast<Argb>(alpha * 255 + 0.5);
    return (a << 24) | (color & 0x00FFFFFFu);
}

inline constexpr Argb kWhite = 0xFFFFFFFFu;
inline constexpr Argb kBlack = 0xFF000000u;

// The brand blue of the title bars, buttons and selection marks.
inline constexpr Argb kAccent = 0xFF5CA4D7u;
inline constexpr Argb kTitleBar = kAccent;
inline constexpr Argb kTitleText = kWhite;
// Text and glyphs drawn on the accent, on the alert colours or over pictures.
inline constexpr Argb kOnAccent = kWhite;
// The light grey ground of the screens and the strips between their parts.
inline constexpr Argb kBackground = 0xFFECF0F1u;
// Panels, cards, sheets and round buttons.
inline constexpr Argb kCard = kWhite;
inline constexpr Argb kInk = 0xFF2C3E50u;
inline constexpr Argb kMutedInk = 0xFF7F8C8Du;
// Dims what lies under a sheet or a chooser.
inline constexpr Argb kScrim = 0x991B2631u;
inline constexpr Argb kDestructive = 0xFFE74C3Cu;
inline constexpr Argb kSuccess = 0xFF27AE60u;
inline constexpr Argb kWarning = 0xFFF39C12u;
// The badge of an alert that asks for a name or a text.
inline constexpr Argb kEdit = 0xFFA429FFu;
// The gallery's progress overlay: light ground, title-bar blue foreground.
inline constexpr Argb kOverlayBackground = kBackground;
inline constexpr Argb kOverlayForeground = kAccent;
// A catalogue tab while it is held.
inline constexpr Argb kTabPressed = 0xFFEEF3F6u;

// The darker squares of the checkerboard that stands for "no colour" (on the card's white).
inline constexpr Argb kCheckerboard = 0xFFD5D8DCu;

// Edges and depth: the fine line around menus and pickers, the drop shadow of round buttons, the ring
// around a colour marker, and the tint of the soft shadow under cards (its strength varies per ring).
inline constexpr Argb kHairline = withAlpha(kBlack, 0.1);
inline constexpr Argb kButtonShadow = withAlpha(kBlack, 0.22);
inline constexpr Argb kMarkerRing = withAlpha(kBlack, 0.35);
inline constexpr Argb kCardShadowTint = 0xFF0D2138u;
// A held row of a menu or list, a chosen size: the accent, faintly.
inline constexpr Argb kAccentWash = withAlpha(kAccent, 0.18);
// The ring around the control the keyboard is on (Tab, Shift+Tab): strong on the accent, on the ground and
// over pictures alike, with a white halo inside it that parts it from a control of a like colour.
inline constexpr Argb kFocusRing = 0xFFFF8C00u;
inline constexpr Argb kFocusHalo = kWhite;
// Its width in points.
inline constexpr double kFocusRingWidth = 3;
// The frosted controls laid over a project's picture in the gallery.
inline constexpr Argb kGlassFill = withAlpha(kWhite, 0.22);
inline constexpr Argb kGlassEdge = withAlpha(kWhite, 0.85);
inline constexpr Argb kGlassText = withAlpha(kWhite, 0.9);

// The colour map's hue band: red, yellow, green, cyan, blue, magenta and red again, evenly spaced.
inline constexpr std::array<Argb, 7> kHueBand = {0xFFFF0000u, 0xFFFFFF00u, 0xFF00FF00u, 0xFF00FFFFu,
                                                 0xFF0000FFu, 0xFFFF00FFu, 0xFFFF0000u};

} // namespace plakio::app::theme
