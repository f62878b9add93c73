/*
 * Checks how DrawingFolder saves a canvas into a project folder and loads it back. It covers the
 * files written, the geometry, images, labels, canvas colour and title that survive the trip, and
 * how failed saves and damaged loads behave. Each test builds a Fixture and makes a new
 * DrawingFolder per call from its fake codec, renderer, manual clock and scale; a ProjectStore
 * puts the folders under a temporary directory. Canvases are built with addLayer and addLabel,
 * which keep layers front-most first and views back-to-front in layersView. Interrupted-save
 * repair is checked on folders laid out by hand, and file inodes show which picture files a later
 * save reused.
 */
#include "storage/drawing_folder.h"

#include "platform/archive/keyed_archive.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/project_store.h"
#include "storage/save_transaction.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <functional>
#include <map>
#include <set>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

struct Fixture {
    TempDir dir;
    plakio::testing::ManualClock clock;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    ProjectStore store{dir.path};
    // The scale is read each time format() runs, so a test can change it between a save and a
    // load.
    double scale = 2;

    DrawingFolder format() { return DrawingFolder({codec, renderer, clock, scale}); }
    // Dereferences the store's folder for the id without a check. Repeated calls with the same id
    // give the same project folder.
    fs::path folder(const std::string& id = "P1") { return *store.photoDirectory(id); }
    // At the default 540 points and scale 2, the canvas is 1080 pixels wide.
    static DrawingCanvas canvas(double points = 540) { return DrawingCanvas::withSize({points, points}); }
};

LayerRef addLayer(DrawingCanvas& canvas, const std::string& id, const std::string& kind, Rect frame,
                  std::optional<std::uint32_t> pixel = std::nullopt) {
    // Only when pixel is given does the view get a filled 4x3 image, so a layer can be saved with
    // no picture file. Each new view is added on top of layersView.
    auto layer = std::make_shared<KVDrawingLayer>();
    layer->layerID = id;
    layer->layerName = kind;
    auto view = std::make_shared<ImageView>(frame);
    if (pixel) view->setImage(std::make_shared<Image>(Image::filled(4, 3, *pixel)));
    canvas.layersView->addSubview(view);
    layer->imageView = view;
    // Inserting at index 0 keeps layers front-most first, the reverse of the subview order in
    // layersView.
    canvas.layers.insert(canvas.layers.begin(), layer); // new layers go in front
    return layer;
}

// A label of a text layer, at the layer's centre and linked to it.
std::shared_ptr<TextStickerView> addLabel(DrawingCanvas& canvas, const LayerRef& layer, const std::string& text) {
    // The 200x60 sticker is centred on the layer's view and linked from the layer. It is added to
    // layersView above that view and appended to canvas.labels.
    auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 200, 60));
    sticker->setCenter(layer->imageView.lock()->center());
    layer->label = sticker;
    sticker->label().text = text;
    canvas.layersView->addSubview(sticker);
    canvas.labels.push_back(sticker);
    return sticker;
}

// Lists the names of the directory's direct entries only.
std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

} // namespace

TEST(DrawingFolderTest, EmptyProjectSavesAnEmptyListAndLoadsBackEmpty) {
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    // An empty canvas still writes the layer list, the scale and a flat copy. No title.txt appears
    // while the canvas has no title.
    EXPECT_EQ(filesIn(f.folder()), (std::set<std::string>{"layers.txt", "scale.txt", "flat.png"}));
    DrawingCanvas loaded = Fixture::canvas();
    ASSERT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded));
    EXPECT_TRUE(loaded.layers.empty());
    EXPECT_TRUE(loaded.layersView->subviews().empty());
}

