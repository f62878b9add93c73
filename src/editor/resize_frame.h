#pragma once
// The resize frame: a bordered rectangle around the active layer with an OK and a delete button. While
// it is shown the active layer takes gestures; OK confirms the layer, delete removes it. Button moves and
// pops run on the animator.
#include "editor/editor_actions.h"
#include "editor/editor_state.h"

namespace plakio::editor {

class ResizeFrame {
  public:
    ResizeFrame(EditorState& state, EditorActions& actions) : s_(state), actions_(actions) {}

    bool isVisible() const;
    // What a user can press right now: the frame is up and its delete button shown and taking touches.
    // The keyboard's Delete asks this, so it never removes a layer the user cannot see selected.
    bool isDeleteButtonAvailable() const;
    // The OK or the delete button is on the screen, where the title bar shows the tool's title: the title
    // gives way to them.
    bool buttonsOnScreen() const;
    void setUpResizingStrokeBorder();
    // Without the buttons: a text label is being edited.
    void setUpResizingStrokeBorderOnly();
    // A typed label is confirmed: the frame shows its OK and delete buttons, up already or not.
    void showWithButtons();
    void updateStrokeBorder();
    void hideResizeBorder();
    void resizeOkButtonPressed();
    void resizeDeleteButtonPressed();
    void setUpResizeAlpha(bool visible);
    // The border width for the project's pixel size, in the frame's colour.
    void applyBorderForProjectSize(Size projectPixels);

    // The screen took a new size or class: the buttons go at once to where they now belong, shown or
    // parked above the screen as they were.
    void placeButtons();

    // Button centres in their parent (the screen view).
    Point okButtonShownCenter() const;
    Point deleteButtonShownCenter() const;
    Point okButtonHiddenCenter() const;
    Point deleteButtonHiddenCenter() const;

    static constexpr double kShowHideDuration = 0.2;
    static constexpr double kPopGrowDuration = 2.0 / 15.0;
    static constexpr double kPopShrinkDuration = 0.1;
    static constexpr double kPopHideDelay = 0.1;
    static constexpr double kPopGrowScale = 1.6;
    static constexpr double kPopShrinkScale = 0.3;
    static constexpr double kDeleteHideDelay = 0.01;

  private:
    void show(bool withButtons);
    // Hides the frame; `stays` slides to its hidden place, `pops` grows, shrinks and disappears.
    void hideWithPop(View& stays, Point staysHiddenCenter, View& pops, Point popsHiddenCenter);
    double touchMidX() const;

    EditorState& s_;
    EditorActions& actions_;
};

} // namespace plakio::editor
