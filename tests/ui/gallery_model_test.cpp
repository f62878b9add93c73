// The gallery's list model over the home screen's logic, without any screen: what it lists and shows, and
// what selecting, choosing a format and the editor's outcomes ask of the screen. Flat copies are real PNGs
// written by Qt, so what the logic reads from their headers is what the codec wrote.
#include "gallery/gallery_model.h"

#include "app/settings_keys.h"
#include "platform/settings.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test gets a temporary documents directory whose "drawings" folder holds the projects,
// together with fake services: a manual clock, a manual background queue, memory settings and
// recording alerts, overlay and trash. Members are initialised in the order they are declared, so
// model_ is built last, after every service it is given.
class GalleryModelTest : public ::testing::Test {
  protected:
    fs::path documents() const { return fs::path(dir_.path().toStdString()); }
    fs::path drawings() const { return documents() / "drawings"; }

    std::unique_ptr<GalleryModel> makeModel(const char* device = "phone") {
        // deviceNamed's result is dereferenced, so the device name must be one it knows. Each call
        // also overwrites device_.
        device_ = *deviceNamed(device);
        return std::make_unique<GalleryModel>(
            gallery::GalleryServices{clock_, background_, settings_, alerts_, overlay_, trash_, device_, documents(),
                                     documents() / "no-resources"},
            QUrl(QStringLiteral("file:///resources/Blueprint0.png")));
    }

    // A project saved `age` ago; with a flat copy of `flat` pixels unless that is empty.
    void addProject(const std::string& id, std::chrono::minutes age, QSize flat = {}) {
        // A folder counts as a project through its layers.txt, whose modification time is set
        // `age` in the past because the listing is ordered by that time. The default QSize is
        // empty, so no flat.png is written.
        const fs::path folder = drawings() / id;
        fs::create_directories(folder);
        std::ofstream(folder / "layers.txt") << "layer\n";
        fs::last_write_time(folder / "layers.txt", fs::file_time_type::clock::now() - age);
        if (!flat.isEmpty()) {
            QImage image(flat, QImage::Format_ARGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(QString::fromStdString((folder / "flat.png").string())));
        }
    }

    QTemporaryDir dir_;
    DeviceInfo device_;
    testing::ManualClock clock_;
    testing::ManualBackgroundQueue background_;
    MemorySettingsStore settings_;
    testing::RecordingAlerts alerts_;
    testing::RecordingOverlay overlay_;
    // Initialised through a lambda so that the trash directory sits inside this test's documents
    // directory; dir_ is declared earlier, so it already exists.
    testing::RecordingTrash trash_ = [this] {
        testing::RecordingTrash trash;
        trash.trashDirectory = documents() / "Trash";
        return trash;
    }();
    std::unique_ptr<GalleryModel> model_ = makeModel();
};

TEST_F(GalleryModelTest, WithoutProjectsOnlyTheNewProjectItemIsListed) {
    model_->reload();
    // Row 0 is always the new-project item, even when there are no projects.
    ASSERT_EQ(model_->rowCount(), 1);
    const QModelIndex first = model_->index(0);
    EXPECT_TRUE(model_->data(first, GalleryModel::IsNewProjectRole).toBool());
    EXPECT_EQ(model_->data(first, GalleryModel::CaptionRole).toString(), QStringLiteral("New Project"));
    EXPECT_EQ(model_->data(first, GalleryModel::ThumbnailRole).toUrl(), model_->newProjectImage());
    // Only the RGB bits are compared; the alpha channel is masked off.
    EXPECT_EQ(model_->data(first, GalleryModel::BandColorRole).value<QColor>().rgb() & 0xffffff, 0x3498dcu);
}