TEST(DrawingFolderTest, RoundTripsLayersGeometryImagesAndLabels) {
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    auto wallpaper = addLayer(canvas, "AAAA", kLayerWallpaper, Rect::make(0, 0, 540, 540), 0xFF336699u);
    auto brand = addLayer(canvas, "BBBB", kLayerBrand, Rect::make(100, 50, 200, 100), 0x80FF0000u);
    brand->transparency = 40;
    brand->visible = false;
    brand->imageView.lock()->setTransform(AffineTransform::makeRotation(0.5).scaled(1.35, 1.35));
    auto text = addLayer(canvas, "CCCC", kLayerText, Rect::make(170, 340, 200, 60));
    addLabel(canvas, text, "Hello");
    canvas.drawingTitle = "Summer sale";
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    // Each layer writes a state file named by its identifier, plus a .png only when it has an
    // image. CCCC has none, so it gets no .png, while its label goes to CCCCLabel.
    EXPECT_EQ(filesIn(f.folder()),
              (std::set<std::string>{"layers.txt", "scale.txt", "flat.png", "title.txt", "AAAA", "AAAA.png", "BBBB",
                                     "BBBB.png", "CCCC", "CCCCLabel"}));

    DrawingCanvas loaded = Fixture::canvas();
    ASSERT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded));
    DrawingFolder::loadDrawingTitle(f.folder(), loaded);
    ASSERT_EQ(loaded.layers.size(), 3u);
    EXPECT_EQ(loaded.drawingTitle, "Summer sale");
    // Layers are compared by index because the load keeps the saved front-most-first order.
    for (size_t i = 0; i < 3; ++i) {
        const auto& a = *canvas.layers[i];
        const auto& b = *loaded.layers[i];
        EXPECT_EQ(b.layerID, a.layerID);
        EXPECT_EQ(b.layerName, a.layerName);
        EXPECT_EQ(b.visible, a.visible);
        EXPECT_EQ(b.transparency, a.transparency);
        auto va = a.imageView.lock(), vb = b.imageView.lock();
        ASSERT_TRUE(vb);
        EXPECT_EQ(vb->center(), va->center());
        EXPECT_EQ(vb->bounds(), va->bounds());
        EXPECT_EQ(vb->transform(), va->transform());
        EXPECT_EQ(static_cast<bool>(vb->image()), static_cast<bool>(va->image()));
        if (va->image()) {
            EXPECT_EQ(vb->image()->pixels, va->image()->pixels);
        }
    }
    // Transparency 40 gives alpha 0.6; a hidden layer keeps its image and state.
    auto brandView = loaded.layers[1]->imageView.lock();
    // The alpha follows as 1 - 40 / 100 = 0.6.
    EXPECT_DOUBLE_EQ(brandView->alpha(), 0.6);
    EXPECT_TRUE(brandView->isHidden());
    // Back-most first: the container holds wallpaper, brand, text view, then the text's label above it.
    const auto& subviews = loaded.layersView->subviews();
    ASSERT_EQ(subviews.size(), 4u);
    // layers[2] is the wallpaper, added first, so it is the back-most subview. layers[0], the text
    // layer added last, sits at index 2, just under its label.
    EXPECT_EQ(subviews[0], loaded.layers[2]->imageView.lock());
    EXPECT_EQ(subviews[2], loaded.layers[0]->imageView.lock());
    ASSERT_EQ(loaded.labels.size(), 1u);
    EXPECT_EQ(subviews[3], loaded.labels[0]);
    EXPECT_EQ(loaded.labels[0]->label().text, "Hello");
}

