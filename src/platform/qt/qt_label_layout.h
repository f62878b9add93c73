#pragma once
// How a label's text is laid out, shared by the renderer that draws it and the measurer that sizes it, so
// that a label sized for its text holds exactly what is drawn: wrapped at words (anywhere inside a word
// too long for the line), design metrics, on a 72 dpi device where one point of font size is one unit of
// the label's coordinates. A layout is made as
//   QTextLayout layout(labelText(text), font, labelPointDevice());
//   layout.setTextOption(labelTextOption());
//   const double height = layOutLabelLines(layout, width);
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <string_view>

class QPaintDevice;

namespace plakio::qt {

// The label's text with its line breaks ("\r\n", "\n", "\r") as the layout's line separators.
QString labelText(std::string_view utf8);
QPaintDevice* labelPointDevice();
QTextOption labelTextOption();

// The width lines are laid out at: at least a point and at most far wider than any canvas.
double labelLineWidth(double width);
// Lays the lines out one under the other at `labelLineWidth(width)`; the height of all lines.
double layOutLabelLines(QTextLayout& layout, double width);

} // namespace plakio::qt
