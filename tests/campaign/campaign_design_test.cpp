/*
 * These tests check that a drawing canvas acts as a campaign template. Placeholders in double
 * braces are found in label texts and layer names. fill takes one table row, matched to its
 * columns by name, and puts the values into the design. It replaces label text while keeping font
 * and colour, and covers picture layers with pictures that RowPictures loads from paths inside the
 * table's folder. A row that cannot be used gives a problem text instead of nullopt. A last test
 * checks looksFinished, which accepts a file only when its content is complete for the type its
 * extension names.
 */
#include "campaign/campaign_design.h"
#include "campaign/finished_files.h"
#include "campaign/row_pictures.h"

#include "platform/content_limits.h"
#include "platform/testing/fake_graphics.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace plakio::campaign {
namespace {

namespace fs = std::filesystem;
using storage::DrawingCanvas;
using storage::KVDrawingLayer;

// Creates the parent folders first, so nested paths such as photos/... can be written; the bytes
// are written raw in binary mode.
void writeBytes(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A design of two labels and two picture layers, one of them an ordinary wallpaper.
struct Design {
    DrawingCanvas canvas = DrawingCanvas::withSize({1200, 628});
    std::shared_ptr<TextStickerView> headline, plain;
    std::shared_ptr<ImageView> photo, wallpaper;
    // A 10 x 10 solid picture that the photo layer starts with. Keeping the pointer lets a later
    // check show that this very image comes back.
    ImageRef designPhoto = std::make_shared<Image>(Image::filled(10, 10, 0xFF123456u));

    Design() {
        // "Wallpaper" has no braces, so it is no placeholder, and fill must leave this layer
        // without a picture.
        wallpaper = addLayer("Wallpaper", Rect::make(0, 0, 1200, 628));
        photo = addLayer("{{Photo}}", Rect::make(0, 0, 600, 300));
        photo->setImage(designPhoto);
        // Headline appears twice in one label, so placeholders() must still list it once, and
        // filling must replace both places.
        headline = addLabel("{{Headline}}: {{Offer}} off {{Headline}}");
        headline->label().font = {"Lobster", 48};
        headline->label().textColor = Color::rgb(1, 0, 0, 1);
        plain = addLabel("Terms apply");
    }
    std::shared_ptr<ImageView> addLayer(const char* name, Rect frame) {
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = name;
        layer->layerName = name;
        auto view = std::make_shared<ImageView>(frame);
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        // Each new layer goes to the front of the list, so the layer added last comes first. Its
        // view is also added to layersView.
        canvas.layers.insert(canvas.layers.begin(), layer);
        return view;
    }
    std::shared_ptr<TextStickerView> addLabel(const std::string& text) {
        auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 400, 80));
        sticker->label().text = text;
        canvas.labels.push_back(sticker);
        canvas.layersView->addSubview(sticker);
        return sticker;
    }
};

struct Fixture {
    testsupport::TempDir dir;
    plakio::testing::FakeCodec codec;
    Fixture() {
        // A 400 x 100 picture, four times as wide as it is tall, used to show cropping to a
        // layer's shape.
        writeBytes(dir.path / "photos" / "wide.img", *codec.encodePng(Image::filled(400, 100, 0xFF00FF00u)));
        // A header that promises more pixels than any picture may have, and nothing after it.
        Bytes hostile = *codec.encodePng(Image::filled(1, 1, 0));
        hostile.resize(16);
        for (int i = 8; i < 16; ++i)
            hostile[static_cast<size_t>(i)] = 0x7F;
        writeBytes(dir.path / "photos" / "huge.img", hostile);
        // Two text bytes that are neither PNG nor JPEG. Next, a folder named like a picture, and
        // an empty table folder.
        writeBytes(dir.path / "photos" / "text.img", Bytes{'h', 'i'});
        fs::create_directories(dir.path / "photos" / "folder.img");
        fs::create_directories(dir.path / "table");
    }
    RowPictures pictures() const { return RowPictures(dir.path, codec); }
};

TEST(CampaignDesign, ListsItsPlaceholdersOnceAndWhichATableLacks) {
    Design design;
    CampaignDesign campaign(design.canvas);
    EXPECT_EQ(campaign.placeholders(), (std::vector<std::string>{"Headline", "Offer", "Photo"}));
    // Extra columns such as "Extra" and the order of the columns do not matter; only placeholders
    // no column names are reported.
    EXPECT_EQ(campaign.missingFrom({"Photo", "Headline", "Extra"}), std::vector<std::string>{"Offer"});
    EXPECT_TRUE(campaign.missingFrom({"Offer", "Photo", "Headline"}).empty());
}

