/*
 * Shows and hides the frame around the active layer and moves its OK and delete buttons. Each
 * button has two centres: a shown one below the top margin, beside the touch view's middle, and a
 * hidden one above the screen with a negative y. Hiding slides or pops the buttons to their hidden
 * centres and sets them hidden only when the animation finishes. Whether the frame is up depends
 * only on the border view not being hidden, so the early returns in show and hideResizeBorder key
 * off that.
 */
#include "editor/resize_frame.h"

#include "editor/editor_metrics.h"

namespace plakio::editor {

bool ResizeFrame::isVisible() const {
    return s_.resizingBorderView && !s_.resizingBorderView->isHidden();
}

bool ResizeFrame::isDeleteButtonAvailable() const {
    const auto& button = s_.resizeDeleteButton;
    if (!isVisible() || !button || button->isHidden() || button->alpha() <= 0 ||
        !button->isUserInteractionEnabled())
        return false;
    // Parked above the screen while a label is typed: shown, but out of reach.
    const View* screen = button->superview();
    // A button at its hidden centre has y = -height, so its frame lies wholly above y = 0. It does
    // not meet the screen's bounds, and the intersection comes out empty.
    return screen && !screen->bounds().intersection(button->frame()).isEmpty();
}

bool ResizeFrame::buttonsOnScreen() const {
    for (const auto& button : {s_.resizeOkButton, s_.resizeDeleteButton}) {
        // Hidden buttons and buttons with zero alpha (see setUpResizeAlpha) are skipped, so only a
        // button that can really be seen counts.
        if (!button || button->isHidden() || button->alpha() <= 0) continue;
        const View* screen = button->superview();
        if (screen && !screen->bounds().intersection(button->frame()).isEmpty()) return true;
    }
    return false;
}

double ResizeFrame::touchMidX() const {
    // Without a touch view the buttons centre on x = 0.
    return s_.touchView ? s_.touchView->center().x : 0;
}

Point ResizeFrame::deleteButtonShownCenter() const {
    const Size size = s_.resizeDeleteButton->bounds().size;
    // With touchMidX 200 and a 60×40 button, the delete centre is at x = 200 + 30 + 10 = 240. The
    // OK centre is at 160, so each button keeps a 10-point gap from the middle.
    return {touchMidX() + size.width / 2 + 10, size.height / 2 + resizeButtonTopMargin(s_.services.device)};
}

Point ResizeFrame::okButtonShownCenter() const {
    const Size size = s_.resizeOkButton->bounds().size;
    return {touchMidX() - size.width / 2 - 10, size.height / 2 + resizeButtonTopMargin(s_.services.device)};
}

Point ResizeFrame::deleteButtonHiddenCenter() const {
    const Size size = s_.resizeDeleteButton->bounds().size;
    // For a 60×40 button the hidden centre is x = 260, y = -40. That puts it a full width further
    // out and entirely above the screen.
    return {touchMidX() + size.width, -size.height};
}

Point ResizeFrame::okButtonHiddenCenter() const {
    const Size size = s_.resizeOkButton->bounds().size;
    return {touchMidX() - size.width, -size.height};
}

void ResizeFrame::placeButtons() {
    if (!s_.resizeOkButton || !s_.resizeDeleteButton) return;
    // Shown means on the screen: while a label is typed the buttons are parked above it, visible or not.
    const auto shown = [](const View& button) { return !button.isHidden() && button.center().y > 0; };
    s_.resizeOkButton->setCenter(shown(*s_.resizeOkButton) ? okButtonShownCenter() : okButtonHiddenCenter());
    s_.resizeDeleteButton->setCenter(shown(*s_.resizeDeleteButton) ? deleteButtonShownCenter()
                                                                   : deleteButtonHiddenCenter());
}

void ResizeFrame::updateStrokeBorder() {
    ImageView* active = actions_.activeImageView();
    if (!active || !s_.resizingBorderView) return;
    s_.resizingBorderView->setTransform(AffineTransform::identity());
    s_.resizingBorderView->setFrame(active->frame());
}

void ResizeFrame::show(bool withButtons) {
    // An early return here also skips showing the buttons. That is why showWithButtons hides the
    // border first.
    if (isVisible()) return;
    View& border = *s_.resizingBorderView;
    updateStrokeBorder();
    border.setHidden(false);
    // The frame only draws: a tap inside it reaches the layers beneath, so any layer under the finger can
    // be picked, not only the front-most one that a frame taking the touch would stand for.
    border.setUserInteractionEnabled(false);
    if (withButtons) {
        for (const auto& button : {s_.resizeOkButton, s_.resizeDeleteButton}) {
            button->setUserInteractionEnabled(true);
            button->setHidden(false);
        }
    }
    // The border comes to the front before the buttons, so the buttons end up above it.
    if (View* parent = border.superview()) parent->bringSubviewToFront(&border);
    if (withButtons) {
        for (const auto& button : {s_.resizeOkButton, s_.resizeDeleteButton})
            if (View* parent = button->superview()) parent->bringSubviewToFront(button.get());
    }
    // Resize gestures are released as the frame comes up; both hide paths hold them again.
    s_.holdResizeGestures(false);
    s_.animate(kShowHideDuration, [&] {
        if (s_.checkerBoardImageView) s_.checkerBoardImageView->setAlpha(1);
        if (withButtons) {
            // The buttons slide from wherever they are, normally their hidden centres, to their
            // shown ones.
            s_.resizeOkButton->setCenter(okButtonShownCenter());
            s_.resizeDeleteButton->setCenter(deleteButtonShownCenter());
        }
    });
}

void ResizeFrame::setUpResizingStrokeBorder() {
    show(true);
}

void ResizeFrame::setUpResizingStrokeBorderOnly() {
    show(false);
}

void ResizeFrame::showWithButtons() {
    if (!s_.resizingBorderView) return;
    // Hiding the border makes isVisible false, so show(true) runs in full even when the frame was
    // already up.
    s_.resizingBorderView->setHidden(true);
    show(true);
}

void ResizeFrame::hideResizeBorder() {
    // The edited label stays the edited label; it only stops taking input.
    if (s_.currentlyEditingLabel) s_.currentlyEditingLabel->setUserInteractionEnabled(false);
    if (!isVisible()) return;
    s_.resizingBorderView->setHidden(true);
    s_.holdResizeGestures(true);
    // The completion holds weak references, so a button released before the slide ends is simply
    // skipped.
    std::weak_ptr<View> ok = s_.resizeOkButton, del = s_.resizeDeleteButton;
    s_.animate(
        kShowHideDuration,
        [&] {
            if (s_.checkerBoardImageView) s_.checkerBoardImageView->setAlpha(0);
            s_.resizeOkButton->setCenter(okButtonHiddenCenter());
            s_.resizeDeleteButton->setCenter(deleteButtonHiddenCenter());
            if (s_.hooks.enableTextSettingsInteraction) s_.hooks.enableTextSettingsInteraction(false);
        },
        [ok, del](bool) {
            if (auto v = ok.lock()) v->setHidden(true);
            if (auto v = del.lock()) v->setHidden(true);
        });
    // The layer tap gestures are refreshed right after the hide is started, not when its animation
    // ends.
    actions_.updateLayerTapGestures();
}

void ResizeFrame::hideWithPop(View& stays, Point staysHiddenCenter, View& pops, Point popsHiddenCenter) {
    s_.resizingBorderView->setHidden(true);
    s_.holdResizeGestures(true);
    std::weak_ptr<View> staysRef = stays.shared_from_this();
    s_.animate(
        kShowHideDuration,
        [&] {
            if (s_.checkerBoardImageView) s_.checkerBoardImageView->setAlpha(0);
            stays.setCenter(staysHiddenCenter);
            if (s_.hooks.enableTextSettingsInteraction) s_.hooks.enableTextSettingsInteraction(false);
        },
        [staysRef](bool) {
            if (auto v = staysRef.lock()) v->setHidden(true);
        });

    std::weak_ptr<View> popsRef = pops.shared_from_this();
    // The pop grows the button to 1.6× over 2/15 s, then shrinks it to 0.3× over 0.1 s. It then
    // waits 0.1 s, about 0.33 s in all, before the button disappears.
    s_.animate(
        kPopGrowDuration,
        [&] { pops.setTransform(AffineTransform::makeScale(kPopGrowScale, kPopGrowScale)); },
        [this, popsRef, popsHiddenCenter](bool) {
            auto button = popsRef.lock();
            if (!button) return;
            s_.animate(
                kPopShrinkDuration,
                [&] { button->setTransform(AffineTransform::makeScale(kPopShrinkScale, kPopShrinkScale)); },
                [this, popsRef, popsHiddenCenter](bool) {
                    // An animation with no changes serves as the 0.1 s wait.
                    s_.animate(kPopHideDelay, {}, [popsRef, popsHiddenCenter](bool) {
                        auto b = popsRef.lock();
                        if (!b) return;
                        b->setHidden(true);
                        // The scale is reset and the button moved to its hidden centre, so the
                        // next show slides it in from above at normal size.
                        b->setTransform(AffineTransform::identity());
                        b->setCenter(popsHiddenCenter);
                    });
                });
        });
    actions_.updateLayerTapGestures();
}

void ResizeFrame::resizeOkButtonPressed() {
    if (s_.currentlyEditingLabel) {
        s_.currentlyEditingLabel->setUserInteractionEnabled(false);
        s_.stopEditingLabel();
    }
    // OK pops while delete slides away; resizeDeleteButtonPressed swaps the two roles.
    if (isVisible())
        hideWithPop(*s_.resizeDeleteButton, deleteButtonHiddenCenter(), *s_.resizeOkButton,
                    okButtonHiddenCenter());
    s_.markUserChanges();
}

void ResizeFrame::resizeDeleteButtonPressed() {
    // The layer is removed at once. The frame is hidden 0.01 s later, and only if it is still up
    // by then.
    actions_.removeActiveLayer();
    s_.stopEditingLabel();
    s_.markUserChanges();
    s_.after(kDeleteHideDelay, [this] {
        if (isVisible())
            hideWithPop(*s_.resizeOkButton, okButtonHiddenCenter(), *s_.resizeDeleteButton,
                        deleteButtonHiddenCenter());
    });
}

void ResizeFrame::setUpResizeAlpha(bool visible) {
    for (const auto& button : {s_.resizeOkButton, s_.resizeDeleteButton})
        if (button) button->setAlpha(visible ? 1 : 0);
}

void ResizeFrame::applyBorderForProjectSize(Size projectPixels) {
    if (!s_.resizingBorderView) return;
    s_.resizingBorderView->setBorderColor(resizeBorderColor());
    s_.resizingBorderView->setBorderWidth(1);
    s_.resizingBorderView->setBorderWidth(
        resizeBorderWidthForProjectSize(projectPixels.width, projectPixels.height));
}

} // namespace plakio::editor