TEST(DrawingFolderTest, ALabelIsSavedWithItsOwnLayerWhereverItWasMoved) {
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    auto text = addLayer(canvas, "T1", kLayerText, Rect::make(100, 100, 200, 60));
    auto moved = addLayer(canvas, "T2", kLayerText, Rect::make(100, 300, 200, 60));
    addLabel(canvas, text, "first");
    // The label is moved far from its layer's centre. It must still be saved with T2 through the
    // layer's link, not found by position.
    addLabel(canvas, moved, "moved away")->setCenter({400, 20});
    // A label no layer owns is no part of the project.
    auto stray = std::make_shared<TextStickerView>(Rect::make(0, 0, 200, 60));
    stray->setCenter(text->imageView.lock()->center());
    stray->label().text = "stray";
    // The stray sits only in canvas.labels: no layer links to it and it is not in layersView.
    canvas.labels.push_back(stray);
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));

    DrawingCanvas loaded = Fixture::canvas();
    ASSERT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded));
    // Only the two linked labels come back; the stray is dropped.
    ASSERT_EQ(loaded.labels.size(), 2u);
    for (const auto& layer : loaded.layers) {
        auto label = layer->label.lock();
        ASSERT_NE(label, nullptr) << layer->layerID;
        EXPECT_EQ(label->label().text, layer->layerID == "T1" ? "first" : "moved away");
    }
    // layers[0] is T2, the last added and so front-most. Its label keeps the moved centre.
    EXPECT_EQ(loaded.layers[0]->label.lock()->center(), (Point{400, 20}));
}

TEST(DrawingFolderTest, ALabelIsSavedOnceEvenWhenTwoLayersShareItsCentre) {
    // A text label at the canvas centre shares its centre with a full-canvas wallpaper; two text layers
    // added at the same place share theirs. Each label must come back exactly once.
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    addLayer(canvas, "WALL", kLayerWallpaper, Rect::make(0, 0, 540, 540), 0xFF000000u);
    auto first = addLayer(canvas, "TEXT1", kLayerText, Rect::make(170, 240, 200, 60));
    auto second = addLayer(canvas, "TEXT2", kLayerText, Rect::make(170, 240, 200, 60));
    const Point centre = first->imageView.lock()->center();
    // Both text frames give 170 + 200/2 = 270 and 240 + 60/2 = 270, the same centre as the
    // 540-point wallpaper.
    ASSERT_EQ(centre, (Point{270, 270}));
    addLabel(canvas, first, "older");
    addLabel(canvas, second, "newer");
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    // Label files are named by the owning layer's identifier plus "Label". The wallpaper that
    // shares the centre gets no label file.
    EXPECT_TRUE(fs::exists(f.folder() / "TEXT2Label"));
    EXPECT_TRUE(fs::exists(f.folder() / "TEXT1Label"));
    EXPECT_FALSE(fs::exists(f.folder() / "WALLLabel"));

    DrawingCanvas loaded = Fixture::canvas();
    ASSERT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded));
    std::multiset<std::string> texts;
    for (const auto& label : loaded.labels)
        texts.insert(label->label().text);
    EXPECT_EQ(texts, (std::multiset<std::string>{"older", "newer"}));
}

TEST(DrawingFolderTest, CanvasColorComesFromTheBackMostImageState) {
    struct Case {
        const char* what;
        Color color;
        bool userChanged;
        bool expectWritten;
    };
    // A colour is expected in the file unless it is the shared default white and the user never
    // changed it. A picked rgb(1,1,1) white still counts as a choice.
    const Case cases[] = {
        {"default white", Color::defaultWhite(), false, false},
        {"picked white", Color::rgb(1, 1, 1), false, true},
        {"blue", Color::rgb(0, 0, 1), false, true},
        {"default white after the user opened the panel", Color::defaultWhite(), true, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        DrawingCanvas canvas = Fixture::canvas();
        canvas.setCanvasColor(c.color);
        canvas.userDidChangeBackgroundColor = c.userChanged;
        // The single layer has no image and is also the back-most one.
        addLayer(canvas, "L", kLayerExtra, Rect::make(0, 0, 10, 10));
        ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
        DrawingCanvas loaded = Fixture::canvas();
        // The loaded canvas starts grey, so a colour the load failed to set would show as grey.
        loaded.setCanvasColor(Color::rgb(0.5, 0.5, 0.5));
        ASSERT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded));
        // Every successful load here sets setUpBackgroundColor, whether or not a colour was
        // written.
        EXPECT_TRUE(loaded.setUpBackgroundColor) << c.what;
        EXPECT_EQ(loaded.userDidChangeBackgroundColor, c.expectWritten) << c.what;
        // When no colour was written, the load leaves the shared default white and the changed
        // flag false.
        EXPECT_EQ(loaded.canvasColor().isSharedDefaultWhite(), !c.expectWritten) << c.what;
        EXPECT_EQ(stringFromColor(loaded.canvasColor()), stringFromColor(c.color)) << c.what;
        EXPECT_EQ(loaded.canvasView->backgroundColor(), loaded.canvasColor()) << c.what;
    }
}