TEST(CampaignDesign, FillsTextsKeepingTheirStyleAndCoversPictureLayers) {
    Fixture f;
    Design design;
    CampaignDesign campaign(design.canvas);
    const std::vector<std::string> columns = {"Extra", "Headline", "Offer", "Photo"};
    // Values line up with the columns by index, and "Extra" has no placeholder, so its value is
    // ignored. The Unicode headline checks that multi-byte text passes through unchanged.
    ASSERT_EQ(campaign.fill(columns, {"unused", "Ünïcødé 🎉", "30%", "photos/wide.img"}, f.pictures()),
              std::nullopt);
    EXPECT_EQ(design.headline->label().text, "Ünïcødé 🎉: 30% off Ünïcødé 🎉");
    EXPECT_EQ(design.headline->label().font.name, "Lobster");
    EXPECT_EQ(design.headline->label().textColor, Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(design.plain->label().text, "Terms apply");
    ASSERT_TRUE(design.photo->image());
    // 400 x 100 over a 2:1 box: the middle 200 x 100.
    EXPECT_EQ(design.photo->image()->width, 200);
    EXPECT_EQ(design.photo->image()->height, 100);
    EXPECT_EQ(design.photo->bounds().size, (Size{600, 300}));
    EXPECT_FALSE(design.wallpaper->image());

    // The next row starts from the design, not from the row before; an empty picture cell keeps the
    // design's picture.
    ASSERT_EQ(campaign.fill(columns, {"", "Second", "5%", ""}, f.pictures()), std::nullopt);
    EXPECT_EQ(design.headline->label().text, "Second: 5% off Second");
    // The empty picture cell restores the design's own ImageRef, the very same pointer, not a copy
    // or the previous row's picture.
    EXPECT_EQ(design.photo->image(), design.designPhoto);
}

TEST(CampaignDesign, BadRowsSayWhy) {
    Fixture f;
    // A link to the file system root inside photos gives a path that looks inside the folder but
    // leads out once the link is followed.
    fs::create_symlink("/", f.dir.path / "photos" / "root");
    // Headline appears twice in the label, so filling it with this text makes a label of twice
    // this length plus 9 bytes for ": 1% off ", far over the limit.
    const std::string tooLong(limits::kMaxLabelTextBytes, 'x');
    struct Case {
        const char* name;
        std::string headline;
        std::string photo;
        const char* says;
    };
    const Case cases[] = {
        {"missing picture", "ok", "photos/none.img", "picture \"photos/none.img\" not found"},
        {"not a picture", "ok", "photos/text.img", "is not a PNG or JPEG picture"},
        {"too many pixels", "ok", "photos/huge.img", "is too large"},
        {"a folder", "ok", "photos/folder.img", "is not a file"},
        {"absolute path", "ok", "/etc/hostname", "is not a path inside the table's folder"},
        {"parent folder", "ok", "photos/../../x.img", "is not a path inside the table's folder"},
        {"a link leading out", "ok", "photos/root/etc/hostname", "leads out of the table's folder"},
        {"text over the label limit", tooLong, "photos/wide.img", "over the limit of 4096"},
    };
    for (const Case& c : cases) {
        Design design;
        CampaignDesign campaign(design.canvas);
        const auto problem =
            campaign.fill({"Headline", "Offer", "Photo"}, {c.headline, "1%", c.photo}, f.pictures());
        // Each case uses a fresh design. The problem text is matched by a substring that names the
        // cause.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.says), std::string::npos) << c.name << ": " << *problem;
    }
}

TEST(FinishedFiles, OnlyWholeFilesOfTheirTypeCount) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* extension;
        bool finished;
    };
    // The case names tell which type the bytes are, and the explicit lengths keep embedded zero
    // bytes in the strings. Bytes of another type, an empty file and an unknown extension all
    // count as unfinished.
    const Case cases[] = {
        {"whole JPEG", std::string("\xFF\xD8\xFF\xE0 pixels \xFF\xD9", 14), "jpg", true},
        {"JPEG cut short", std::string("\xFF\xD8\xFF\xE0 pixels ", 12), "jpg", false},
        {"whole PNG", std::string("\x89PNG\r\n\x1A\n....\0\0\0\0IEND\xAE\x42\x60\x82", 24), "png", true},
        {"PNG cut short", std::string("\x89PNG\r\n\x1A\n....\0\0\0\0IEND", 20), "png", false},
        {"whole PDF", "%PDF-1.4\n...\n%%EOF\n", "pdf", true},
        {"PDF cut short", "%PDF-1.4\n...\n%%EOF\n1 0 obj", "pdf", false},
        {"JPEG bytes named png", std::string("\xFF\xD8\xFF\xE0 pixels \xFF\xD9", 14), "png", false},
        {"empty", "", "jpg", false},
        {"unknown type", "%%EOF", "gif", false},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path / (std::string("f.") + c.extension);
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(looksFinished(file, c.extension), c.finished) << c.name;
    }
    // A missing file is not finished.
    EXPECT_FALSE(looksFinished(dir.path / "missing.jpg", "jpg"));
    fs::create_symlink(dir.path / "f.jpg", dir.path / "link.jpg");
    // The link points at the finished JPEG, so the refusal shows that looksFinished does not
    // accept a link, even to a finished file.
    EXPECT_FALSE(looksFinished(dir.path / "link.jpg", "jpg"));
}

} // namespace
} // namespace plakio::campaign