TEST_F(GalleryModelTest, ListsProjectsNewestFirstWithTheirPicturesAndPlaceholders) {
    // The ages are A 180, B 60 and C 120 minutes, so newest first is B, C, A in rows 1 to 3.
    addProject("A", 180min, {1200, 628});
    addProject("B", 60min, {1080, 1080});
    addProject("C", 120min); // no flat copy: listed, with a placeholder
    // A folder without layers.txt is not listed, which is why four rows means one new-project item
    // plus three projects.
    fs::create_directories(drawings() / "not-a-project");
    QSignalSpy counted(model_.get(), &GalleryModel::countChanged);
    model_->reload();

    ASSERT_EQ(model_->rowCount(), 4);
    // A single reload emits countChanged only once, however many rows it adds.
    EXPECT_EQ(counted.count(), 1);
    const std::vector<QString> order{model_->identifierAt(1), model_->identifierAt(2), model_->identifierAt(3)};
    EXPECT_EQ(order, (std::vector<QString>{"B", "C", "A"}));
    EXPECT_EQ(model_->data(model_->index(1), GalleryModel::PixelSizeRole).toSize(), QSize(1080, 1080));
    EXPECT_EQ(model_->data(model_->index(3), GalleryModel::PixelSizeRole).toSize(), QSize(1200, 628));
    EXPECT_FALSE(model_->data(model_->index(2), GalleryModel::HasThumbnailRole).toBool());
    EXPECT_TRUE(model_->data(model_->index(2), GalleryModel::ThumbnailRole).toUrl().isEmpty());
    const QUrl picture = model_->data(model_->index(1), GalleryModel::ThumbnailRole).toUrl();
    EXPECT_TRUE(picture.isLocalFile());
    EXPECT_TRUE(picture.hasQuery()) << "a rewritten flat copy must not come from the image cache";

    // Saving "A" again brings it to the front on the next reload.
    fs::last_write_time(drawings() / "A" / "layers.txt", fs::file_time_type::clock::now());
    model_->reload();
    EXPECT_EQ(model_->identifierAt(1), QStringLiteral("A"));
}

TEST_F(GalleryModelTest, SelectingOpensThePickerOrTheEditorAtTheFlatCopysSize) {
    addProject("A", 10min, {1200, 444});
    addProject("B", 20min);
    model_->reload();
    QSignalSpy picker(model_.get(), &GalleryModel::newProjectRequested);
    QSignalSpy open(model_.get(), &GalleryModel::editorRequested);

    // Row 0 asks for the format picker, not the editor.
    model_->activate(0);
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(open.count(), 0);

    model_->activate(1);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("A"));
    // The editor request carries the project's id and the flat copy's width and height; its fourth
    // argument is false here, while a new project from the picker sets it true.
    EXPECT_EQ(open.at(0).at(1).toInt(), 1200);
    EXPECT_EQ(open.at(0).at(2).toInt(), 444);
    EXPECT_FALSE(open.at(0).at(3).toBool());

    // No flat copy: a message, never a canvas of nothing.
    model_->activate(2);
    EXPECT_EQ(open.count(), 1);
    ASSERT_EQ(alerts_.shown.size(), 1u);
    EXPECT_EQ(alerts_.shown[0].title, gallery::kUnopenableTitle);

    // Rows outside the list, including 3, which equals the row count, request nothing.
    for (int outside : {-1, 3, 99}) model_->activate(outside);
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(open.count(), 1);
}

TEST_F(GalleryModelTest, ChoosingAFormatClosesThePickerAndOpensANewProject) {
    model_->reload();
    QSignalSpy closed(model_.get(), &GalleryModel::pickerCloseRequested);
    QSignalSpy open(model_.get(), &GalleryModel::editorRequested);
    // The setting is turned on before choosing a format. The link format opens an editor with an
    // empty id at 1200 x 628; the custom format returns false and requests nothing.
    settings_.setBool(keys::NAVIGATE_TO_DRAW, true);
    EXPECT_TRUE(model_->chooseFormat(QStringLiteral("createNewLinkProject")));
    EXPECT_EQ(closed.count(), 1);
    ASSERT_EQ(open.count(), 1);
    EXPECT_TRUE(open.at(0).at(0).toString().isEmpty());
    EXPECT_EQ(open.at(0).at(1).toInt(), 1200);
    EXPECT_EQ(open.at(0).at(2).toInt(), 628);
    EXPECT_TRUE(open.at(0).at(3).toBool()) << "pushed inside the navigation stack";
    EXPECT_FALSE(model_->chooseFormat(QStringLiteral("createNewCustomProject")));
    EXPECT_EQ(open.count(), 1);
}

