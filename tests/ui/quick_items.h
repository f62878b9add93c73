#pragma once
// Finding the screens' items by their object names, as the UI tests drive them.
#include "quick_find.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <tuple>

namespace plakio::ui::testsupport {

// Depth-first through the visual children, the root first: as the application finds them.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) { return findScreenItem(root, name); }

// Waits until an animation of the item has come to rest: its place in the window, size, opacity and
// scale read the same on several polls in a row. For items whose motion the logic does not report.
inline bool waitUntilAtRest(QQuickItem* item, int timeoutMs = 5000) {
    if (!item) return false;
    auto look = [item] {
        return std::make_tuple(item->mapToScene(QPointF(0, 0)), item->size(), item->opacity(), item->scale(),
                               item->isVisible());
    };
    auto last = look();
    int unchanged = 0;
    return QTest::qWaitFor(
        [&] {
            const auto now = look();
            unchanged = now == last ? unchanged + 1 : 0;
            last = now;
            return unchanged >= 4;
        },
        timeoutMs);
}

// Key presses carrying these characters, as a keyboard layout with them would send.
inline void typeKeys(QQuickWindow* window, const QString& text) {
    for (const QChar c : text) {
        const bool plain = c.unicode() < 128 && c.isLetterOrNumber();
        const auto key =
            plain ? Qt::Key(c.toUpper().unicode()) : (c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

} // namespace plakio::ui::testsupport