TEST(DrawingFolderTest, SavingAgainLeavesNoBackupAndDropsDeletedLayers) {
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    addLayer(canvas, "GONE", kLayerBrand, Rect::make(0, 0, 10, 10), 0xFF000000u);
    addLayer(canvas, "STAYS", kLayerBrand, Rect::make(0, 0, 10, 10), 0xFF000000u);
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    // pop_back removes GONE, the back-most layer, because layers run front-most first.
    canvas.layers.pop_back(); // GONE was at the back
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    // GONE's files are gone after the second save, so a save replaces the folder's contents rather
    // than adding to them.
    EXPECT_EQ(filesIn(f.folder()), (std::set<std::string>{"layers.txt", "scale.txt", "flat.png", "STAYS", "STAYS.png"}));
    EXPECT_EQ(filesIn(f.store.drawingsDirectory()), std::set<std::string>{"P1"});
    EXPECT_EQ(f.store.populateDrawings().size(), 1u);
    // Neither a backup beside P1 nor a staging folder under the temporary root survives the save.
    EXPECT_EQ(filesIn(f.dir.path), std::set<std::string>{"drawings"}) << "no staging area is left behind";
}

TEST(DrawingFolderTest, FlatCopyHasTheProjectsPixelSizeAtEveryScale) {
    for (double scale : {1.0, 2.0, 3.0}) {
        Fixture f;
        f.scale = scale;
        // The points times the scale give 1080 pixels each time: 1080 points at scale 1, 540 at 2
        // and 360 at 3.
        DrawingCanvas canvas = DrawingCanvas::withSize({1080 / scale, 1080 / scale});
        canvas.setCanvasColor(Color::rgb(1, 0, 0));
        ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
        auto flat = f.codec.decode(*readFile(f.folder() / "flat.png"));
        ASSERT_TRUE(flat);
        EXPECT_EQ(flat->width, 1080) << scale;
        EXPECT_EQ(flat->height, 1080) << scale;
        // With no layers, the top-left pixel shows the red canvas colour.
        EXPECT_EQ(flat->pixel(0, 0), 0xFFFF0000u) << "the canvas colour is the background";
    }
}

TEST(DrawingFolderTest, AFailedSaveReportsFailureAndKeepsTheOldProject) {
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    addLayer(canvas, "OLD", kLayerBrand, Rect::make(0, 0, 10, 10), 0xFF000000u);
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    const auto before = filesIn(f.folder());
    addLayer(canvas, "NEW", kLayerBrand, Rect::make(0, 0, 10, 10), 0xFF000000u);
    // The fake codec now refuses to encode, so the new layer's picture cannot be written.
    f.codec.failEncoding = true;
    const StorageStatus status = f.format().saveDrawingToDirectory(f.folder(), canvas, true);
    EXPECT_FALSE(status);
    // The message names NEW, and the folder keeps exactly the files of the first save.
    EXPECT_NE(status.message.find("NEW"), std::string::npos) << status.message;
    EXPECT_EQ(filesIn(f.folder()), before);
    EXPECT_EQ(filesIn(f.store.drawingsDirectory()), std::set<std::string>{"P1"});
    // The staging folder for P1 under the temporary root is removed after the failure.
    EXPECT_FALSE(fs::exists(f.dir.path / kStagingFolderName / "P1")) << "nothing staged is left behind";
}

