#pragma once
// The editor's icons for QML ("image://editoricon/NAME" or "image://editoricon/NAME/RRGGBB" for a tint).
// The generated artwork of that name is used when the build made it; otherwise the icon is drawn here
// as a simple line drawing, so the screen never shows an empty button.
#include <QImage>
#include <QQuickImageProvider>
#include <QString>

namespace plakio::ui {

// An image of the generated artwork ("exit.png", "transparent-checkerboard.png"), preferring the
// double-resolution file; null when there is none.
QImage artworkImage(const QString& fileName);

// The line drawing of an icon (names without ".png"), `side` pixels square, in `color`.
QImage drawnIcon(const QString& name, int side, const QColor& color);

// Grey and white squares of `square` pixels, for the canvas behind a layer being resized.
QImage drawnCheckerboard(int square);

class EditorIconProvider : public QQuickImageProvider {
  public:
    EditorIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace plakio::ui
