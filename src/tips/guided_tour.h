#pragma once
// The editor's first-use tour: a dark overlay slides over the screen and a hand shows, step by step, how
// a layer is picked with a tap, moved with one finger and resized with two, and finally points at the
// import button. Each step waits for a tap on the screen (a mouse click counts as one); the steps'
// animations and loops run on the main queue, so tests watch every step in virtual time.
//
// The editor arms the tour on its first start ("downloaded") and the first content applied starts it
// (`showAnimatedInfoGuide`). While it runs the editor's layer gestures are off. `skip` ends it at once
// (Escape) and is also how a closing editor stops it: every loop, timer and animation end it scheduled is
// taken back.
#include "platform/color.h"
#include "platform/device.h"
#include "platform/geometry.h"
#include "platform/queue.h"
#include "platform/view/animator.h"
#include "tips/tip_metrics.h"
#include "tips/tip_scene.h"
#include "tips/tip_timers.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plakio::tips {

inline constexpr const char* kTourTitle = "Editing Layers";
inline constexpr const char* kTapToContinue = "Tap to continue";
// The step is known by the text it shows.
inline constexpr std::array<const char*, 4> kTourStepTexts{
    "Tap on object to active that layer", "Move layer with fingers", "Resize layer using two fingers",
    "Tap here to import your own design or logo"};

inline constexpr const char* kHandMovePicture = "handIconMove";
inline constexpr const char* kImportPicture = "brandWallpaper_import";

// The tour's opacity of the tips' dimming colour.
inline constexpr double kTourOverlayOpacity = 0.96;
// In the last step the band of the bottom controls is dimmed only this much, so the import button shows.
inline constexpr double kTourLowerPaneOpacity = 0.5;

// The scene's elements, back to front.
inline constexpr const char* kTourOverlay = "overlay";
inline constexpr const char* kTourUpperPane = "upperPane";
inline constexpr const char* kTourLowerPane = "lowerPane";
inline constexpr const char* kTourSecondHand = "secondHand";
inline constexpr const char* kTourHand = "hand";
inline constexpr const char* kTourTitleLabel = "title";
inline constexpr const char* kTourStepLabel = "stepText";
inline constexpr const char* kTourContinueLabel = "continueLabel";

// Durations and delays, in seconds.
inline constexpr double kTourOverlaySlide = 1.2;
inline constexpr double kTourSlide = 0.9;
inline constexpr double kTourPress = 0.4;
inline constexpr double kTourCrossFade = 0.2;
// After the intro's text came in, taps are taken this much later.
inline constexpr double kTourFirstTapDelay = 2.0;
// The tap animation shows "handIcon", "handIconTouch", "handIcon" in this cycle, without end.
inline constexpr double kTourTapCycle = 3.0;
inline constexpr double kTourPulseHalf = 0.6;
inline constexpr double kTourPulseFadeOut = 0.4;
inline constexpr double kTourMovePhase = 0.9;
inline constexpr double kTourResizePhase = 3.0;
// Step 2: the moving hand's picture comes this long after the touching one; taps are taken again this
// long after the text is in.
inline constexpr double kTourMovePictureDelay = 0.4;
inline constexpr double kTourMoveStepTapDelay = 1.0;
// Steps 3 and 4: when "Tap to continue" is faded out.
inline constexpr double kTourResizeLabelDelay = 1.5;
inline constexpr double kTourImportLabelDelay = 3.5;

// Scales and turns of the hands.
inline constexpr double kTourHandLifted = 1.1;
inline constexpr double kTourHandPressed = 0.9;
inline constexpr double kTourResizeTurnDegrees = 30;
inline constexpr double kTourPointerScale = 0.7;
inline constexpr double kTourPointerTurn = -1.6534698176788385;
inline constexpr double kTourImportScale = 0.75;
// Where the hands start, in points: below the window's bottom, and left of the screen.
inline constexpr double kTourHandStartBelow = 300;
inline constexpr double kTourSecondHandLeft = 150;
// The text slides out and in from this many screen widths away.
inline constexpr double kTourTextTravel = 1.5;