TEST(DrawingFolderTest, AFailedSaveNamesTheCauseTheSystemGave) {
    // A file size limit makes the system refuse the large picture's file, as a full disk would refuse it.
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    addLayer(canvas, "SMALL", kLayerBrand, Rect::make(0, 0, 10, 10), 0xFF000000u);
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    const auto before = filesIn(f.folder());
    auto big = addLayer(canvas, "BIG", kLayerBrand, Rect::make(0, 0, 10, 10));
    // BIG gets a 200x200 image, much larger than SMALL's 4x3 one, so that its file is the one
    // refused under the limit set below.
    big->imageView.lock()->setImage(std::make_shared<Image>(Image::filled(200, 200, 0xFF102030u)));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes an oversize write fail with EFBIG instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // The limit is 64 KiB. Both the limit and the signal handler are restored right after the
    // save, before any assertion.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const StorageStatus status = f.format().saveDrawingToDirectory(f.folder(), canvas, true);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(status);
    // The message names the layer's image and the system's own reason for EFBIG, and ends with a
    // period.
    EXPECT_EQ(status.message, "Could not write the image of layer \"BIG\": " + systemReason(EFBIG) + ".");
    EXPECT_EQ(filesIn(f.folder()), before);
}

TEST(DrawingFolderTest, UndecodableFilesFailTheLoadNamingTheFileAndTouchNothing) {
    struct Case {
        const char* file;
        std::string content;
        const char* expectedInMessage;
    };
    // These bytes are expected to fail unarchiving.
    const Bytes notAnArchive{'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2, 3};
    // A valid archive whose root is a string, not a list of layers, so layers.txt unarchives but
    // has the wrong shape.
    const Bytes aString = archive::archivedDataWithRootObject(archive::Value("a string"));
    const Case cases[] = {
        {"layers.txt", "bplist00", "\"layers.txt\""},
        {"layers.txt", std::string(aString.begin(), aString.end()), "\"layers.txt\""},
        {"L1", "garbage", "\"L1\""},
        {"L1Label", std::string(notAnArchive.begin(), notAnArchive.end()), "\"L1Label\""},
        {"L1.png", "not a png", "\"L1.png\""},
    };
    for (const auto& c : cases) {
        Fixture f;
        DrawingCanvas canvas = Fixture::canvas();
        auto layer = addLayer(canvas, "L1", kLayerText, Rect::make(0, 0, 10, 10), 0xFF000000u);
        addLabel(canvas, layer, "x");
        ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
        // One file of a sound save is overwritten with the case's content before loading.
        std::ofstream(f.folder() / c.file, std::ios::binary | std::ios::trunc) << c.content;

        DrawingCanvas loaded = Fixture::canvas();
        // A view already in the container must be its only subview after the failed load. This
        // shows that nothing is added to the canvas when a load fails.
        auto untouched = std::make_shared<View>();
        loaded.layersView->addSubview(untouched);
        const StorageStatus status = f.format().loadDrawingLayers(f.folder(), loaded);
        EXPECT_FALSE(status) << c.file;
        EXPECT_NE(status.message.find(c.expectedInMessage), std::string::npos) << status.message;
        EXPECT_TRUE(loaded.layers.empty()) << c.file;
        ASSERT_EQ(loaded.layersView->subviews().size(), 1u) << c.file;
        // The background colour is not set up when the load fails.
        EXPECT_FALSE(loaded.setUpBackgroundColor);
    }
}

TEST(DrawingFolderTest, MissingPartsLoadAsDefaults) {
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    auto layer = addLayer(canvas, "L1", kLayerText, Rect::make(10, 10, 100, 100), 0xFF000000u);
    addLabel(canvas, layer, "x");
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    // With the state, picture and label files removed, the load uses defaults. The view's frame is
    // the container's bounds, its transform is the identity, and it has no image and no label.
    fs::remove(f.folder() / "L1");
    fs::remove(f.folder() / "L1.png");
    fs::remove(f.folder() / "L1Label");
    DrawingCanvas loaded = Fixture::canvas();
    ASSERT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded));
    DrawingFolder::loadDrawingTitle(f.folder(), loaded);
    auto view = loaded.layers[0]->imageView.lock();
    EXPECT_EQ(view->frame(), loaded.layersView->bounds());
    EXPECT_TRUE(view->transform().isIdentity());
    EXPECT_FALSE(view->image());
    EXPECT_TRUE(loaded.labels.empty());
    // No title.txt was written, so the title stays an empty optional.
    EXPECT_FALSE(loaded.drawingTitle);
}

