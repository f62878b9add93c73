/*
 * Tests View geometry and tree handling: how frame, centre, bounds and transform derive from one
 * another, how points convert through nested transformed views, which view a hit test picks, and
 * how subviews are inserted, moved and removed. Views are built as shared_ptr so addSubview can
 * take them, and each carries a tag that the assertions use to tell views apart.
 */
#include "platform/view/view.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace plakio;

namespace {
std::shared_ptr<View> makeView(Rect frame, int tag) {
    auto v = std::make_shared<View>(frame);
    v->setTag(tag);
    return v;
}
// Compares within 1e-9 because conversions through rotations do not come out exact in doubles.
void expectNear(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}
} // namespace

// With frame (10, 20, 100, 50) the centre is (60, 45). Scaling by 2 gives 200 x 100 about that
// centre, so the origin is (60 - 100, 45 - 50) = (-40, -5). A quarter turn swaps the sides to 50 x
// 100, so the origin is (60 - 25, 45 - 50) = (35, -5).
TEST(ViewFrame, FollowsCentreBoundsAndTransform) {
    View v(Rect::make(10, 20, 100, 50));
    EXPECT_EQ(v.center(), (Point{60, 45}));
    EXPECT_EQ(v.bounds(), Rect::make(0, 0, 100, 50));
    v.setTransform(AffineTransform::makeScale(2, 2));
    EXPECT_EQ(v.frame(), Rect::make(-40, -5, 200, 100)); // scales about the centre
    v.setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    const Rect f = v.frame();
    EXPECT_NEAR(f.origin.x, 35, 1e-9);
    EXPECT_NEAR(f.origin.y, -5, 1e-9);
    EXPECT_NEAR(f.size.width, 50, 1e-9);
    EXPECT_NEAR(f.size.height, 100, 1e-9);
    // A translation in the transform moves the frame but not the centre.
    v.setTransform(AffineTransform::makeTranslation(5, 5));
    EXPECT_EQ(v.frame(), Rect::make(15, 25, 100, 50));
    EXPECT_EQ(v.center(), (Point{60, 45}));
}

// Each point goes up from leaf to root and back again, through both conversion directions, and
// must return where it started.
TEST(ViewConversion, RoundTripsThroughRotatedAndScaledParents) {
    auto root = makeView(Rect::make(0, 0, 400, 400), 1);
    auto mid = makeView(Rect::make(100, 100, 200, 100), 2);
    mid->setTransform(AffineTransform::makeRotation(0.4).scaled(1.5, 1.5));
    mid->setBounds(Rect::make(-10, 5, 200, 100)); // a shifted bounds origin scrolls the contents
    auto leaf = makeView(Rect::make(20, 30, 40, 10), 3);
    leaf->setTransform(AffineTransform::makeScale(0.5, 2).translated(3, -4));
    root->addSubview(mid);
    mid->addSubview(leaf);
    for (Point p : {Point{0, 0}, Point{40, 10}, Point{-7.5, 33}}) {
        const Point inRoot = leaf->convertPoint(p, root.get());
        expectNear(leaf->convertPointFrom(inRoot, root.get()), p);
        expectNear(root->convertPoint(inRoot, leaf.get()), p);
    }
    // The centre of a view's bounds lands on its centre in the parent, moved by the transform's translation.
    const AffineTransform t = leaf->transform();
    expectNear(leaf->convertPointToSuperview(leaf->bounds().center()), leaf->center().translated(t.tx, t.ty));
}