TEST_F(GalleryModelTest, ReturningFromASaveClosesTheEditorScrollsUpAndSaysBrandSaved) {
    model_->reload();
    QSignalSpy dismissed(model_.get(), &GalleryModel::editorDismissRequested);
    QSignalSpy scrolled(model_.get(), &GalleryModel::scrollToTopRequested);
    // With two bands in view, a save scrolls to 600. With one band in view, a cancel dismisses the
    // editor without scrolling and ends with a "dismiss" overlay event.
    model_->setListHeight(model_->bandHeight() * 2); // two bands in view
    model_->editorSaved();
    EXPECT_EQ(dismissed.count(), 1);
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled.at(0).at(0).toInt(), 600);
    ASSERT_FALSE(overlay_.events.empty());
    EXPECT_EQ(overlay_.events.back().kind, "success");
    EXPECT_EQ(overlay_.events.back().text, "Brand saved");

    model_->setListHeight(model_->bandHeight());
    model_->editorCancelled();
    EXPECT_EQ(dismissed.count(), 2);
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(overlay_.events.back().kind, "dismiss");
}

TEST_F(GalleryModelTest, DeletingAnItemRemovesItsRowAndFolder) {
    addProject("A", 10min, {100, 100});
    addProject("B", 20min, {100, 100});
    model_->reload();
    QSignalSpy removed(model_.get(), &QAbstractItemModel::rowsRemoved);
    // Row 0 is the new-project item and cannot be deleted, so no rows are removed.
    model_->deleteItem(0);
    EXPECT_EQ(removed.count(), 0);
    // Row 1 holds A, the newest project. Deleting it removes only that row and A's folder, which
    // leaves B in row 1.
    model_->deleteItem(1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(model_->rowCount(), 2);
    EXPECT_EQ(model_->identifierAt(1), QStringLiteral("B"));
    EXPECT_FALSE(fs::exists(drawings() / "A"));
}

TEST_F(GalleryModelTest, TheOpeningAnimationIsHandedOutOnceInMilliseconds) {
    // The plan can be taken only once; a second call returns an empty map.
    const QVariantMap plan = model_->takeOpeningAnimation();
    EXPECT_EQ(plan.value(QStringLiteral("delay")).toInt(), 500);
    EXPECT_DOUBLE_EQ(plan.value(QStringLiteral("startFactor")).toDouble(), 1.8);
    const QVariantList steps = plan.value(QStringLiteral("steps")).toList();
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].toMap().value(QStringLiteral("duration")).toInt(), 1300);
    EXPECT_EQ(steps[0].toMap().value(QStringLiteral("offset")).toDouble(), -150);
    EXPECT_TRUE(model_->takeOpeningAnimation().isEmpty());

    // The item build delay stays at 500 until the manual clock is advanced, then drops to 0.
    EXPECT_EQ(model_->itemBuildDelay(), 500);
    clock_.advance(2.0);
    EXPECT_EQ(model_->itemBuildDelay(), 0);
}

TEST_F(GalleryModelTest, ThumbnailsGrowWithTheScreen) {
    const std::vector<std::pair<std::string, int>> cases{
        {"small-phone", 190}, {"phone", 223}, {"phone-plus", 245}, {"tall-phone", 281},
        {"tablet", 341},      {"large-tablet", 455},
    };
    for (const auto& [device, side] : cases) {
        // Each case builds its own model for that device, and the band must stay taller than its
        // thumbnail.
        auto model = makeModel(device.c_str());
        EXPECT_EQ(model->thumbnailSide(), side) << device;
        EXPECT_GT(model->bandHeight(), model->thumbnailSide()) << device;
    }
}

TEST_F(GalleryModelTest, NewProjectFormatsAreTheFourAdSizesAllOffered) {
    QStringList sizes;
    // Every offered format must be available, and the size texts must come in this order.
    for (const QVariant& f : model_->newProjectFormats()) {
        sizes << f.toMap().value(QStringLiteral("sizeText")).toString();
        EXPECT_TRUE(f.toMap().value(QStringLiteral("available")).toBool());
    }
    EXPECT_EQ(sizes, (QStringList{"1080 x 1080", "1200 x 900", "1200 x 628", "1200 x 444"}));
}

} // namespace
} // namespace plakio::ui