// Where things are on the editor's screen, in its points.
struct TourLayout {
    Size screen;
    Rect toolbar;
    // Where the band of the bottom controls begins (the catalogue above the toolbar).
    double controlsTop = 0;
    // The import button's centre, when the screen shows one.
    std::optional<Point> importButton;
};

struct TourServices {
    MainQueue& queue;
    Animator& animator;
    const DeviceInfo& device;
};

struct TourHooks {
    // The editor's layer gestures are off while the tour runs (`disableGestures`).
    std::function<void(bool disabled)> setGesturesDisabled;
    // Asked when the tour starts.
    std::function<TourLayout()> layout;
    // The tour's views are gone (it ended, was skipped or stopped).
    std::function<void()> ended;
};

class GuidedTour {
  public:
    GuidedTour(TourServices services, TourHooks hooks);
    ~GuidedTour();
    GuidedTour(const GuidedTour&) = delete;
    GuidedTour& operator=(const GuidedTour&) = delete;

    // Starts the tour; nothing while it runs.
    void showAnimatedInfoGuide();
    // A touch (or a click) began on the editor's screen: acted on only while the hand is shown and taps
    // are not blocked.
    void handleInfoImageScreens();
    // Ends the tour at once: its views go, the gestures come back, nothing it scheduled runs any more.
    void skip();
    // The editor's screen took another size (a window resized mid-tour): the tour lays itself out on it
    // anew, and what it does next goes where the new layout says.
    void screenDidResize();

    bool isRunning() const { return running_; }
    // Whether a touch now would be taken (the hand is shown and taps are not blocked).
    bool takesTouches() const;
    // 1 to 4 by the text shown; 0 before the first text and when not running.
    int step() const;
    bool blockInfoTouch() const { return blockInfoTouch_; }
    bool stopInfoAnimation() const { return stopInfoAnimation_; }
    bool isContinueLabelPulsing() const { return pulsing_; }
    // The tap animation of the hand (`kTourHand`) or the second hand runs.
    bool isTapAnimating(const std::string& key) const { return cycles_.count(key) != 0; }
    const TourMetrics& metrics() const { return metrics_; }
    const TourLayout& layout() const { return layout_; }
    // The views as they stand (empty when not running).
    const TipScene& scene() const { return *scene_; }
    // Nothing of the tour is scheduled.
    bool idle() const { return timers_.idle(); }

  private:
    void showSwipeHandAnimation();
    void introHandArrived();
    void animateContinueLabel();
    void pulse(unsigned generation);
    void startTapAnimation(const std::string& key);
    void stopTapAnimation(const std::string& key);
    void setStepText(int step);
    // Slides the step text out to the left, then in from the right with the text of `step`; `in` runs once
    // it is in.
    void replaceStepText(int step, Task in);
    void toMoveStep();
    void moveCycle();
    void toResizeStep();
    void resizeCycle();
    void toImportStep();
    // Where the resize step's two hands rest, from the layout in force.
    void placeResizeHands();
    // Where the last step's pointing hand stands: right of the import button.
    Point importPointer() const;
    void finishTour();
    void removeInfoView();
    void setGesturesDisabled(bool disabled);

    Point handCentre() const;
    Point stepTextCentre() const;
    AffineTransform handTransform(double scale, double degrees = 0) const;

    TourServices s_;
    TourHooks hooks_;
    TourMetrics metrics_;
    TourLayout layout_;
    std::unique_ptr<TipScene> scene_;
    TipTimers timers_;
    std::map<std::string, TimerId> cycles_;
    bool running_ = false;
    bool blockInfoTouch_ = false;
    bool stopInfoAnimation_ = false;
    bool pulsing_ = false;
    unsigned pulseGeneration_ = 0;
    // Where the hands rest in the resize step.
    Point handRest_;
    Point secondHandRest_;
};

} // namespace plakio::tips
