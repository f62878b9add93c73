// Kills a saving process at every step of a save and checks that the project is then complete under
// its own identifier, in its old version or its new one.
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"
#include "storage/save_transaction.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

// Builds a 540 by 540 canvas with `count` layers, each an 8 by 8 picture placed ten points further
// per index, so a two-layer and a three-layer version can be told apart after a load.
DrawingCanvas canvasWithLayers(int count) {
    DrawingCanvas canvas = DrawingCanvas::withSize({540, 540});
    for (int i = 0; i < count; ++i) {
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = "LAYER-" + std::to_string(i);
        layer->layerName = kLayerBrand;
        auto view = std::make_shared<ImageView>(Rect::make(i * 10, i * 10, 100, 100));
        // The index is added to the colour, so each picture differs from the others.
        view->setImage(std::make_shared<Image>(Image::filled(8, 8, 0xFF000000u + static_cast<unsigned>(i))));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        // Inserting at the front leaves the last layer made first in canvas.layers.
        canvas.layers.insert(canvas.layers.begin(), layer);
    }
    return canvas;
}

struct Services {
    plakio::testing::ManualClock clock;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    // Each call makes a new DrawingFolder over these fakes, and every save and load in this file
    // uses scale 2.
    DrawingFolder format() { return DrawingFolder({codec, renderer, clock, 2}); }
};

// The layer count of the project as a fresh start finds it, or -1 when it does not load completely.
int loadAfterRestart(const fs::path& documents, const fs::path& folder) {
    // Repair runs first, as at a real start, so whatever a killed save left behind is dealt with
    // before the folder is read.
    SaveTransaction::repairInterruptedSaves(documents);
    Services s;
    DrawingCanvas loaded = DrawingCanvas::withSize({540, 540});
    if (!s.format().loadDrawingLayers(folder, loaded)) return -1;
    for (const auto& layer : loaded.layers) {
        auto view = layer->imageView.lock();
        // A layer whose view is gone or has no picture counts as an incomplete load.
        if (!view || !view->image()) return -1;
    }
    // The flattened picture must be present too.
    if (!fs::exists(folder / "flat.png")) return -1;
    return static_cast<int>(loaded.layers.size());
}

// Does one full three-layer save with a hook that only counts steps, then wipes the documents
// directory. The count sets how many kill points the loop tries.
int countSteps(const fs::path& documents, const fs::path& folder) {
    int steps = 0;
    setSaveStepHook([&](const char*) { ++steps; });
    Services s;
    DrawingCanvas canvas = canvasWithLayers(3);
    EXPECT_TRUE(s.format().saveDrawingToDirectory(folder, canvas, true));
    // Clearing the hook keeps later saves in this process from counting.
    setSaveStepHook({});
    fs::remove_all(documents);
    return steps;
}

// Runs `save` in a child process that dies without cleaning up, like a crash, at its `killAt`-th save
// step (or ends normally when the save has fewer), and waits for it.
void saveInAProcessKilledAtStep(int killAt, const std::function<void()>& save) {
    // The child gets its own copy of the test's memory, and the parent only waits for it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int step = 0;
        // The hook is set only in the child, so saves in the parent are never cut short.
        setSaveStepHook([&](const char*) {
            // _exit skips destructors and exit handlers, so files are left as a crash would leave
            // them. With killAt 1 the child dies at the very first step.
            if (++step == killAt) _exit(0);
        });
        save();
        // The child must not return into the test runner, or it would go on running tests of its
        // own.
        _exit(0);
    }
    int status = 0;
    // The exit status is not read: a kill and a normal end both exit with 0.
    waitpid(child, &status, 0);
}

