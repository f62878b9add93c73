#pragma once
// What the screen shows while the logic animates. The logic's animator sets model values at once and
// only says "show these changes moving over d seconds" before it applies them; this keeps the values the
// views were showing at that moment and, once the changes are in, eases every view that changed from its
// old look to its new one. Painting borrows the in-between values and gives the model values back.
#include "platform/geometry.h"
#include "platform/view/view.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plakio::ui {

class Presentation {
  public:
    // The look of one view that an animation can move.
    struct Look {
        Rect bounds;
        Point center;
        AffineTransform transform;
        double alpha = 1;

        friend bool operator==(const Look&, const Look&) = default;
    };

    // Seconds on a monotonic clock.
    explicit Presentation(std::function<double()> clock) : clock_(std::move(clock)) {}

    // The animator is about to apply changes over `duration`: remember how the tree looks now. Nested or
    // repeated calls before `settle` keep the first picture and the longest duration.
    void willAnimate(const View& root, double duration);
    // The changes are in: every view whose look differs from the remembered one starts moving.
    void settle(const View& root);

    // Whether anything is still moving (the screen keeps repainting until it is not).
    bool isAnimating() const;
    // How the view is shown now: its model look, or an eased point between its old and new look.
    Look presented(const View& view) const;

    // Puts the shown values onto the moving views for as long as the returned object lives, then gives
    // the model values back (painting uses it; nothing else may run meanwhile).
    class Borrowed {
      public:
        Borrowed() = default;
        Borrowed(Borrowed&&) = default;
        Borrowed& operator=(Borrowed&&) = default;
        ~Borrowed();

      private:
        friend class Presentation;
        std::vector<std::pair<std::shared_ptr<View>, Look>> restore_;
    };
    [[nodiscard]] Borrowed borrow() const;

    // Everything jumps to its model value (teardown, tests).
    void clear();

    static Look modelLook(const View& view);
    static void applyLook(View& view, const Look& look);
    // Ease in and out, as the platform's default animation curve.
    static double ease(double t);

  private:
    struct Track {
        std::weak_ptr<const View> view;
        Look from;
        double start = 0;
        double duration = 0;
    };
    void forget(double now);

    std::function<double()> clock_;
    std::unordered_map<const View*, Track> tracks_;
    std::unordered_map<const View*, std::pair<std::weak_ptr<const View>, Look>> snapshot_;
    double pendingDuration_ = 0;
    bool pending_ = false;
};

} // namespace plakio::ui
