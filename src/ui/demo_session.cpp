/*
 * Drives a scripted session through the live window on a timer. buildScript fills steps_ with
 * Steps, each a readiness check, an action and a settle delay; start creates the output folder,
 * decides whether first-use tips are due, builds the script and starts polling. poll runs the
 * steps strictly in order: once a step's check holds or its timeout passes, it waits that step's
 * settle time and then calls its action. Actions find screen items by object name and send them
 * synthetic mouse or input-method events, or call bridges and the app's dialogs directly, saving
 * window grabs as PNG files. Missing click targets, unsaved screenshots, timeouts and a few failed
 * file checks add to failures_, which finish turns into the status handed to done_.
 */
#include "demo_session.h"

#include "application.h"
#include "gallery/gallery_model.h"
#include "catalogue/catalogue_bridge.h"
#include "editor/editor_bridge.h"
#include "export/export_flow.h"
#include "export/qml_print_dialog.h"
#include "export/qml_save_dialog.h"
#include "platform/folder_album.h"
#include "qml_alert_service.h"
#include "qml_progress_overlay.h"
#include "quick_find.h"
#include "text/text_bridge.h"
#include "tips/swipe_hint_bridge.h"
#include "tips/tour_bridge.h"

#include "app/settings_keys.h"
#include "platform/settings.h"

#include "editor/project_editor.h"
#include "export/share_targets.h"
#include "storage/drawing_layer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace plakio::ui {

namespace fs = std::filesystem;

namespace {

// Both the timer interval and the amount added to waited_ on each tick, so the step timeout is
// counted in ticks: 15000 / 30 gives 500 ticks, and a tick that fires late still counts as 30 ms.
constexpr int kPollMilliseconds = 30;
// The demo's headline: amber text, a deep blue stroke, a black shadow.
constexpr int kDemoTextSwatch = 209;
constexpr int kDemoStrokeSwatch = 101;
constexpr int kDemoShadowSwatch = 20;

// A step that is not ready after this long is reported and skipped.
constexpr int kStepTimeoutMilliseconds = 15000;

// Reads the page's "editor" property as an EditorBridge; a null page or a missing bridge gives
// null, so every caller checks the result.
editor::ProjectEditor* controllerOf(QObject* page) {
    auto* bridge = page ? page->property("editor").value<EditorBridge*>() : nullptr;
    return bridge ? bridge->controller() : nullptr;
}

// Exact match on layerName over every layer; with no controller it answers false, so ready checks
// built on it keep waiting rather than failing.
bool hasLayerNamed(editor::ProjectEditor* c, const std::string& name) {
    if (!c) return false;
    for (const auto& layer : c->layers())
        if (layer->layerName == name) return true;
    return false;
}

} // namespace

// Only connects the timer; nothing is polled until start() builds the script and starts it.
DemoSession::DemoSession(Application& app, fs::path directory, std::function<void(int)> done, QObject* parent)
    : QObject(parent), app_(app), directory_(std::move(directory)), done_(std::move(done)) {
    timer_.setInterval(kPollMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &DemoSession::poll);
}

QQuickWindow* DemoSession::window() const {
    return app_.window();
}

// Searches the window's content item tree by object name; null while the application has no
// window, which callers treat as not found.
QQuickItem* DemoSession::item(const QString& name) const {
    return window() ? findScreenItem(window()->contentItem(), name) : nullptr;
}

QObject* DemoSession::editorPage() const {
    return item(QStringLiteral("editorPage"));
}

// The catalogue strip exposes its state through a "bridge" object; the strip checks and the
// save-step check read open, wallpapers, stripAnimating, loadedCount and tabImages from it.
QObject* DemoSession::catalogue() const {
    QQuickItem* strip = item(QStringLiteral("catalogueStrip"));
    return strip ? strip->property("bridge").value<QObject*>() : nullptr;
}

TourBridge* DemoSession::tour() const {
    QObject* page = editorPage();
    return page ? page->property("tour").value<TourBridge*>() : nullptr;
}

