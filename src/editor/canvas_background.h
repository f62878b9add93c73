#pragma once
// The colours around and under the layers: the surround colour behind the canvas (a preference shared by
// all projects), the canvas colour (saved with the project, always equal to the tool settings' primary
// colour), the background colour panel that picks it, and the checkerboard behind a layer being resized.
#include "editor/editor_state.h"
#include "platform/view/animator.h"
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/picture/image.h"
#include "platform/queue.h"
#include "platform/settings.h"
#include "platform/view/view.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::editor {

inline constexpr int kBackgroundColorPanelTag = 85;
inline constexpr const char* kCheckerboardPatternImageName = "transparent-checkerboard.png";
// The panel's colour map is shown this much shorter than its design, so the panel fits above the toolbar.
inline constexpr double kPanelColorMapShortening = 200;
inline constexpr double kPanelSlideInDuration = 0.24;
inline constexpr double kPanelCloseDuration = 0.7;
// How long after its close button the panel keeps "AnimateView" set.
inline constexpr double kPanelAnimateViewHold = 0.4;
// A downward swipe closes the panel only when it happens above this line below the text overlay's top.
inline constexpr double kPanelSwipeThreshold = 20;
// A drag on the panel's header counts as that swipe once it has gone this far down.
inline constexpr double kPanelHeaderSwipeDistance = 24;

struct SurroundColorChoice {
    const char* title;
    double greyLevel;
};
// The buttons of the surround colour chooser, in order; "Cancel" closes it.
inline constexpr SurroundColorChoice kSurroundColorChoices[] = {
    {"Light Gray", 2.0 / 3.0},
    {"Dark Gray", 1.0 / 3.0},
    {"Gray", 1.0 / 2.0},
    {"Black", 0.0},
};

// The images the screen shows after the canvas background is set up, by resource name.
struct ViewBackgroundLook {
    std::string bottomToolbarImageName;
    std::string checkerboardPatternImageName;
    std::string toolTitle;
    std::optional<std::string> toolButtonImageName;
};

// Looks a resource image up by name; nothing when there is none.
using ImageNamed = std::function<ImageRef(const std::string& name)>;

// What the background colour panel asks of the editor.
class BackgroundColorPanelDelegate {
  public:
    virtual ~BackgroundColorPanelDelegate() = default;
    virtual void setSelectedProjectColor(const Color& color) = 0;
    virtual void setTransparentBackground() = 0;
    virtual void closeToolSettings() = 0;
};

// The background colour panel ("ToolSettingsBarView"): a hue/brightness picker in a panel that slides up
// from the bottom of the screen. The picker itself belongs to the screen layer; this is the panel's logic.
class BackgroundColorPanel : public std::enable_shared_from_this<BackgroundColorPanel> {
  public:
    struct Services {
        MainQueue& queue;
        Animator& animator;
        SettingsStore& settings;
    };

    BackgroundColorPanel(Services services, const Rect& geometry, const Color& startingColor);

    // Tagged `kBackgroundColorPanelTag`.
    const std::shared_ptr<View>& view() const { return view_; }
    const Rect& geometry() const { return geometry_; }
    // The screen took a new size: the panel moves there at once (and slides in there if it has yet to).
    void setGeometry(const Rect& geometry);
    const Color& startingColor() const { return startingColor_; }
    // The colour handed to the picker, 0.1 s after the panel loaded.
    const std::optional<Color>& pickerColor() const { return pickerColor_; }
    BackgroundColorPanelDelegate* delegate = nullptr;

    // Clears "AnimateView" and hands the starting colour to the picker 0.1 s later.
    void viewDidLoad();
    // While "AnimateView" is clear: takes the geometry, starts below the bottom edge of the screen and
    // slides up over 0.24 s, then sets "AnimateView".
    void viewDidLayoutSubviews();
    // The picker's value changed.
    void colorPickerValueChanged(const Color& color);
    void transparentButtonPressed();
    void closeButtonPressed();

  private:
    Services s_;
    Rect geometry_;
    Color startingColor_;
    std::optional<Color> pickerColor_;
    std::shared_ptr<View> view_;
};

// The editor's canvas colours. Owned by the controller, which forwards the operations of these names.
class CanvasBackground final : public BackgroundColorPanelDelegate {
  public:
    explicit CanvasBackground(EditorState& state) : s_(state) {}

    // At load: toolbar image, checkerboard pattern (alpha 0), "ColorBrushBool" YES and flushed, the tool
    // set to "Brush". The returned names tell the screen which images to show; `imageNamed`, when given,
    // resolves the checkerboard pattern on the view itself.
    ViewBackgroundLook setupViewBackground(const ImageNamed& imageNamed = {});

    // At load: the surround colour from "projectBackgroundColor" (dark grey when the preference is
    // missing or damaged, as after the first launch).
    void loadProjectBackgroundColor();
    // The "View Color" chooser: each button sets the surround colour and stores it, on the main queue.
    void showSurroundColorChooser();

    // Opens the background colour panel on top of the screen.
    void toolSettingsAction();
    // Slides the panel (the view tagged 85) down over 0.7 s and removes it.
    void closeToolSettings() override;
    // A downward swipe on the panel, at this location in the screen view.
    void menuDownSwipe(Point locationInScreenView);
    // A drag on the panel's header from `start` to `end` (screen points): far enough down, it is the
    // downward swipe, located where it began.
    void panelHeaderDragged(Point start, Point end);
    void setSelectedProjectColor(const Color& color) override;
    // The default white and no user choice, so that the next save writes no canvas colour.
    void setTransparentBackground() override;

    // The checkerboard shows behind a layer only while the resize frame is shown.
    void updateCheckerboardForResizeFrame(bool resizeFrameShown);

    // The open panel, if any.
    const std::shared_ptr<BackgroundColorPanel>& panel() const { return panel_; }
    // Where the panel sits: across the bottom of the screen, as high as the text overlay and the title bar.
    Rect panelGeometry() const;
    // The screen took a new size: the open panel follows.
    void layOutPanel();

  private:
    EditorState& s_;
    std::shared_ptr<BackgroundColorPanel> panel_;
};

} // namespace plakio::editor
