// What the editor screen shows while the logic animates: the old look eases into the new one over the
// animation's duration, painting borrows the shown values and gives the model values back, and a new
// animation of a moving view starts where the view is shown, not where the model already is.
#include "editor/presentation.h"

#include <gtest/gtest.h>

#include <memory>

namespace plakio::ui {
namespace {

struct Scene {
    double now = 0;
    Presentation presentation{[this] { return now; }};
    std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 300, 600));
    std::shared_ptr<View> button = std::make_shared<View>(Rect::make(0, 0, 40, 40));
    std::shared_ptr<View> still = std::make_shared<View>(Rect::make(100, 100, 50, 50));

    Scene() {
        root->addSubview(button);
        root->addSubview(still);
        button->setCenter({50, -20});
    }

    // What the animator does: tell, then apply the changes.
    template <typename F> void animate(double duration, F changes) {
        presentation.willAnimate(*root, duration);
        changes();
        presentation.settle(*root);
    }
};

TEST(Presentation, EasesFromTheOldLookToTheModelOverTheDuration) {
    Scene scene;
    scene.animate(0.2, [&] {
        scene.button->setCenter({50, 30});
        scene.button->setAlpha(0.5);
    });
    EXPECT_EQ(scene.button->center(), (Point{50, 30})) << "the model changes at once";
    EXPECT_TRUE(scene.presentation.isAnimating());

    const struct {
        double at;
        double y;
        double alpha;
    } cases[] = {{0.0, -20, 1.0}, {0.1, 5, 0.75}, {0.2, 30, 0.5}, {0.5, 30, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        scene.now = c.at;
        const auto shown = scene.presentation.presented(*scene.button);
        EXPECT_NEAR(shown.center.y, c.y, 1e-9);
        EXPECT_NEAR(shown.alpha, c.alpha, 1e-9);
    }
    EXPECT_FALSE(scene.presentation.isAnimating());
    // A view the changes did not touch never moves.
    EXPECT_EQ(scene.presentation.presented(*scene.still), Presentation::modelLook(*scene.still));
}

TEST(Presentation, PaintingBorrowsTheShownValuesAndGivesTheModelBack) {
    Scene scene;
    scene.animate(1.0, [&] { scene.button->setTransform(AffineTransform::makeScale(1.6, 1.6)); });
    scene.now = 0.5;
    {
        const auto borrowed = scene.presentation.borrow();
        EXPECT_NEAR(scene.button->transform().xScale(), 1.3, 1e-9);
    }
    EXPECT_EQ(scene.button->transform(), AffineTransform::makeScale(1.6, 1.6));
}

TEST(Presentation, ANewAnimationStartsWhereTheViewIsShown) {
    Scene scene;
    scene.animate(1.0, [&] { scene.button->setCenter({50, 80}); });
    scene.now = 0.5;
    const double halfway = scene.presentation.presented(*scene.button).center.y;
    ASSERT_NEAR(halfway, 30, 1e-9);
    // Sent back before it arrived: it turns around from where it is, without a jump.
    scene.animate(1.0, [&] { scene.button->setCenter({50, -20}); });
    EXPECT_NEAR(scene.presentation.presented(*scene.button).center.y, halfway, 1e-9);
    scene.now = 1.5;
    EXPECT_NEAR(scene.presentation.presented(*scene.button).center.y, -20, 1e-9);
}

TEST(Presentation, ChangesOutsideAnAnimationAndGoneViewsJump) {
    Scene scene;
    scene.still->setCenter({10, 10});
    scene.presentation.settle(*scene.root);
    EXPECT_FALSE(scene.presentation.isAnimating());

    scene.animate(1.0, [&] { scene.button->setCenter({50, 200}); });
    scene.button->removeFromSuperview();
    std::weak_ptr<View> gone = scene.button;
    scene.button.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(scene.presentation.isAnimating());
    const auto borrowed = scene.presentation.borrow();
}

} // namespace
} // namespace plakio::ui