void killSavesAtEveryStep(bool atomicExchange) {
    TempDir dir;
    ProjectStore store(dir.path);
    const fs::path folder = *store.photoDirectory("PROJECT");
    // This is set before counting, so the step count matches the mode under test.
    setAtomicExchangeEnabled(atomicExchange);
    const int steps = countSteps(dir.path, folder);
    ASSERT_GT(steps, 5);
    // killAt runs to steps + 1, a value the hook never reaches, so the last round checks a save
    // that ran to the end. For example, with 9 steps the round with killAt 10 is uninterrupted.
    for (int killAt = 1; killAt <= steps + 1; ++killAt) {
        // Each round starts from an empty documents directory and a complete two-layer project.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        {
            Services s;
            DrawingCanvas old = canvasWithLayers(2);
            ASSERT_TRUE(s.format().saveDrawingToDirectory(folder, old, true));
        }
        saveInAProcessKilledAtStep(killAt, [&] {
            Services s;
            DrawingCanvas next = canvasWithLayers(3);
            s.format().saveDrawingToDirectory(folder, next, true);
        });
        const int layers = loadAfterRestart(dir.path, folder);
        // Two layers is the old version, three the new one, and -1 an incomplete load.
        EXPECT_TRUE(layers == 2 || layers == 3) << "killed at step " << killAt << " of " << steps;
        if (killAt > steps) {
            EXPECT_EQ(layers, 3) << "an uninterrupted save is complete";
        }
        // No folder left by the save may show up as a second project, and the project keeps its
        // own name.
        const auto listed = store.populateDrawings();
        ASSERT_EQ(listed.size(), 1u) << "killed at step " << killAt;
        EXPECT_EQ(listed[0].filename(), "PROJECT");
    }
    setAtomicExchangeEnabled(true);
}

// Saving again after moving one layer links the unchanged pictures into the new folder: killed at any
// step of that save, the project loads whole with the layer where it was or where it went.
void killResavesAtEveryStep(bool atomicExchange) {
    TempDir dir;
    ProjectStore store(dir.path);
    const fs::path folder = *store.photoDirectory("PROJECT");
    setAtomicExchangeEnabled(atomicExchange);
    const Point before{100, 100}, after{321, 123};
    auto moveAndSave = [&](DrawingCanvas& canvas) {
        // layers[1] is the middle of three layers, and the move changes only its place, not its
        // picture.
        canvas.layers[1]->imageView.lock()->setCenter(after);
        Services s;
        return s.format().saveDrawingToDirectory(folder, canvas, true);
    };
    int steps = 0, links = 0;
    {
        Services s;
        DrawingCanvas canvas = canvasWithLayers(3);
        canvas.layers[1]->imageView.lock()->setCenter(before);
        ASSERT_TRUE(s.format().saveDrawingToDirectory(folder, canvas, true));
        // The hook is installed only for the resave, so steps and links count that save alone.
        setSaveStepHook([&](const char* step) {
            ++steps;
            if (std::string(step) == "link") ++links;
        });
        EXPECT_TRUE(moveAndSave(canvas));
        setSaveStepHook({});
    }
    ASSERT_EQ(links, 3) << "every picture is linked, none encoded again";
    for (int killAt = 1; killAt <= steps + 1; ++killAt) {
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        Services s;
        DrawingCanvas canvas = canvasWithLayers(3);
        canvas.layers[1]->imageView.lock()->setCenter(before);
        ASSERT_TRUE(s.format().saveDrawingToDirectory(folder, canvas, true));
        // The move happens in the child's copy of memory, so the parent's canvas keeps the old
        // centre for the next round.
        saveInAProcessKilledAtStep(killAt, [&] { moveAndSave(canvas); });
        // At every kill point all three layers must load.
        EXPECT_EQ(loadAfterRestart(dir.path, folder), 3) << "killed at step " << killAt << " of " << steps;
        DrawingCanvas loaded = DrawingCanvas::withSize({540, 540});
        ASSERT_TRUE(s.format().loadDrawingLayers(folder, loaded)) << "killed at step " << killAt;
        // The middle layer's centre shows which version survived.
        const Point centre = loaded.layers[1]->imageView.lock()->center();
        EXPECT_TRUE(centre == before || centre == after) << "killed at step " << killAt;
        if (killAt > steps) {
            EXPECT_EQ(centre, after) << "an uninterrupted save is complete";
        }
        ASSERT_EQ(store.populateDrawings().size(), 1u) << "killed at step " << killAt;
    }
    setAtomicExchangeEnabled(true);
}

} // namespace

TEST(SaveFaultTest, KilledAtAnyStepLeavesTheOldOrTheNewProject) { killSavesAtEveryStep(true); }

TEST(SaveFaultTest, KilledAtAnyStepWithoutAtomicExchange) { killSavesAtEveryStep(false); }

// Both modes run here, and each helper turns atomic exchange back on when it finishes.
TEST(SaveFaultTest, KilledAtAnyStepOfASaveThatReusesFiles) {
    killResavesAtEveryStep(true);
    killResavesAtEveryStep(false);
}
