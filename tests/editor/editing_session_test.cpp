// A whole editing session driven by fingers: a new project gets a wallpaper and two brand designs, taps
// pick layers, one finger drags, two fingers pinch and turn, undo and redo step through it, and Save
// writes the folder. The folder, read back on its own and reopened in a second editor, holds the same
// layers in the same order with the same geometry.
#include "editor_harness.h"

#include "storage/drawing_folder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;

struct LayerGeometry {
    std::string id;
    std::string name;
    Point center;
    Rect bounds;
    AffineTransform transform;
    bool hasImage = false;
};

std::vector<LayerGeometry> geometryOf(const std::vector<storage::LayerRef>& layers) {
    std::vector<LayerGeometry> out;
    for (const auto& layer : layers) {
        LayerGeometry g{layer->layerID, layer->layerName, {}, {}, {}, false};
        if (auto view = layer->imageView.lock()) {
            g.center = view->center();
            g.bounds = view->bounds();
            g.transform = view->transform();
            g.hasImage = view->image() != nullptr;
        }
        out.push_back(g);
    }
    return out;
}

void expectSameGeometry(const std::vector<LayerGeometry>& actual,
                        const std::vector<LayerGeometry>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    constexpr double eps = 1e-6;
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("layer " + std::to_string(i) + " " + expected[i].name);
        const auto& a = actual[i];
        const auto& e = expected[i];
        EXPECT_EQ(a.id, e.id);
        EXPECT_EQ(a.name, e.name);
        EXPECT_EQ(a.hasImage, e.hasImage);
        EXPECT_NEAR(a.center.x, e.center.x, eps);
        EXPECT_NEAR(a.center.y, e.center.y, eps);
        EXPECT_NEAR(a.bounds.size.width, e.bounds.size.width, eps);
        EXPECT_NEAR(a.bounds.size.height, e.bounds.size.height, eps);
        EXPECT_NEAR(a.transform.a, e.transform.a, eps);
        EXPECT_NEAR(a.transform.b, e.transform.b, eps);
        EXPECT_NEAR(a.transform.c, e.transform.c, eps);
        EXPECT_NEAR(a.transform.d, e.transform.d, eps);
        EXPECT_NEAR(a.transform.tx, e.transform.tx, eps);
        EXPECT_NEAR(a.transform.ty, e.transform.ty, eps);
    }
}