TEST(ViewHitTest, PicksTheFrontMostVisibleInteractiveView) {
    auto root = makeView(Rect::make(0, 0, 300, 300), 1);
    auto back = makeView(Rect::make(0, 0, 200, 200), 10);
    auto front = makeView(Rect::make(100, 100, 100, 100), 11);
    root->addSubview(back);
    root->addSubview(front);

    struct Case {
        const char* what;
        std::function<void()> change;
        Point point;
        int expectedTag; // 0: nothing
    };
    const Case cases[] = {
        {"overlap goes to the front", [] {}, {150, 150}, 11},
        {"only the back one", [] {}, {50, 50}, 10},
        {"outside both", [] {}, {250, 50}, 1},
        {"outside the root", [] {}, {350, 50}, 0},
        {"hidden front", [&] { front->setHidden(true); }, {150, 150}, 10},
        {"transparent front", [&] { front->setAlpha(0.0); }, {150, 150}, 10},
        {"non-interactive front", [&] { front->setUserInteractionEnabled(false); }, {150, 150}, 10},
        {"front moved to the back", [&] { root->sendSubviewToBack(front.get()); }, {150, 150}, 10},
    };
    for (const auto& c : cases) {
        // Each case's change() stays on the shared views, so the tree and every flag are reset
        // first; without this, the hidden front from one case would carry into the next.
        root->removeAllSubviews();
        front->setHidden(false), front->setAlpha(1), front->setUserInteractionEnabled(true);
        root->addSubview(back);
        root->addSubview(front);
        c.change();
        // A point inside root but outside both children hits root itself (tag 1). A point outside
        // root gives null, which is counted as tag 0.
        View* hit = root->hitTest(c.point);
        EXPECT_EQ(hit ? hit->tag() : 0, c.expectedTag) << c.what;
    }
}

// The 200 x 20 bar turned 45 degrees gets a frame of about 156 x 156, spanning roughly 122 to 278
// on each axis. (260, 260) lies about 85 along the bar, within its half-length of 100. (260, 140)
// lies about 85 across it, far past its half-width of 10.
TEST(ViewHitTest, UsesTheRotatedShapeNotTheFrame) {
    auto root = makeView(Rect::make(0, 0, 400, 400), 1);
    auto bar = makeView(Rect::make(100, 190, 200, 20), 7); // long thin bar, centre (200, 200)
    bar->setTransform(AffineTransform::makeRotation(std::numbers::pi / 4));
    root->addSubview(bar);
    EXPECT_EQ(root->hitTest({200, 200})->tag(), 7);
    EXPECT_EQ(root->hitTest({260, 260})->tag(), 7);  // along the diagonal
    EXPECT_EQ(root->hitTest({260, 140})->tag(), 1);  // inside the frame, outside the bar
    // Scaled down: the same point falls outside.
    bar->setTransform(AffineTransform::makeRotation(std::numbers::pi / 4).scaled(0.5, 0.5));
    // At half scale the half-length drops to 50, short of the 85 to this point.
    EXPECT_EQ(root->hitTest({260, 260})->tag(), 1);
}

TEST(ViewTree, InsertMoveAndRemoveKeepOrder) {
    auto root = std::make_shared<View>();
    std::vector<std::shared_ptr<View>> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(makeView({}, i));
        root->addSubview(kids.back());
    }
    auto order = [&] {
        std::string s;
        for (auto& v : root->subviews()) s += std::to_string(v->tag());
        return s;
    };
    // Inserting a view that is already present moves it instead of duplicating it: 0123 becomes
    // 3012.
    root->insertSubview(kids[3], 0);
    EXPECT_EQ(order(), "3012");
    root->bringSubviewToFront(kids[0].get());
    EXPECT_EQ(order(), "3120");
    EXPECT_EQ(kids[2]->indexInSuperview(), 2);
    kids[1]->removeFromSuperview();
    EXPECT_EQ(order(), "320");
    EXPECT_EQ(kids[1]->superview(), nullptr);
    // An index past the end, here 99, appends the view.
    root->insertSubview(kids[1], 99);
    EXPECT_EQ(order(), "3201");
    // Adding to another parent moves the view.
    auto other = std::make_shared<View>();
    other->addSubview(kids[3]);
    EXPECT_EQ(order(), "201");
    EXPECT_EQ(kids[3]->superview(), other.get());
    EXPECT_EQ(other->viewWithTag(3), kids[3].get());
    // Releasing the last owner of root clears the superview of each child it held.
    root.reset();
    EXPECT_EQ(kids[0]->superview(), nullptr);
}

TEST(TextStickerViewTest, HoldsItsLabel) {
    TextStickerView sticker(Rect::make(0, 0, 200, 80));
    ASSERT_EQ(sticker.subviews().size(), 1u);
    EXPECT_EQ(sticker.subviews()[0].get(), &sticker.label());
    EXPECT_EQ(sticker.label().frame(), Rect::make(0, 0, 200, 80));
    EXPECT_EQ(sticker.layerShadow().opacity, 0);
}
