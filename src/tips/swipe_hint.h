#pragma once
// The gallery's swipe hint: once, after the editor's tour was armed, a hand shows on the carousel how a
// project is swiped right to share it and left to delete it. It takes no taps and ends on its own.
//
// It runs on a layout of the carousel that finds "ShowKeyboardInfoOnce" set. Both of its flags are
// cleared at that first sight, before anything is scheduled, so layouts that follow quickly (a reload, a
// resize) cannot start a second, overlapping hint. Clearing "ShowKeyboardInfoOnce" is also what lets the
// gallery say "Brand saved" after later saves.
#include "platform/device.h"
#include "platform/geometry.h"
#include "platform/queue.h"
#include "platform/settings.h"
#include "platform/view/animator.h"
#include "tips/tip_metrics.h"
#include "tips/tip_scene.h"
#include "tips/tip_timers.h"

#include <functional>
#include <memory>
#include <string>

namespace plakio::tips {

inline constexpr const char* kShareText = "SHARE";
inline constexpr const char* kDeleteText = "DELETE";
inline constexpr double kSwipeHintOverlayOpacity = 0.6;

// The scene's elements, back to front.
inline constexpr const char* kHintOverlay = "overlay";
inline constexpr const char* kHintLabel = "label";
inline constexpr const char* kHintHand = "hand";

// Delays and durations, in seconds.
inline constexpr double kHintScrollDelay = 0.1;
inline constexpr double kHintScrollDuration = 0.6;
inline constexpr double kHintStartDelay = 0.4;
inline constexpr double kHintSlide = 0.9;
inline constexpr double kHintPress = 0.4;
inline constexpr double kHintCrossFade = 0.2;
inline constexpr double kHintSwipeAfterPress = 0.7;
inline constexpr double kHintPause = 2.0;
inline constexpr double kHintDeleteAfterPress = 1.0;
inline constexpr double kHintReturn = 0.4;
inline constexpr double kHintOverlayOut = 0.6;
inline constexpr double kHintOverlayRemoval = 1.0;
inline constexpr double kHintHandRemoval = 1.2;

// Where the carousel is on the gallery's window, in points.
struct HintLayout {
    Size window;
    Point carouselCentre;
};

struct HintServices {
    MainQueue& queue;
    Animator& animator;
    SettingsStore& settings;
    // Read when the hint starts: the class in force then decides its sizes.
    const DeviceInfo& device;
};

struct HintHooks {
    // Scrolls the carousel to its first item in `duration` seconds.
    std::function<void(double duration)> scrollCarouselToFirst;
    // Asked when the hint starts.
    std::function<HintLayout()> layout;
    // The hint's views are gone.
    std::function<void()> ended;
};

class SwipeHint {
  public:
    SwipeHint(HintServices services, HintHooks hooks);
    ~SwipeHint();
    SwipeHint(const SwipeHint&) = delete;
    SwipeHint& operator=(const SwipeHint&) = delete;

    // The carousel was laid out: the hint starts when it is due.
    void carouselDidLayout();
    // Ends it at once (the gallery goes away).
    void stop();

    // From the layout that started it until its views are removed.
    bool isRunning() const { return running_; }
    const TipScene& scene() const { return *scene_; }
    const SwipeHintMetrics& metrics() const { return metrics_; }
    bool idle() const { return timers_.idle(); }

  private:
    void start();
    void press(Task then);
    void release();
    void showDelete();
    void leave();

    HintServices s_;
    HintHooks hooks_;
    SwipeHintMetrics metrics_;
    HintLayout layout_;
    std::unique_ptr<TipScene> scene_;
    TipTimers timers_;
    bool running_ = false;
};

} // namespace plakio::tips
