#pragma once
// A label's text as the renderer draws it: laid out like the platform's label (wrapped at words, each line
// aligned, the block centred), kept by line with each glyph's stroke, and painted with fill, stroke and
// underline.
#include "platform/view/view.h"

#include <QColor>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <string>
#include <vector>

namespace plakio::qt::paint {

// What a label's layout depends on; the same key, the same layout.
struct TextKey {
    std::string text;
    std::string fontName;
    double pointSize = 0;
    QRectF bounds;
    int alignment = 0;
    int underline = 0;
    double strokeWidth = 0; // in points; 0 when not stroked
    bool operator==(const TextKey& o) const {
        return text == o.text && fontName == o.fontName && pointSize == o.pointSize && bounds == o.bounds &&
               alignment == o.alignment && underline == o.underline && strokeWidth == o.strokeWidth;
    }
};

// The stroke around one glyph of one face at one width, as an area to fill (stroking anew each frame is
// slow), at the glyph's origin. Shared by every label: a text repeats few glyphs many times, so a
// keystroke or a tick of the stroke slider strokes only the glyphs it has not met at that width.
using GlyphOutline = std::shared_ptr<const QPainterPath>;

struct PlacedOutline {
    GlyphOutline outline;
    QPointF position;
};

// One line of a label, in label bounds coordinates.
struct TextLine {
    // Filled through the font engine, which keeps each glyph's pixels at a given scale: a keystroke
    // draws the glyphs of the whole text again without filling their outlines again.
    std::vector<QGlyphRun> runs;
    QPainterPath underlines;            // filled rectangles
    std::vector<PlacedOutline> strokes; // the stroke around each glyph
    QPainterPath underlineStroke;       // and around the underlines
    QRectF ink;                         // glyphs and underlines together
};

// Kept by line: a long text overflowing a small label reaches far beyond what is visible, and drawing
// it costs time in proportion to its whole height; lines out of sight are skipped.
struct TextLayout {
    std::vector<TextLine> lines;
    QRectF ink; // of every line
    bool empty() const { return lines.empty(); }
};

// The layout's key for a label: its text and font within content_limits.h, whatever the view holds.
TextKey textKey(const LabelView& label);

// Lays the text out like a label: wrapped at words (at any character when a word is too long), each
// line aligned within the bounds, the block centred vertically.
TextLayout layoutText(const TextKey& key);

struct TextStyle {
    bool fill = true;
    double strokeWidth = 0; // 0: not stroked
    QColor fillColor;
    QColor strokeColor;
};

TextStyle textStyle(const LabelView& label);

// Paints the lines the device can still show, the strokes of a see-through colour faded as one.
void paintText(QPainter& p, const TextLayout& layout, const TextStyle& style);

} // namespace plakio::qt::paint
