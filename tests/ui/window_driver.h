#pragma once
// What a UI test does to the application's window: find items by name, wait for one to show, click
// one once it has come to rest, reach the editor page's bridge. Fixtures inherit it and set `window_`.
#include "editor/editor_bridge.h"
#include "editor/project_editor.h"
#include "quick_items.h"

#include <QPoint>
#include <QRectF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace plakio::ui::testsupport {

class WindowDriver {
  protected:
    QQuickItem* item(const QString& name) const { return findItem(window_->contentItem(), name); }
    QQuickItem* item(const char* name) const { return item(QString::fromLatin1(name)); }

    // The item once it is shown with a size, or null when it is not within the time.
    QQuickItem* visibleItem(const QString& name, int timeoutMs = 5000) const {
        QQuickItem* found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                found = item(name);
                return found && found->isVisible() && found->width() > 0;
            },
            timeoutMs);
        return shown ? found : nullptr;
    }

    static QPoint centreOf(QQuickItem* target) {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    // A mouse click in the item's middle, once the item has stopped moving.
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(waitUntilAtRest(target));
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centreOf(target));
    }
    void clickNamed(const QString& name) {
        QQuickItem* target = visibleItem(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        click(target);
    }
    void clickNamed(const char* name) { clickNamed(QString::fromLatin1(name)); }

    // Drags with the mouse from the middle of `view` (a layer of `project`), five moves of (12, 8)
    // pixels (far enough from every line for the drag not to snap), and answers how many pixels a point of
    // the canvas is on the screen.
    double mouseDragFromMiddleOf(const editor::ProjectEditor& project, const View& view) {
        const Point p = project.state().layersView().convertPoint(view.center(), nullptr);
        const double unit = item("editorPage")->property("unit").toDouble();
        QPoint at = QPointF(p.x * unit, p.y * unit).toPoint();
        QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 0; i < 5; ++i) {
            at += QPoint(12, 8);
            QTest::mouseMove(window_, at);
        }
        QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, at);
        return unit;
    }

    // The menu's Save, as a user picks it: the project is saved and the gallery comes back. (Ctrl+S saves
    // and stays in the editor.)
    void saveThroughTheMenu() {
        clickNamed("menuButton");
        QQuickItem* save = visibleItem(QStringLiteral("menuItem_save"));
        ASSERT_NE(save, nullptr) << "the menu did not open";
        ASSERT_TRUE(waitUntilAtRest(item("dropDownMenu")));
        click(save);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("navigationStack")->property("depth").toInt() == 1; }, 8000))
            << "the editor did not close after saving";
    }

    // Where the open editor's canvas lies in the window, in the window's coordinates.
    QRectF canvasOnScreen() const {
        const editor::EditorState& s = editor()->controller()->state();
        const View& canvas = s.layersView();
        const Size size = canvas.bounds().size;
        const Point a = canvas.convertPoint({0, 0}, nullptr);
        const Point b = canvas.convertPoint({size.width, size.height}, nullptr);
        const QPointF origin = item("editorPage")->mapToScene(QPointF(0, 0));
        const double unit = item("editorPage")->property("unit").toDouble();
        return QRectF(origin + QPointF(a.x, a.y) * unit, origin + QPointF(b.x, b.y) * unit).normalized();
    }

    // The editor page's bridge, while an editor is open.
    EditorBridge* editor() const {
        QQuickItem* page = item("editorPage");
        return page ? page->property("editor").value<EditorBridge*>() : nullptr;
    }

    QQuickWindow* window_ = nullptr;
};

} // namespace plakio::ui::testsupport
