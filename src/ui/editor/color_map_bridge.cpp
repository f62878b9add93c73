/*
 * Answers the colour panel's map questions by building the editor's map geometry from the current
 * width and height on every call, converting between QColor and the editor's Color on the way. An
 * invalid colour puts the marker where the default white would sit.
 */
#include "editor/color_map_bridge.h"

#include "editor/color_map.h"
#include "platform/qt/qt_image.h"

namespace plakio::ui {

namespace {
editor::ColorMapGeometry geometry(double width, double height) {
    return {Size{width, height}};
}
} // namespace

double ColorMapBridge::greyStripWidth() {
    return editor::ColorMapGeometry::kGreyStripWidth;
}

double ColorMapBridge::gap() {
    return editor::ColorMapGeometry::kGap;
}

QColor ColorMapBridge::colorAt(double x, double y) const {
    return qt::toQColor(editor::colorMapColorAt(geometry(width_, height_), {x, y}));
}

QPointF ColorMapBridge::marker() const {
    const QColor rgb = color_.toRgb();
    const Color shown = color_.isValid() ? Color::rgb(rgb.redF(), rgb.greenF(), rgb.blueF()) : Color::defaultWhite();
    const Point at = editor::colorMapMarkerFor(geometry(width_, height_), shown);
    return {at.x, at.y};
}

} // namespace plakio::ui