TEST(DrawingFolderTest, HostileLayerIdentifiersAreRefused) {
    // The identifiers are a path with parent steps, one with a slash, a bare "..", and an empty
    // string.
    for (const char* id : {"../../escape", "a/b", "..", ""}) {
        Fixture f;
        fs::create_directories(f.folder());
        // Builds a layers.txt by hand holding one layer object, so the identifier reaches the load
        // unchecked by any save.
        archive::Object o;
        o.className = "KVDrawingLayer";
        o.set("layerID", archive::Value(id)).set("layerName", archive::Value("Brand"));
        const Bytes bytes =
            archive::archivedDataWithRootObject(archive::Value(archive::Array{archive::Value(o)}));
        std::ofstream(f.folder() / "layers.txt", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        DrawingCanvas loaded = Fixture::canvas();
        const StorageStatus status = f.format().loadDrawingLayers(f.folder(), loaded);
        EXPECT_FALSE(status) << id;
        // Each case must fail, with "identifier" in the message.
        EXPECT_NE(status.message.find("identifier"), std::string::npos) << status.message;
    }
}

TEST(DrawingFolderTest, PositionsAreStoredInPointsOfTheSavingScreen) {
    // Saved on a scale-2 screen (canvas 540 points), loaded on a scale-3 screen (canvas 360 points): the
    // file keeps the points it was saved with, and the layer stays in the middle of the canvas.
    Fixture f;
    DrawingCanvas canvas = DrawingCanvas::withSize({540, 540});
    addLayer(canvas, "L", kLayerBrand, Rect::make(170, 170, 200, 200));
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
    // The stored centre is 170 + 200/2 = 270 points, as laid out on the saving canvas.
    EXPECT_EQ(ImageState::fromDictionary(*unarchiveStateDictionary(*readFile(f.folder() / "L"), nullptr)).center,
              (Point{270, 270}));
    f.scale = 3;
    DrawingCanvas loaded = DrawingCanvas::withSize({360, 360});
    ASSERT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded));
    // On the 360-point canvas the centre is 270 * 360 / 540 = 180, keeping the layer in the
    // middle.
    EXPECT_EQ(loaded.layers[0]->imageView.lock()->center(), (Point{180, 180}));
}

TEST(DrawingFolderTest, DelayedStepsOfTheLoad) {
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    auto layer = addLayer(canvas, "FRONT", kLayerText, Rect::make(100, 100, 300, 300));
    auto label = addLabel(canvas, layer, "x");
    label->setTransform(AffineTransform::makeScale(2, 2));
    label->label().setBounds(Rect::make(0, 0, 180, 50));
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));

    DrawingCanvas loaded = Fixture::canvas();
    int tapRebuilds = 0;
    // The third argument is a callback the load runs later. The counter records how often it has
    // run.
    ASSERT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded, [&] { ++tapRebuilds; }));
    auto view = loaded.layers[0]->imageView.lock();
    EXPECT_EQ(view->bounds(), Rect::make(0, 0, 300, 300));
    f.clock.advance(0.99);
    // At 0.99 seconds nothing has changed yet.
    EXPECT_EQ(view->bounds(), Rect::make(0, 0, 300, 300));
    f.clock.advance(0.01);
    // The front-most layer's view takes its label's text bounds, centre and transform.
    EXPECT_EQ(view->bounds(), Rect::make(0, 0, 180, 50));
    EXPECT_EQ(view->transform(), AffineTransform::makeScale(2, 2));
    EXPECT_EQ(tapRebuilds, 0);
    f.clock.advance(1.0);
    // At 2.0 seconds the callback has run once.
    EXPECT_EQ(tapRebuilds, 1);
}