// The absolute path keeps the printed line usable from any working directory; stdout gets one path
// per saved picture, and a failed save counts as a failure.
void DemoSession::screenshot(const QString& name) {
    const QDir dir(QString::fromStdString(fs::absolute(directory_).string()));
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (app_.grab().save(path)) {
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    } else {
        std::fprintf(stderr, "plakio: could not save %s\n", qPrintable(path));
        ++failures_;
    }
    // Flushed after each picture so a process reading the pipe sees each path as soon as it
    // exists.
    std::fflush(stdout);
}

// The point is in scene coordinates; it is used as both local and scene position because the
// events go to the window itself. With no window nothing is sent and nothing is counted.
void DemoSession::clickAt(QPointF at) {
    QQuickWindow* w = window();
    if (!w) return;
    const QPointF global = w->mapToGlobal(at);
    // The press carries LeftButton as both the button and the held buttons; the release carries
    // NoButton as held, since the button is up by then.
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

void DemoSession::click(const QString& name) {
    QQuickItem* target = item(name);
    // Setting PLAKIO_DEMO_DEBUG prints where each found target sits, to see why a press misses.
    if (qEnvironmentVariableIsSet("PLAKIO_DEMO_DEBUG") && target)
        std::fprintf(stderr, "click %s at %g,%g size %gx%g visible %d\n", qPrintable(name),
                     target->mapToScene(QPointF()).x(), target->mapToScene(QPointF()).y(), target->width(),
                     target->height(), target->isVisible());
    // A missing target is reported and counted but does not stop the script; the next step still
    // runs.
    if (!target) {
        std::fprintf(stderr, "plakio: demo: nothing named %s to press\n", qPrintable(name));
        ++failures_;
        return;
    }
    // Presses the item's centre: a 100 x 40 item is pressed at local (50, 20), mapped into the
    // scene.
    clickAt(target->mapToScene(QPointF(target->width() / 2, target->height() / 2)));
}

// A press, eight evenly spaced moves and a release, so handlers that look for motion see a gradual
// drag.
void DemoSession::drag(QPointF from, QPointF by) {
    QQuickWindow* w = window();
    if (!w) return;
    auto send = [w](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    constexpr int kMoves = 8;
    // With by = (-80, -40) the moves land at from + (-10, -5), from + (-20, -10) and so on, the
    // eighth at from + by, where the release also lands.
    for (int i = 1; i <= kMoves; ++i) {
        // Move events carry NoButton as the event's button and LeftButton as the buttons held.
        QMouseEvent move(QEvent::MouseMove, from + by * i / kMoves, from + by * i / kMoves,
                         w->mapToGlobal(from + by * i / kMoves), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    }
    send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

// Order matters: each step's check looks at what the previous action left on screen, so steps must
// stay in the order a person would take.
void DemoSession::buildScript() {
    // Waits for the gallery page's own "settled" property instead of a fixed delay.
    auto settledGallery = [this] {
        QQuickItem* page = item(QStringLiteral("galleryPage"));
        return page && page->property("settled").toBool();
    };
    // Builds a check for the catalogue strip: open, showing wallpapers or not as asked, no longer
    // animating, and more than six thumbnails loaded, so the screenshot shows a filled strip.
    auto stripAtRest = [this](bool wallpapers) {
        return [this, wallpapers] {
            QObject* c = catalogue();
            return c && c->property("open").toBool() && c->property("wallpapers").toBool() == wallpapers &&
                   !c->property("stripAnimating").toBool() && c->property("loadedCount").toInt() > 6;
        };
    };
    // For steps that can act as soon as the previous one is done; their settle time still applies.
    auto always = [] { return true; };

    // Assigned rather than appended, so a rebuilt script starts over; the last field of an entry
    // is the settle time, 0 when left out.
    steps_ = {
        {QStringLiteral("the gallery"), settledGallery, [this] { screenshot(QStringLiteral("gallery")); },
         300},
        {QStringLiteral("the new-project item"), always, [this] { click(QStringLiteral("newProjectItem")); }},
        {QStringLiteral("the picker"),
         [this] {
             // The size picker counts as shown only once its "opened" property is true.
             QQuickItem* picker = item(QStringLiteral("sizePicker"));
             return picker && picker->property("opened").toBool();
         },
         [this] { screenshot(QStringLiteral("new-project")); }, 800},
        {QStringLiteral("the 1200 x 628 format"), always,
         [this] { click(QStringLiteral("format_1200 x 628")); }},
        {QStringLiteral("the wallpapers"), stripAtRest(true),
         [this] { screenshot(QStringLiteral("editor-wallpapers")); }, 400},
        {QStringLiteral("the background panel"), always,
         [this] { click(QStringLiteral("sideColorButton")); }},
        {QStringLiteral("the open panel"),
         [this] {
             // Waits until the bridge reports the colour panel open before picturing it.
             auto* bridge = editorPage() ? editorPage()->property("editor").value<EditorBridge*>() : nullptr;
             return bridge && bridge->panelOpen();
         },
         [this] { screenshot(QStringLiteral("editor-background-panel")); }, 700},
        {QStringLiteral("closing the panel"), always,
         [this] {
             // Closed through the bridge, not by a press, so no screen item is needed.
             if (auto* bridge =
                     editorPage() ? editorPage()->property("editor").value<EditorBridge*>() : nullptr)
                 bridge->closeColorPanel();
         }},
        {QStringLiteral("a wallpaper"), always, [this] { click(QStringLiteral("thumbnail_21")); }, 700},
        // The first content of a first start brings the tour: pictured once it takes taps, then skipped
        // (Escape) so the session goes on.
        {QStringLiteral("the first-use tour"),
         [this] { return !tipsDue_ || (tour() && tour()->takesTouches()); },
         [this] {
             // When tips are not due the check above passes at once and this does nothing; when
             // they are due but no tour appears, the step times out, is counted, and returns here.
             if (!tipsDue_ || !tour()) return;
             screenshot(QStringLiteral("editor-tour"));
             tour()->skip();
         },
         900},
        {QStringLiteral("the wallpaper layer"),
         [this] { return hasLayerNamed(controllerOf(editorPage()), "Wallpaper"); },
         [this] { screenshot(QStringLiteral("editor-wallpaper")); }, 700},
        {QStringLiteral("Next"), always, [this] { click(QStringLiteral("nextButton")); }},
        {QStringLiteral("the brand designs"), stripAtRest(false),
         [this] { screenshot(QStringLiteral("editor-brand-designs")); }, 400},
        {QStringLiteral("a brand design"), always, [this] { click(QStringLiteral("thumbnail_11")); }},
        {QStringLiteral("the brand layer"),
         [this] { return hasLayerNamed(controllerOf(editorPage()), "Brand"); },
         [this] {
             // Nothing is dragged until there is an active image view; without one the step passes
             // without moving anything.
             editor::ProjectEditor* c = controllerOf(editorPage());
             ImageView* active = c ? c->activeImageView() : nullptr;
             if (!active) return;
             // The view's centre is converted out of the layer container and scaled by the page's
             // "unit" property (1.0 without a page) to give the drag's scene position.
             const Point p = c->layerContainer().convertPoint(active->center(), nullptr);
             auto* page = qobject_cast<QQuickItem*>(editorPage());
             const double unit = page ? page->property("unit").toDouble() : 1.0;
             const QPointF from(p.x * unit, p.y * unit);
             // Moves left by 12% and up by 10% of the page width: on a page 1000 wide, by (-120,
             // -100).
             drag(from, QPointF(-0.12, -0.1) * page->width());
         },
         700},
        {QStringLiteral("the moved brand design"), always,
         [this] { screenshot(QStringLiteral("editor-brand")); }},
        {QStringLiteral("OK on the resize frame"), always,
         [this] { click(QStringLiteral("resizeOkButton")); }, 300},
        {QStringLiteral("the menu"),
         [this] {
             auto* bridge = editorPage() ? editorPage()->property("editor").value<EditorBridge*>() : nullptr;
             // The menu can only be pressed once it is enabled and the resize frame has gone after
             // OK.
             return bridge && bridge->menuEnabled() && !bridge->resizeFrameShown();
         },
         [this] { click(QStringLiteral("menuButton")); }},
        {QStringLiteral("the open menu"),
         [this] {
             auto* bridge = editorPage() ? editorPage()->property("editor").value<EditorBridge*>() : nullptr;
             return bridge && bridge->menuOpen();
         },
         [this] { screenshot(QStringLiteral("editor-menu")); }, 700},
        {QStringLiteral("closing the menu"), always, [this] { click(QStringLiteral("menuButton")); }, 400},
    };
    // The project leaves as JPG, PNG and PDF through the menu's export chooser, into exports/.
    const fs::path exports = directory_ / "exports";
    // Shared by the export steps below; null until the editor page and its bridge exist.
    auto editorBridge = [this] {
        return editorPage() ? editorPage()->property("editor").value<EditorBridge*>() : nullptr;
    };
    auto chooser = [this]() -> QObject* {
        QQuickItem* c = item(QStringLiteral("exportChooser"));
        return c ? c->property("bridge").value<QObject*>() : nullptr;
    };
    // One round per format; the number picks the chooser bubble, named exportBubble_202 and so on,
    // and each round adds five steps.
    for (const auto& [bubble, name] :
         {std::pair{202, "banner.jpg"}, {203, "banner.png"}, {204, "banner.pdf"}}) {
        const QString label = QString::fromLatin1(name);
        const fs::path file = exports / name;
        // Waits for the menu to be closed, the resize frame gone and the chooser no longer busy,
        // so a round starts only after the previous export has finished.
        steps_.push_back({QStringLiteral("the menu for ") + label,
                          [editorBridge, chooser] {
                              EditorBridge* b = editorBridge();
                              QObject* c = chooser();
                              return b && b->menuEnabled() && !b->menuOpen() && !b->resizeFrameShown() && c &&
                                     !c->property("busy").toBool();
                          },
                          [this] { click(QStringLiteral("menuButton")); }, 300});
        steps_.push_back({QStringLiteral("Export in the menu"),
                          [editorBridge] { return editorBridge()->menuOpen(); },
                          [this] { click(QStringLiteral("menuItem_export")); }, 500});
        steps_.push_back({QStringLiteral("the export chooser"),
                          [chooser] { return chooser() && chooser()->property("chooserOpen").toBool(); },
                          [this, bubble] {
                              // The chooser is pictured only in the first round.
                              if (bubble == 202) screenshot(QStringLiteral("editor-export"));
                              click(QStringLiteral("exportBubble_%1").arg(bubble));
                          },
                          500});
        // Every file goes where the save dialog is told, the PDF too.
        steps_.push_back({QStringLiteral("the save dialog for ") + label,
                          [this] { return app_.saveDialog().presented(); },
                          [this, file] {
                              // Answers the save dialog with the target file's URL; an open
                              // "exportDialog", when found, is closed after it.
                              app_.saveDialog().accept(QUrl::fromLocalFile(QString::fromStdString(file.string())));
                              if (QObject* d = app_.window()->findChild<QObject*>(QStringLiteral("exportDialog")))
                                  QMetaObject::invokeMethod(d, "close");
                          },
                          300});
        if (bubble == 204) {
            // The PDF is then offered to open: the demo closes the offer.
            steps_.push_back({QStringLiteral("the PDF"),
                              [this] { return app_.alerts().title() == QStringLiteral("PDF Exported"); },
                              [this, file] {
                                  screenshot(QStringLiteral("editor-export-pdf"));
                                  // Presses the last button of the alert: with two buttons, index
                                  // 1.
                                  app_.alerts().press(static_cast<int>(app_.alerts().buttons().size()) - 1);
                                  std::printf("plakio: demo: exported %s\n", file.c_str());
                              },
                              300});
        } else {
            // Non-PDF rounds end when the file exists; the error_code form turns a failing check
            // into false, so the step just keeps waiting.
            steps_.push_back({QStringLiteral("the file ") + label,
                              [file] {
                                  std::error_code ec;
                                  return fs::exists(file, ec);
                              },
                              [file] { std::printf("plakio: demo: exported %s\n", file.c_str()); }, 1500});
        }
    }
    // A headline on the banner: typed through the text field, with a stroke and a shadow.
    auto texts = [this]() -> TextBridge* {
        // Null until the text panel and its bridge exist.
        QQuickItem* panel = item(QStringLiteral("textPanel"));
        return panel ? panel->property("bridge").value<TextBridge*>() : nullptr;
    };
    // Builds a check that passes once the named item is found and visible.
    auto shown = [this](const char* name) {
        return [this, name] {
            QQuickItem* target = item(QString::fromLatin1(name));
            return target && target->isVisible();
        };
    };
    // The strip is scrolled to the index before the press, so the swatch is in view when it is
    // found and pressed; a missing strip skips the scroll but the press is still tried.
    auto swatch = [this](int index) {
        if (QQuickItem* strip = item(QStringLiteral("swatchStrip")))
            QMetaObject::invokeMethod(strip, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1));
        click(QStringLiteral("swatch_%1").arg(index));
    };
    // Presses along the slider: on a slider 200 wide, 0.3 presses at x = 60, halfway down; a
    // missing slider is skipped without being counted.
    auto sliderAt = [this](const char* name, double fraction) {
        if (QQuickItem* slider = item(QString::fromLatin1(name)))
            clickAt(slider->mapToScene(QPointF(slider->width() * fraction, slider->height() / 2)));
    };
    // Appended after the export rounds, so "Next" is pressed only after the last export has closed
    // its menu.
    steps_.insert(
        steps_.end(),
        {
            {QStringLiteral("Next to the text tab"),
             [this] {
                 auto* bridge = editorPage() ? editorPage()->property("editor").value<EditorBridge*>() : nullptr;
                 return bridge && !bridge->menuOpen();
             },
             [this] { click(QStringLiteral("nextButton")); }, 400},
            {QStringLiteral("the text tab"), shown("addLabelButton"),
             [this] { click(QStringLiteral("addLabelButton")); }, 500},
            {QStringLiteral("the text field"),
             [this] {
                 // The typed text goes to whatever has focus, so the field must hold active focus
                 // first.
                 QQuickItem* field = item(QStringLiteral("labelTextArea"));
                 return field && field->hasActiveFocus();
             },
             [] {
                 // As the desktop's input method hands over what was typed.
                 QInputMethodEvent typed;
                 // The newline makes a two-line label, delivered as a single commit, as an input
                 // method would hand over finished text.
                 typed.setCommitString(QStringLiteral("SUMMER SALE\n50% OFF"));
                 if (QObject* focus = QGuiApplication::focusObject()) QCoreApplication::sendEvent(focus, &typed);
             },
             300},
            {QStringLiteral("the typed label"), [texts] { return texts() && !texts()->typingText().isEmpty(); },
             [this] {
                 // The label is pictured while still being typed, before "Done" is pressed.
                 screenshot(QStringLiteral("editor-text-typing"));
                 click(QStringLiteral("typingDoneButton"));
             },
             300},
            {QStringLiteral("the text controls"), shown("swatchStrip"),
             [swatch] { swatch(kDemoTextSwatch); }, 500},
            {QStringLiteral("the stroke segment"), always,
             [this] { click(QStringLiteral("segmentButton_2")); }},
            {QStringLiteral("the stroke controls"), shown("underlineButton_0"),
             [swatch, sliderAt] {
                 // The stroke and shadow segments both have an item named sizeSlider; whichever is
                 // shown is the one found.
                 swatch(kDemoStrokeSwatch);
                 sliderAt("sizeSlider", 0.3);
             },
             600},
            {QStringLiteral("the shadow segment"), always,
             [this] { click(QStringLiteral("segmentButton_1")); }},
            {QStringLiteral("the shadow controls"), shown("offsetWidthSlider"),
             [swatch, sliderAt] {
                 swatch(kDemoShadowSwatch);
                 sliderAt("sizeSlider", 0.4);
                 sliderAt("offsetWidthSlider", 0.62);
                 sliderAt("offsetHeightSlider", 0.62);
             },
             600},
            {QStringLiteral("the styled label"), always, [this] { screenshot(QStringLiteral("editor-text")); },
             300},
            // The layers panel, from the toolbar: the label, the brand design and the wallpaper.
            {QStringLiteral("the layers button"),
             [this] {
                 // The toolbar button is pressed only once enabled.
                 QQuickItem* button = item(QStringLiteral("layersButton"));
                 return button && button->isEnabled();
             },
             [this] { click(QStringLiteral("layersButton")); }},
            {QStringLiteral("the layers panel"), shown("layersSheet"),
             [this] { screenshot(QStringLiteral("editor-layers")); }, 700},
            {QStringLiteral("closing the layers panel"), always,
             [this] { click(QStringLiteral("layersCloseButton")); }, 300},
        });
    // The save steps follow the text and layers steps.
    steps_.insert(steps_.end(),
                  {
                      {QStringLiteral("Next to the save step"),
                       [this] {
                           auto* bridge = editorPage()
                                              ? editorPage()->property("editor").value<EditorBridge*>()
                                              : nullptr;
                           return bridge && !bridge->menuOpen();
                       },
                       [this] { click(QStringLiteral("nextButton")); }, 400},
                      {QStringLiteral("the save step"),
                       [this] {
                           // The save step is recognised by its tab images: exactly four, the
                           // fourth being save-mini-active.png.
                           QObject* c = catalogue();
                           const QVariantList tabs = c ? c->property("tabImages").toList() : QVariantList();
                           return tabs.size() == 4 &&
                                  tabs[3].toUrl().fileName() == QStringLiteral("save-mini-active.png");
                       },
                       [this] { screenshot(QStringLiteral("editor-save")); }, 200},
                      {QStringLiteral("Save"), always, [this] { click(QStringLiteral("nextButton")); }},
                      // Back in the gallery after the first editor, the swipe hint runs once: pictured
                      // while it shows "SHARE", then left to end on its own.
                      {QStringLiteral("the swipe hint"),
                       [this] {
                           // With tips not due this passes at once; otherwise it waits until the
                           // hint runs, its label reads "SHARE" and the label's x lies inside the
                           // overlay's width.
                           if (!tipsDue_) return true;
                           const QVariantMap hint = app_.swipeHint().elements();
                           const QVariantMap label = hint.value(QStringLiteral("label")).toMap();
                           const double width =
                               hint.value(QStringLiteral("overlay")).toMap().value(QStringLiteral("width")).toDouble();
                           return app_.swipeHint().running() &&
                                  label.value(QStringLiteral("text")).toString() == QStringLiteral("SHARE") &&
                                  label.value(QStringLiteral("x")).toDouble() < width;
                       },
                       [this] {
                           // Nothing is pictured when the tips are not due.
                           if (tipsDue_) screenshot(QStringLiteral("gallery-swipe-hint"));
                       },
                       900},
                      {QStringLiteral("the end of the swipe hint"), [this] { return !app_.swipeHint().running(); },
                       [] {}},
                      {QStringLiteral("back in the gallery"),
                       [this] {
                           // Back in the gallery means the stack is at depth 1 and not busy, and
                           // the gallery list shows at least two entries.
                           QQuickItem* stack = item(QStringLiteral("navigationStack"));
                           QQuickItem* list = item(QStringLiteral("galleryList"));
                           return stack && stack->property("depth").toInt() == 1 &&
                                  !stack->property("busy").toBool() && list &&
                                  list->property("count").toInt() >= 2;
                       },
                       [this] { screenshot(QStringLiteral("gallery-saved")); }, 500},
                  });
    // The sharing steps go last, after the return to the gallery.
    addSharingSteps();
}

void DemoSession::swipeRightOnFirstProject() {
    // What the item does once it has recognised the swipe; events made up here lack the press position
    // that the platform's own input carries, so the list would take the drag for itself.
    if (app_.gallery().projectCount() < 1) {
        std::fprintf(stderr, "plakio: demo: no project to swipe\n");
        ++failures_;
        return;
    }
    // Index 1 is the same entry finish reports through identifierAt(1).
    app_.gallery().swipeRight(1);
}

// Appends the sharing and printing steps; they use the gallery's own export chooser, not the
// editor's.
void DemoSession::addSharingSteps() {
    // The session ends as a user shares a finished banner from the gallery: a right swipe on it, into the
    // album, then printed (custom size, "Print") on the PDF printer or into a PDF file.
    auto chooser = [this]() -> QObject* {
        QQuickItem* c = item(QStringLiteral("galleryExportChooser"));
        return c ? c->property("bridge").value<QObject*>() : nullptr;
    };
    auto chooserOpen = [chooser] { return chooser() && chooser()->property("chooserOpen").toBool(); };
    auto always = [] { return true; };
    // Fixed names in the output folder, overwritten on each run.
    const fs::path albumCopy = directory_ / "album.png";
    const fs::path printed = directory_ / "print.pdf";
    steps_.insert(
        steps_.end(),
        {
            {QStringLiteral("a right swipe on the project"), always, [this] { swipeRightOnFirstProject(); }, 300},
            {QStringLiteral("the gallery's chooser"), chooserOpen,
             [this] {
                 screenshot(QStringLiteral("gallery-share"));
                 // Bubble 206 is the chooser entry whose result the next step waits for in the
                 // progress overlay.
                 click(QStringLiteral("galleryBubble_206"));
             },
             500},
            {QStringLiteral("the album"),
             [this] { return app_.overlay().text() == QStringLiteral("Image saved to Camera Roll"); },
             [this, albumCopy] {
                 screenshot(QStringLiteral("gallery-album"));
                 // QDir::Time sorts newest first, so the first PNG is the one just saved.
                 const QFileInfoList pictures =
                     QDir(QString::fromStdString(app_.album().directory().string()))
                         .entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Time);
                 std::error_code ec;
                 // No picture or a failed copy is counted as a failure; the copy overwrites any
                 // album.png left from a run before.
                 if (pictures.isEmpty() ||
                     !fs::copy_file(pictures.first().absoluteFilePath().toStdString(), albumCopy,
                                    fs::copy_options::overwrite_existing, ec)) {
                     std::fprintf(stderr, "plakio: demo: no picture in the album\n");
                     ++failures_;
                     return;
                 }
                 std::printf("plakio: demo: saved to the album %s\n", qPrintable(pictures.first().absoluteFilePath()));
             },
             1200},
            {QStringLiteral("a right swipe to print"), [chooserOpen] { return !chooserOpen(); },
             [this] { swipeRightOnFirstProject(); }, 300},
            {QStringLiteral("the custom size"), chooserOpen,
             [this] { click(QStringLiteral("galleryBubble_205")); }, 500},
            {QStringLiteral("the size dialog"),
             [this] { return app_.alerts().title() == QStringLiteral("Custom Size"); },
             [this] { app_.alerts().press(0, {QString(), QString()}); }, 300},
            {QStringLiteral("the format choice"),
             [this] { return app_.alerts().title() == QStringLiteral("Export Options"); },
             [this] {
                 screenshot(QStringLiteral("gallery-export-options"));
                 const QVariantList buttons = app_.alerts().buttons();
                 // Presses each button whose title equals the print button's title.
                 for (int i = 0; i < buttons.size(); ++i)
                     if (buttons[i].toMap().value(QStringLiteral("title")) == QString::fromLatin1(exporting::kPrintButton))
                         app_.alerts().press(i);
             },
             400},
            // Without a printer (no print server, no PDF file asked for) the app says so and the demo goes on.
            {QStringLiteral("the print dialog"),
             [this] { return app_.printDialog().presented() || app_.alerts().title() == QLatin1String(exporting::kPrintUnavailableTitle); },
             [this] {
                 // Without a print dialog the unavailable alert must be showing; the flag lets the
                 // next step pass at once.
                 if (!app_.printDialog().presented()) {
                     printUnavailable_ = true;
                     screenshot(QStringLiteral("gallery-print-unavailable"));
                     app_.alerts().press(0);
                     std::printf("plakio: demo: %s, nothing printed\n", exporting::kPrintUnavailableTitle);
                     return;
                 }
                 screenshot(QStringLiteral("gallery-print"));
                 click(QStringLiteral("printConfirm"));
             },
             600},
            {QStringLiteral("the printed page"),
             [this, printed] {
                 // Nothing to wait for when printing was unavailable.
                 if (printUnavailable_) return true;
                 // A PDF printer of a print server writes its file a little later, elsewhere.
                 const QString spool = qEnvironmentVariable("PLAKIO_PRINT_OUTPUT");
                 // When PLAKIO_PRINT_OUTPUT is set, the newest non-empty PDF there is moved to
                 // print.pdf; until one appears the step keeps waiting.
                 if (!spool.isEmpty()) {
                     const QFileInfoList pdfs = QDir(spool).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files,
                                                                         QDir::Time);
                     if (pdfs.isEmpty() || pdfs.first().size() == 0) return false;
                     std::error_code ec;
                     // copy_file without overwrite fails on an existing file, so the old print.pdf
                     // is removed first.
                     fs::remove(printed, ec);
                     fs::copy_file(pdfs.first().absoluteFilePath().toStdString(), printed, ec);
                     // The spooled file is deleted so a later poll or run cannot take it again.
                     QFile::remove(pdfs.first().absoluteFilePath());
                 }
                 std::error_code ec;
                 // Counts as printed only when the file exists and is not empty.
                 return fs::exists(printed, ec) && fs::file_size(printed, ec) > 0;
             },
             [this, printed] {
                 if (!printUnavailable_) std::printf("plakio: demo: printed %s\n", printed.c_str());
             },
             300},
        });
}

// Errors creating the folder are ignored; a folder that cannot be made shows up as failed
// screenshots.
void DemoSession::start() {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    // Read once, before the script is built; the tour and swipe hint checks read tipsDue_ when
    // they run.
    tipsDue_ = !app_.settings().boolForKey(keys::downloaded);
    buildScript();
    timer_.start();
}

// Once past the last step, the session finishes with 0 when nothing failed, else 1.
void DemoSession::poll() {
    if (next_ >= steps_.size()) {
        finish(failures_ == 0 ? 0 : 1);
        return;
    }
    Step& step = steps_[next_];
    // While a settle timer is pending the step is neither checked nor timed.
    if (settling_) return;
    waited_ += kPollMilliseconds;
    const bool timedOut = waited_ > kStepTimeoutMilliseconds;
    // A step that is not ready keeps its place; a timed-out step is counted and then acted on
    // anyway.
    if (!timedOut && !step.ready()) return;
    if (timedOut) {
        std::fprintf(stderr, "plakio: demo: gave up waiting for %s\n", qPrintable(step.what));
        ++failures_;
    }
    waited_ = 0;
    // Blocks further polls until the settle timer has run the action.
    settling_ = true;
    // Let the screen finish what it shows before acting on it.
    QTimer::singleShot(step.settleMilliseconds, this, [this] {
        settling_ = false;
        // next_ moves on as the action runs, so each action runs once and the next poll sees the
        // following step.
        if (next_ < steps_.size()) steps_[next_++].act();
    });
}

// Stopping the timer first keeps poll from calling finish again.
void DemoSession::finish(int status) {
    timer_.stop();
    const QString dir = QDir::toNativeSeparators(QString::fromStdString(fs::absolute(directory_).string()));
    std::printf("Screenshots saved in %s\n", qPrintable(dir));
    // The saved project's path is built from the documents folder, "drawings" and the first
    // gallery entry's identifier.
    if (app_.gallery().projectCount() > 0) {
        const fs::path project =
            app_.locations().documents / "drawings" / app_.gallery().identifierAt(1).toStdString();
        std::printf("Saved project: %s\n",
                    qPrintable(QDir::toNativeSeparators(QString::fromStdString(project.string()))));
    }
    std::fflush(stdout);
    // done_ is called 200 ms later from the event loop, not from inside poll.
    QTimer::singleShot(200, this, [this, status] { done_(status); });
}

} // namespace plakio::ui
