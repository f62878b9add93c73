#pragma once
// Small drawing helpers shared by the wallpapers and the brand designs: a seeded random source whose
// sequence is the same on every machine, the palettes, colour arithmetic and a few effects.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <vector>

namespace plakio::artgen {

// splitmix64: tiny, fast and identical everywhere (the standard distributions are not).
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next();
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; } // [0, 1)
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    int range(int low, int highInclusive);
    bool chance(double probability) { return uniform() < probability; }
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(range(0, static_cast<int>(N) - 1))];
    }

  private:
    std::uint64_t state_;
};

// A harmonious set: a deep colour, a strong main colour, two accents and a light paper colour.
struct Palette {
    QColor deep;
    QColor main;
    QColor accent;
    QColor accent2;
    QColor light;
};

int paletteCount();
const Palette& palette(int index); // index taken modulo the count

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(const QColor& c, double alpha);
QColor lighter(const QColor& c, double amount); // towards white, 0..1
QColor darker(const QColor& c, double amount);  // towards black, 0..1
double luminance(const QColor& c);              // relative, 0..1
// Black-ish or white text, whichever reads better on `background`.
QColor readableOn(const QColor& background, const QColor& darkChoice, const QColor& lightChoice);

// A radial glow fading to nothing at `radius`.
void softGlow(QPainter& p, QPointF center, double radius, const QColor& color, double alpha);

// Adds a fine, deterministic grain (±amplitude per channel) so that gradients do not band.
void addGrain(QImage& image, std::uint64_t seed, int amplitude);

// A Gaussian-like blur of `radius` pixels.
QImage blurred(const QImage& source, double radius);

// Draws `shape` blurred (cheaply: rendered small and scaled up smoothly) as a soft shadow.
void softShadow(QPainter& p, const QPainterPath& shape, QPointF offset, double blur, const QColor& color);

// A smooth closed curve through the points (Catmull-Rom turned into cubic Béziers).
QPainterPath smoothClosedPath(const std::vector<QPointF>& points);
// A blob: a smooth closed curve around `center` with radii varying by up to `wobble` of `radius`.
QPainterPath blobPath(Rng& rng, QPointF center, double radiusX, double radiusY, int lobes, double wobble);
QPainterPath regularPolygon(QPointF center, double radius, int sides, double rotationDegrees);
QPainterPath starPath(QPointF center, double outer, double inner, int points, double rotationDegrees);

// Fonts: the faces installed with the application.
enum class Face { Sans, SansCondensed, Serif, SerifCondensed, Mono };
QFont font(Face face, double pixelSize, int weight = QFont::Bold, double letterSpacingPercent = 100);

// `text` as a path whose ink is centred on `center` and scaled to fit `maxWidth` x `maxHeight`.
QPainterPath fittedText(const QString& text, const QFont& baseFont, QPointF center, double maxWidth,
                        double maxHeight);
// Text set along a circle of `radius` around `center`, centred on the angle `angleDegrees` (0 is up,
// clockwise); `inward` flips the letters for the lower half so they read left to right.
QPainterPath arcText(const QString& text, const QFont& font, QPointF center, double radius,
                     double angleDegrees, bool bottom);

} // namespace plakio::artgen