TEST(SaveRepairTest, PutsBackWhatAnInterruptedSaveParked) {
    TempDir dir;
    const fs::path drawings = dir.path / "drawings";
    const fs::path staging = dir.path / kStagingFolderName;
    // PARKED.previous is a folder parked in staging by a save that stopped; repair should return
    // it to drawings/PARKED. HALF.1234 is an unfinished staging folder that is not restored.
    fs::create_directories(staging / "PARKED.previous");
    std::ofstream(staging / "PARKED.previous" / "layers.txt") << "old";
    fs::create_directories(staging / "HALF.1234"); // an unfinished staging folder
    // LEGACY_bak has no live folder beside it, so it is renamed to LEGACY. BOTH has a live folder
    // and a backup, so both are kept.
    fs::create_directories(drawings / "LEGACY_bak");
    std::ofstream(drawings / "LEGACY_bak" / "layers.txt") << "old";
    fs::create_directories(drawings / "BOTH");
    std::ofstream(drawings / "BOTH" / "layers.txt") << "new";
    fs::create_directories(drawings / "BOTH_bak");
    std::ofstream(drawings / "BOTH_bak" / "layers.txt") << "old";

    SaveTransaction::repairInterruptedSaves(dir.path);
    EXPECT_TRUE(fs::exists(drawings / "PARKED" / "layers.txt"));
    EXPECT_TRUE(fs::exists(drawings / "LEGACY" / "layers.txt"));
    // The whole staging area is removed once the parked folders are restored.
    EXPECT_FALSE(fs::exists(staging));
    // Where both exist, nothing is guessed.
    EXPECT_TRUE(fs::exists(drawings / "BOTH_bak"));
    EXPECT_EQ(filesIn(drawings), (std::set<std::string>{"PARKED", "LEGACY", "BOTH", "BOTH_bak"}));
}

TEST(SaveRepairTest, LeavesTheStagingAreaAloneWhileAnotherSaveIsInProgress) {
    TempDir dir;
    {
        SaveTransaction save(dir.path, dir.path / "drawings" / "LIVE");
        // begin opens a staging folder. While the transaction lives, repair reports false and
        // leaves that folder's files in place.
        ASSERT_TRUE(save.begin(nullptr));
        std::ofstream(save.stagingFolder() / "layers.txt") << "new";
        // Another process starting now (the command line, a second window) must not take the folder away.
        EXPECT_FALSE(SaveTransaction::repairInterruptedSaves(dir.path));
        EXPECT_TRUE(fs::exists(save.stagingFolder() / "layers.txt"));
        // commit moves the staged files into LIVE.
        ASSERT_TRUE(save.commit(nullptr));
    }
    EXPECT_TRUE(fs::exists(dir.path / "drawings" / "LIVE" / "layers.txt"));
    // Once the transaction has ended, repair succeeds again.
    EXPECT_TRUE(SaveTransaction::repairInterruptedSaves(dir.path));
}

namespace {

// Returns 0 when the file has no stamp, so two missing files give the same value.
std::uint64_t inodeOf(const fs::path& file) {
    const auto stamp = stampOfFileInFolder(file.parent_path(), file.filename().string());
    return stamp ? stamp->inode : 0;
}

} // namespace