TEST(EditingSession, GeometryMadeWithFingersSurvivesSaveAndReopen) {
    EditorWorld world;
    RecordingDelegate gallery{world.clock, 1080, 1080};
    auto editor = world.open(gallery);
    EditorState& s = editor->state();
    // The drags' arithmetic is checked here; where a drag snaps is the snapping's own test.
    editor->transforms().setSnapping(false);

    // Content arrives the way the catalogue puts it in.
    ImageView& wallpaper = harness::placeContent(*editor, kTabWallpaper, Rect::make(0, 0, 540, 540));
    ImageView& logo = harness::placeContent(*editor, kTabBrand, Rect::make(100, 100, 200, 120));
    ImageView& badge = harness::placeContent(*editor, kTabBrand, Rect::make(320, 40, 150, 150));
    ASSERT_EQ(harness::layerNames(*editor),
              (std::vector<std::string>{"Brand", "Brand", "Extra", "Wallpaper"}));
    editor->resizeOkButtonPressed();
    world.clock.advance(2);

    // Tap the logo and drag it with one finger.
    harness::tapAt(*editor, world.clock, logo.center());
    ASSERT_EQ(editor->activeImageView(), &logo);
    const Point logoStart = logo.center();
    harness::dragFinger(*editor, world.clock, harness::windowPointOf(*editor, logoStart),
                        {{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}});
    EXPECT_EQ(logo.center(), logoStart.translated(30, 20));

    // Tap the badge; spread two fingers over it to one and a half times, then turn them.
    world.clock.advance(1);
    harness::tapAt(*editor, world.clock, badge.center().translated(40, 40));
    ASSERT_EQ(editor->activeImageView(), &badge);
    const Point mid = harness::windowPointOf(*editor, badge.center());
    harness::twoFingers(*editor, world.clock, [mid](double t) {
        const double half = 30 + 15 * t;
        return std::pair{mid.translated(-half, 0), mid.translated(half, 0)};
    });
    EXPECT_NEAR(badge.transform().xScale(), 1.5, 1e-9);
    world.clock.advance(1);
    harness::twoFingers(*editor, world.clock, [mid](double t) {
        const double angle = 0.4 * t;
        const Point d{50 * std::cos(angle), 50 * std::sin(angle)};
        return std::pair{Point{mid.x - d.x, mid.y - d.y}, Point{mid.x + d.x, mid.y + d.y}};
    });
    EXPECT_NEAR(badge.transform().rotationAngle(), 0.4, 1e-9);

    // Undo the turn and the spread, redo the spread.
    editor->undo();
    EXPECT_NEAR(badge.transform().rotationAngle(), 0, 1e-9);
    editor->undo();
    EXPECT_EQ(badge.transform(), AffineTransform::identity());
    editor->redo();
    EXPECT_NEAR(badge.transform().xScale(), 1.5, 1e-9);
    EXPECT_EQ(logo.center(), logoStart.translated(30, 20));

    // Pick the badge again and send it one step back, behind the logo.
    world.clock.advance(1);
    harness::tapAt(*editor, world.clock, badge.center().translated(40, 40));
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::LayerBack));
    ASSERT_EQ(editor->activeImageView(), &badge);
    EXPECT_EQ(s.activeLayerIndex, 1u);
    const auto expected = geometryOf(editor->layers());
    EXPECT_TRUE(expected[0].hasImage && expected[1].hasImage && expected[3].hasImage);
    EXPECT_EQ(&wallpaper, editor->layers()[3]->imageView.lock().get());

    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
    world.clock.advance(3);
    EXPECT_EQ(gallery.names(), (std::vector<std::string>{"save"}));
    ASSERT_TRUE(editor->drawingID());
    const std::string id = *editor->drawingID();
    const auto folder = world.drawings() / id;

    // The folder on its own.
    storage::DrawingFolder reader({world.codec, world.renderer, world.clock, world.device.scale});
    auto canvas = storage::DrawingCanvas::withSize({540, 540});
    ASSERT_TRUE(reader.loadDrawingLayers(folder, canvas));
    expectSameGeometry(geometryOf(canvas.layers), expected);
    auto flat = readFile(folder / "flat.png");
    ASSERT_TRUE(flat);
    EXPECT_EQ(world.codec.pixelSize(*flat), (Size{1080, 1080}));

    // A second editor, opened by the gallery with the flat copy's size.
    RecordingDelegate reopened{world.clock, 1080, 1080};
    auto second = world.open(reopened, id);
    EXPECT_FALSE(second->state().loadFailed);
    EXPECT_FALSE(second->state().isNewDrawing);
    expectSameGeometry(geometryOf(second->layers()), expected);
    EXPECT_EQ(second->state().activeLayerIndex, 0u);
    // Its tap targets are in place two seconds after the load.
    world.clock.advance(2);
    harness::tapAt(*second, world.clock, expected[2].center.translated(-200, 200)); // the empty first layer
    EXPECT_EQ(second->state().activeLayerIndex, 2u);
    EXPECT_TRUE(world.alerts.shown.empty());
}

TEST(EditingSession, AnUndoneAdditionIsNeverSaved) {
    // Whether the save comes before the next gesture (the addition still parked) or after it (the
    // addition taken out), the folder holds only what the canvas shows.
    for (const bool gestureFirst : {false, true}) {
        SCOPED_TRACE(gestureFirst ? "after the next gesture" : "still parked");
        EditorWorld world;
        RecordingDelegate gallery{world.clock, 1080, 1080};
        auto editor = world.open(gallery);
        ImageView& kept = harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
        const Point keptCenter = kept.center();
        harness::placeContent(*editor, kTabBrand, Rect::make(200, 200, 100, 100));
        editor->undo();
        harness::tapAt(*editor, world.clock, keptCenter);
        if (gestureFirst) {
            harness::dragFinger(*editor, world.clock, harness::windowPointOf(*editor, keptCenter),
                                {{8, 0}, {8, 0}});
            ASSERT_EQ(world.logCount("Find And Delete Old Layers 0"), 1u);
        }
        ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
        world.clock.advance(3);

        storage::DrawingFolder reader({world.codec, world.renderer, world.clock, world.device.scale});
        auto canvas = storage::DrawingCanvas::withSize({540, 540});
        ASSERT_TRUE(reader.loadDrawingLayers(world.drawings() / *editor->drawingID(), canvas));
        ASSERT_EQ(canvas.layers.size(), 2u) << "the kept picture and the project's first layer";
        EXPECT_EQ(canvas.layers[0]->imageView.lock()->center(),
                  keptCenter.translated(gestureFirst ? 16 : 0, 0));
        EXPECT_NE(canvas.layers[0]->imageView.lock()->image(), nullptr);
    }
}

} // namespace
} // namespace plakio::editor
