// The gallery's list model without any screen: what it lists, in what order, and what selecting does.
#include "bridges/gallery_model.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class GalleryModelTest : public ::testing::Test {
protected:
    fs::path drawings() const { return fs::path(dir_.path().toStdString()) / "drawings"; }

    // A project saved `age` ago; with a flat copy of `flat` pixels unless that is empty.
    void addProject(const std::string& id, std::chrono::minutes age, QSize flat = {}) {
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
    storage::ProjectStore store_{fs::path(dir_.path().toStdString())};
    GalleryModel model_{store_, *deviceNamed("phone")};
};

TEST_F(GalleryModelTest, WithoutProjectsOnlyTheNewProjectItemIsListed) {
    model_.reload();
    ASSERT_EQ(model_.rowCount(), 1);
    EXPECT_TRUE(model_.data(model_.index(0), GalleryModel::IsNewProjectRole).toBool());
    EXPECT_EQ(model_.data(model_.index(0), GalleryModel::CaptionRole).toString(), QStringLiteral("New Project"));
}

TEST_F(GalleryModelTest, ListsProjectsNewestFirstAfterTheNewProjectItem) {
    addProject("A", 180min, {1200, 628});
    addProject("B", 60min, {1080, 1080});
    addProject("C", 120min); // no flat copy: listed, with no picture
    fs::create_directories(drawings() / "not-a-project");
    QSignalSpy counted(&model_, &GalleryModel::countChanged);
    model_.reload();

    ASSERT_EQ(model_.rowCount(), 4);
    EXPECT_EQ(counted.count(), 1);
    const std::vector<QString> order{model_.identifierAt(1), model_.identifierAt(2), model_.identifierAt(3)};
    EXPECT_EQ(order, (std::vector<QString>{"B", "C", "A"}));
    EXPECT_EQ(model_.data(model_.index(1), GalleryModel::PixelSizeRole).toSize(), QSize(1080, 1080));
    EXPECT_EQ(model_.data(model_.index(3), GalleryModel::PixelSizeRole).toSize(), QSize(1200, 628));
    EXPECT_TRUE(model_.data(model_.index(2), GalleryModel::ThumbnailRole).toUrl().isEmpty());
    EXPECT_TRUE(model_.data(model_.index(1), GalleryModel::ThumbnailRole).toUrl().isLocalFile());

    // Saving "A" again brings it to the front on the next reload.
    fs::last_write_time(drawings() / "A" / "layers.txt", fs::file_time_type::clock::now());
    model_.reload();
    EXPECT_EQ(model_.identifierAt(1), QStringLiteral("A"));
}

TEST_F(GalleryModelTest, SelectingTheFirstItemAsksForThePickerAndAProjectAsksToOpen) {
    addProject("A", 10min, {1200, 444});
    model_.reload();
    QSignalSpy picker(&model_, &GalleryModel::newProjectRequested);
    QSignalSpy open(&model_, &GalleryModel::projectRequested);

    model_.activate(0);
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(open.count(), 0);

    model_.activate(1);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(open.at(0).at(2).toSize(), QSize(1200, 444));

    for (int outside : {-1, 2, 99})
        model_.activate(outside);
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(open.count(), 1);
}

TEST(GalleryModelLook, BandsCycleThroughTwelveBlues) {
    const std::vector<QRgb> expected{0x3498dc, 0x4aa3df, 0x5faee3, 0x75b9e7, 0x8bc4eb, 0xa0cfef,
                                     0xb6daf2, 0xa0cfef, 0x8bc4eb, 0x75b9e7, 0x5faee3, 0x4aa3df};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(GalleryModel::bandColor(i).rgb() & 0xffffff, expected[static_cast<size_t>(i % 12)]) << i;
}

TEST(GalleryModelLook, ThumbnailsGrowWithTheScreen) {
    storage::ProjectStore store(fs::temp_directory_path() / "plakio-no-such-dir");
    const std::vector<std::pair<std::string, int>> cases{
        {"small-phone", 190}, {"phone", 223}, {"phone-plus", 245}, {"tall-phone", 281},
        {"tablet", 341},      {"large-tablet", 455},
    };
    for (const auto& [device, side] : cases) {
        GalleryModel model(store, *deviceNamed(device));
        EXPECT_EQ(model.thumbnailSide(), side) << device;
        EXPECT_GT(model.bandHeight(), model.thumbnailSide()) << device;
    }
}

TEST(GalleryModelLook, NewProjectFormatsAreTheFourAdSizes) {
    storage::ProjectStore store(fs::temp_directory_path() / "plakio-no-such-dir");
    GalleryModel model(store, *deviceNamed("phone"));
    QStringList sizes;
    for (const QVariant& f : model.newProjectFormats())
        sizes << f.toMap().value(QStringLiteral("sizeText")).toString();
    EXPECT_EQ(sizes, (QStringList{"1080 x 1080", "1200 x 900", "1200 x 628", "1200 x 444"}));
}

} // namespace
} // namespace plakio::ui
