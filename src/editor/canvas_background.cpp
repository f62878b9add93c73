/*
 * Manages the background colour panel and the editor's canvas and surround colours.
 * `CanvasBackground` creates each panel, owns it through a shared pointer and acts as its
 * delegate; the panel reports picks, the transparent button and closing back through that
 * delegate. The panel's slide-in runs only while the "AnimateView" setting is clear: loading
 * clears it, the finished entrance sets it, and closing sets it for a short hold. Closing finds
 * the panel's view by tag, slides it off the bottom and removes it in the animation's completion.
 * The surround colour is a settings preference written by the chooser's buttons on the main queue.
 */
#include "editor/canvas_background.h"

#include "app/archived_color.h"
#include "app/settings_keys.h"
#include "editor/tool_settings.h"
#include "platform/device.h"
#include "platform/services.h"

namespace plakio::editor {

// --- The background colour panel -------------------------------------------------------------------

BackgroundColorPanel::BackgroundColorPanel(Services services, const Rect& geometry,
                                           const Color& startingColor)
    : s_(services), geometry_(geometry), startingColor_(startingColor),
      view_(std::make_shared<View>(geometry)) {
    // The tag lets `closeToolSettings` find this view without holding the panel.
    view_->setTag(kBackgroundColorPanelTag);
}

void BackgroundColorPanel::viewDidLoad() {
    // Clearing the flag lets the next `viewDidLayoutSubviews` run the entrance.
    s_.settings.setBool(keys::AnimateView, false);
    // `weak_from_this` works here because the panel is created with make_shared; if the panel is
    // dropped within 0.1 s, the delayed hand-off does nothing.
    std::weak_ptr<BackgroundColorPanel> weak = weak_from_this();
    s_.queue.after(0.1, [weak] {
        if (auto self = weak.lock()) self->pickerColor_ = self->startingColor_;
    });
}

void BackgroundColorPanel::viewDidLayoutSubviews() {
    // The flag makes the entrance run once; the layers panel shares it for its own entrance.
    if (s_.settings.boolForKey(keys::AnimateView)) return;
    // With no superview yet, the panel starts just below its own geometry.
    const double screenBottom =
        view_->superview() ? view_->superview()->bounds().size.height : geometry_.maxY();
    Rect below = geometry_;
    below.origin.y = screenBottom;
    view_->setFrame(below);
    // The completion captures only the settings store, which must outlive the animation.
    SettingsStore& settings = s_.settings;
    s_.animator.animate(
        kPanelSlideInDuration, [this] { view_->setFrame(geometry_); },
        [&settings](bool) { settings.setBool(keys::AnimateView, true); });
}

void BackgroundColorPanel::setGeometry(const Rect& geometry) {
    geometry_ = geometry;
    // Without a superview only the geometry is stored; the entrance slides to it later.
    if (view_->superview()) view_->setFrame(geometry_);
}

void BackgroundColorPanel::colorPickerValueChanged(const Color& color) {
    // The delegate may drop this panel, so a strong reference keeps it alive through the call.
    auto keep = shared_from_this();
    if (delegate) delegate->setSelectedProjectColor(color);
    // Clearing the flag after a pick means the next layout pass runs the slide-in again.
    s_.settings.setBool(keys::AnimateView, false);
}

void BackgroundColorPanel::transparentButtonPressed() {
    if (delegate) delegate->setTransparentBackground();
}

void BackgroundColorPanel::closeButtonPressed() {
    // Closing lets the editor drop this panel: stay alive until this call is done.
    auto keep = shared_from_this();
    SettingsStore& settings = s_.settings;
    // The flag is set before closing so layout passes during the close do not replay the entrance;
    // it is cleared again after kPanelAnimateViewHold (0.4 s).
    settings.setBool(keys::AnimateView, true);
    if (delegate) delegate->closeToolSettings();
    // Captures the store, not the panel, which may already be gone when this runs.
    s_.queue.after(kPanelAnimateViewHold, [&settings] { settings.setBool(keys::AnimateView, false); });
}

// --- The editor's canvas colours -------------------------------------------------------------------

ViewBackgroundLook CanvasBackground::setupViewBackground(const ImageNamed& imageNamed) {
    ViewBackgroundLook look;
    // Large tablets get "tabPRO.png"; everything else gets "tab.png".
    const bool largeTablet = s_.services.device.deviceClass() == DeviceClass::LargeTablet;
    look.bottomToolbarImageName = largeTablet ? "tabPRO.png" : "tab.png";
    look.checkerboardPatternImageName = kCheckerboardPatternImageName;
    if (s_.checkerBoardImageView) {
        // Without `imageNamed` only the pattern name is returned, for the screen to resolve.
        if (imageNamed) s_.checkerBoardImageView->setPatternImage(imageNamed(kCheckerboardPatternImageName));
        s_.checkerBoardImageView->setAlpha(0);
    }
    s_.services.settings.setBool(keys::ColorBrushBool, true);
    s_.services.settings.synchronize();
    if (s_.toolSettings) {
        // The tool is set to "Brush" before the title and button image are derived from it.
        s_.toolSettings->drawingTool = "Brush";
        look.toolTitle = updateDrawingToolTitle(*s_.toolSettings);
        look.toolButtonImageName = updateDrawingToolButton(defaultToolList(), *s_.toolSettings);
    }
    return look;
}

void CanvasBackground::loadProjectBackgroundColor() {
    if (!s_.view) return;
    std::optional<Color> surround;
    // A missing preference, or data that does not unarchive, falls back to dark grey.
    if (auto data = s_.services.settings.dataForKey(keys::projectBackgroundColor))
        surround = unarchivedColor(*data);
    s_.view->setBackgroundColor(surround.value_or(Color::darkGrey()));
}

void CanvasBackground::showSurroundColorChooser() {
    AlertRequest alert;
    alert.title = "View Color";
    alert.message = "Chose Project Background Color";
    alert.style = AlertStyle::Edit;
    // The buttons may be pressed after the editor is gone: they hold only what outlives it.
    std::weak_ptr<View> screen = s_.view;
    // The buttons hold the queue and store by reference, and the screen only weakly.
    MainQueue& queue = s_.services.queue;
    SettingsStore& settings = s_.services.settings;
    for (const auto& choice : kSurroundColorChoices) {
        const Color color = Color::grey(choice.greyLevel, 1.0);
        alert.actions.push_back({choice.title, AlertActionStyle::Default,
                                 [screen, &queue, &settings, color](const std::vector<std::string>&) {
                                     // Each press posts the work to the main queue. There the
                                     // colour is applied only if the screen view still exists, but
                                     // it is stored either way.
                                     queue.post([screen, &settings, color] {
                                         if (auto view = screen.lock()) view->setBackgroundColor(color);
                                         settings.setData(keys::projectBackgroundColor,
                                                          archivedColorData(color));
                                     });
                                 }});
    }
    // Cancel has no handler.
    alert.actions.push_back({"Cancel", AlertActionStyle::Cancel, {}});
    s_.services.alerts.show(std::move(alert));
}

Rect CanvasBackground::panelGeometry() const {
    const Size screen = s_.view ? s_.view->bounds().size : Size{};
    const double overlay = s_.textOverlayView ? s_.textOverlayView->bounds().size.height : 0;
    const double title = s_.titleBar ? s_.titleBar->bounds().size.height : 0;
    // Example: a screen 1024 tall with a 200-high overlay and a 44-high title bar gives y 780 and
    // height 244.
    return Rect::make(0, screen.height - overlay - title, screen.width, overlay + title);
}

void CanvasBackground::layOutPanel() {
    if (panel_) panel_->setGeometry(panelGeometry());
}

void CanvasBackground::toolSettingsAction() {
    if (!s_.view) return;
    // One panel at a time: a second tap replaces the first instead of stacking another view tagged 85.
    if (panel_) panel_->view()->removeFromSuperview();

    // A fresh panel starts from the canvas's current colour.
    const Color starting = s_.canvas.canvasColor();
    panel_ = std::make_shared<BackgroundColorPanel>(
        BackgroundColorPanel::Services{s_.services.queue, s_.services.animator, s_.services.settings},
        panelGeometry(), starting);
    s_.view->addSubview(panel_->view());
    s_.canvas.setCanvasColor(starting);
    panel_->delegate = this;
    // This is set on opening, before any colour has been picked.
    s_.canvas.userDidChangeBackgroundColor = true;

    // Load runs now and layout on the next queue turn, so the flag is cleared before the entrance
    // checks it.
    panel_->viewDidLoad();
    // The platform lays a new child screen out on the next turn of the main loop.
    std::weak_ptr<BackgroundColorPanel> weak = panel_;
    s_.services.queue.post([weak] {
        if (auto panel = weak.lock()) panel->viewDidLayoutSubviews();
    });
}

void CanvasBackground::closeToolSettings() {
    if (!s_.view) return;
    // The view is found by tag, so this closes the tagged view even when `panel_` no longer refers
    // to it. The screen view itself is skipped in case it carries the tag.
    View* tagged = s_.view->viewWithTag(kBackgroundColorPanelTag);
    if (!tagged || tagged == s_.view.get()) return;
    // The completion's copy keeps the view alive until it has slid away and been removed.
    std::shared_ptr<View> panelView = tagged->shared_from_this();
    // The panel is done with; its view lives on in the animation until it has slid away.
    if (panel_ && panel_->view() == panelView) panel_.reset();
    const double screenBottom = s_.view->bounds().size.height;
    s_.services.animator.animate(
        kPanelCloseDuration,
        [&] {
            const Point c = panelView->center();
            // Moves the centre one full panel height below the screen's bottom edge, so the panel
            // ends entirely off screen.
            panelView->setCenter({c.x, screenBottom + panelView->bounds().size.height});
        },
        [panelView](bool) { panelView->removeFromSuperview(); });
}

void CanvasBackground::menuDownSwipe(Point locationInScreenView) {
    // Without a text overlay, the line defaults to the screen's bottom.
    double overlayTop = s_.view ? s_.view->bounds().size.height : 0;
    if (s_.textOverlayView && s_.view)
        overlayTop = s_.textOverlayView->convertPoint(s_.textOverlayView->bounds().origin, s_.view.get()).y;
    if (locationInScreenView.y < overlayTop + kPanelSwipeThreshold) closeToolSettings();
}

void CanvasBackground::panelHeaderDragged(Point start, Point end) {
    // Only downward movement counts. A drag from y 100 to y 130 moves 30 > 24, so it is tested as
    // a swipe at y 100.
    if (end.y - start.y > kPanelHeaderSwipeDistance) menuDownSwipe(start);
}

void CanvasBackground::setSelectedProjectColor(const Color& color) {
    s_.canvas.setCanvasColor(color);
    // Records the change as a user edit.
    s_.markUserChanges();
}

void CanvasBackground::setTransparentBackground() {
    // The flag is cleared before the colour is reset.
    s_.canvas.userDidChangeBackgroundColor = false;
    s_.canvas.setCanvasColor(Color::defaultWhite());
    s_.markUserChanges();
}

void CanvasBackground::updateCheckerboardForResizeFrame(bool resizeFrameShown) {
    // Alpha is 1 while the resize frame is shown and 0 otherwise.
    if (s_.checkerBoardImageView) s_.checkerBoardImageView->setAlpha(resizeFrameShown ? 1 : 0);
}

} // namespace plakio::editor