// A save writes only what changed: the picture files of layers whose images are the very images the
// project folder's files hold (since the last save or load) are linked into the new folder, the others
// encoded. Whatever was linked decodes to the layer's image.
TEST(DrawingFolderTest, SavingAgainReusesThePictureFilesOfUnchangedLayers) {
    struct Case {
        const char* what;
        // Changes the canvas (or the folder) after the first save; returns the layers whose files must be new.
        std::function<std::set<std::string>(Fixture&, DrawingCanvas&)> change;
    };
    // Each case changes one thing after the first save and returns the identifiers of layers whose
    // picture files must be written anew.
    const Case cases[] = {
        {"a layer moved",
         [](Fixture&, DrawingCanvas& c) {
             // Moving a view changes only the layer's geometry, so no picture file is renewed.
             c.layers[0]->imageView.lock()->setCenter({300, 200});
             return std::set<std::string>{};
         }},
        {"a layer's picture replaced",
         [](Fixture&, DrawingCanvas& c) {
             c.layers[1]->imageView.lock()->setImage(std::make_shared<Image>(Image::filled(4, 3, 0xFF00FF00u)));
             return std::set<std::string>{c.layers[1]->layerID};
         }},
        {"a picture file rewritten behind the project's back",
         [](Fixture& f, DrawingCanvas& c) {
             // Writing the same bytes into a new file gives it a new inode. The save must encode
             // this layer again even though the file's contents match.
             const fs::path file = f.folder() / (c.layers[2]->layerID + ".png");
             const Bytes bytes = *readFile(file);
             fs::remove(file);
             std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
             return std::set<std::string>{c.layers[2]->layerID};
         }},
        {"the project loaded from its folder",
         [](Fixture& f, DrawingCanvas& c) {
             // After a load, the canvas images are the ones the folder's files hold, so every
             // picture file can be reused.
             DrawingCanvas loaded = Fixture::canvas();
             EXPECT_TRUE(f.format().loadDrawingLayers(f.folder(), loaded));
             c = std::move(loaded);
             return std::set<std::string>{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        DrawingCanvas canvas = Fixture::canvas();
        addLayer(canvas, "BACK", kLayerWallpaper, Rect::make(0, 0, 540, 540), 0xFF102030u);
        addLayer(canvas, "MIDDLE", kLayerBrand, Rect::make(10, 10, 100, 100), 0xFF405060u);
        addLayer(canvas, "FRONT", kLayerBrand, Rect::make(50, 50, 100, 100), 0x80402010u);
        ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
        std::map<std::string, std::uint64_t> before;
        // Records each picture file's inode after the first save, for comparison after the second.
        for (const auto& layer : canvas.layers) before[layer->layerID] = inodeOf(f.folder() / (layer->layerID + ".png"));
        const std::set<std::string> renewed = c.change(f, canvas);
        ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder(), canvas, true));
        for (const auto& layer : canvas.layers) {
            const fs::path file = f.folder() / (layer->layerID + ".png");
            // A file keeps its inode exactly when its layer is not in the renewed set.
            EXPECT_EQ(inodeOf(file) == before[layer->layerID], !renewed.contains(layer->layerID)) << layer->layerID;
            const auto image = f.codec.decode(*readFile(file));
            ASSERT_TRUE(image) << layer->layerID;
            // Reused or not, each picture file must decode to the layer's current pixels.
            EXPECT_TRUE(image->pixels == layer->imageView.lock()->image()->pixels) << layer->layerID;
        }
        EXPECT_EQ(filesIn(f.store.drawingsDirectory()), std::set<std::string>{"P1"});
    }
}

TEST(DrawingFolderTest, AnotherProjectFolderGetsFilesOfItsOwn) {
    Fixture f;
    DrawingCanvas canvas = Fixture::canvas();
    addLayer(canvas, "ONLY", kLayerBrand, Rect::make(0, 0, 10, 10), 0xFF000000u);
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder("P1"), canvas, true));
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder("P2"), canvas, true));
    // The second project's picture is a file of its own, not a link to P1's.
    EXPECT_NE(inodeOf(f.folder("P1") / "ONLY.png"), inodeOf(f.folder("P2") / "ONLY.png"));
    // Saving the first again: its file is no longer the one remembered, so it is written anew.
    const std::uint64_t first = inodeOf(f.folder("P1") / "ONLY.png");
    ASSERT_TRUE(f.format().saveDrawingToDirectory(f.folder("P1"), canvas, true));
    // A new inode shows the file was encoded again, and the check below shows it still decodes.
    EXPECT_NE(inodeOf(f.folder("P1") / "ONLY.png"), first);
    EXPECT_TRUE(f.codec.decode(*readFile(f.folder("P1") / "ONLY.png")));
}
