// The batch command through its arguments, with stand-in codecs: what it refuses before any work and
// what it writes for each row. The real codecs, shards through GNU parallel and Ctrl+C are in
// batch_binary_test.sh.
#include "cli/cli.h"

#include "platform/json.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

// Fixture holding a temporary folder with a saved design and a photo, the codec and renderer the
// command gets, and the output and error text of the last run.
struct Batch {
    testsupport::TempDir dir;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    std::string out, err;

    // The text layer is inserted before the photo layer, so it comes first in layers. Its sticker
    // is centred on its view, and the photo layer starts with a 30 × 40 image of one colour.
    Batch() {
        // A design with a {{Photo}} layer and a label holding {{Headline}}.
        plakio::testing::ManualClock clock;
        DrawingFolder format({codec, renderer, clock, 1});
        DrawingCanvas canvas = DrawingCanvas::withSize({300, 200});
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = "PHOTO";
        layer->layerName = "{{Photo}}";
        auto view = std::make_shared<ImageView>(Rect::make(0, 0, 150, 200));
        view->setImage(std::make_shared<Image>(Image::filled(30, 40, 0xFF336699u)));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        canvas.layers.push_back(layer);
        auto text = std::make_shared<KVDrawingLayer>();
        text->layerID = "TEXT";
        text->layerName = kLayerText;
        auto textView = std::make_shared<ImageView>(Rect::make(160, 20, 120, 40));
        canvas.layersView->addSubview(textView);
        text->imageView = textView;
        auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 120, 40));
        sticker->setCenter(textView->center());
        sticker->label().text = "{{Headline}}!";
        text->label = sticker;
        canvas.labels.push_back(sticker);
        canvas.layersView->addSubview(sticker);
        canvas.layers.insert(canvas.layers.begin(), text);
        EXPECT_TRUE(format.saveDrawingToDirectory(dir.path / "design", canvas, true));
        // The photo's bytes are PNG but the file is named a.img. The row test below still expects
        // rows pointing at it to be written.
        const Bytes photo = *codec.encodePng(Image::filled(80, 40, 0xFF00FF00u));
        fs::create_directories(dir.path / "photos");
        std::ofstream(dir.path / "photos" / "a.img", std::ios::binary)
            .write(reinterpret_cast<const char*>(photo.data()), static_cast<std::streamsize>(photo.size()));
    }
    void table(const std::string& name, const std::string& text) {
        // Binary mode keeps the text's bytes and line breaks exactly as given.
        std::ofstream(dir.path / name, std::ios::binary) << text;
    }
    int run(std::vector<std::string> args) {
        // Every run prepends a data folder inside the temporary folder and the batch command, so
        // cases list only batch's own arguments.
        args.insert(args.begin(), {"--data-dir", (dir.path / "data").string(), "batch"});
        std::ostringstream o, e;
        const int status = cli::run(args, o, e, {codec, renderer});
        // Both texts are replaced on each run, so a case sees only its own messages.
        out = o.str(), err = e.str();
        return status;
    }
    std::set<std::string> written(const std::string& folder) const {
        std::set<std::string> names;
        std::error_code ec;
        // With the error_code form, a folder that does not exist yields an empty set instead of
        // throwing.
        for (const auto& entry : fs::directory_iterator(dir.path / folder, ec))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST(BatchCommand, RefusesBeforeAnyWork) {
    Batch b;
    const std::string d = (b.dir.path / "design").string();
    const std::string t = (b.dir.path / "t.csv").string();
    const std::string o = (b.dir.path / "out").string();
    b.table("t.csv", "Headline,Photo\nA,photos/a.img\nA,photos/a.img\n");
    b.table("missing.csv", "Headline\nA\n");
    b.table("open.csv", "Headline,Photo\nA,photos/a.img\n\"B,photos/a.img\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The cases cover missing arguments, bad option values, an unreadable table, a table without
    // the design's Photo column, a malformed table named by file and line, and names that collide
    // or use an unknown column. t.csv has two rows headed A, so {{Headline}} gives A.jpg twice.
    const Case cases[] = {
        {{d, t}, "batch needs DESIGN TABLE -o DIR"},
        {{d, "-o", o}, "batch needs DESIGN TABLE -o DIR"},
        {{d, t, "-o", o, "--format", "gif"}, "--format must be"},
        {{d, t, "-o", o, "--jobs", "0"}, "--jobs must be"},
        {{d, t, "-o", o, "--jobs", "many"}, "--jobs must be"},
        {{d, t, "-o", o, "--shard", "5/4"}, "--shard must be"},
        {{d, t, "-o", o, "--progress", "loud"}, "--progress must be"},
        {{d, t, "-o", o, "--formats", "all"}, "unknown option --formats"},
        {{d, t, "-o", o, "--projects"}, "leave out -o"},
        {{d, (b.dir.path / "none.csv").string(), "-o", o}, "not a readable file"},
        {{d, (b.dir.path / "missing.csv").string(), "-o", o}, "no column \"Photo\""},
        {{d, (b.dir.path / "open.csv").string(), "-o", o}, "open.csv:3: a quote is not closed"},
        {{d, t, "-o", o, "--name", "{{Headline}}"}, "rows 1 and 2 would both be written to \"A.jpg\""},
        {{d, t, "-o", o, "--name", "{{Nope}}"}, "no column \"Nope\""},
    };
    for (const Case& c : cases) {
        // Exit status 2 means refused. No out folder may appear, so every check happens before
        // anything is written.
        EXPECT_EQ(b.run(c.args), 2) << c.says;
        EXPECT_NE(b.err.find(c.says), std::string::npos) << b.err;
        EXPECT_FALSE(fs::exists(o)) << c.says;
    }
}

TEST(BatchCommand, WritesEachRowAndNamesTheOnesThatFail) {
    Batch b;
    // TSV this time, with a row whose picture is missing between good ones.
    b.table("t.tsv", "Headline\tPhoto\tCity\nSale\tphotos/a.img\tOslo\nOops\tphotos/none.img\tRiga\n"
                     "Deal\t\tKyiv\n");
    // Row 2's picture is missing, while row 3's Photo cell is empty and it is still written. With
    // --jobs 2 rows may finish in any order, so lines are compared as a set.
    const int status = b.run({(b.dir.path / "design").string(), (b.dir.path / "t.tsv").string(), "-o",
                              (b.dir.path / "out").string(), "--format", "png", "--name", "{{City}}-{{row}}",
                              "--progress", "jsonl", "--jobs", "2"});
    // Exit status 1 means some rows failed, unlike 2 for a refusal.
    EXPECT_EQ(status, 1) << b.err;
    EXPECT_EQ(b.written("out"), (std::set<std::string>{"Oslo-1.png", "Kyiv-3.png"}));
    EXPECT_NE(b.err.find("plakio-cli: row 2: picture \"photos/none.img\" not found"), std::string::npos)
        << b.err;
    EXPECT_NE(b.err.find("2 banners in"), std::string::npos) << b.err;
    EXPECT_NE(b.err.find("1 row failed"), std::string::npos) << b.err;
    // One JSON object a line: each row once, then the summary.
    std::istringstream lines(b.out);
    std::string line;
    std::set<std::int64_t> rows;
    bool summary = false;
    while (std::getline(lines, line)) {
        const auto v = json::parse(line);
        ASSERT_TRUE(v) << line;
        if (v->contains("summary")) {
            summary = true;
            EXPECT_EQ((*v)["summary"]["failed"].get<std::int64_t>(), 1);
            continue;
        }
        // Each row line carries row, ok, and an error that is null exactly when ok is true. The
        // summary line counts the failures.
        const auto row = (*v)["row"].get<std::int64_t>();
        EXPECT_TRUE(rows.insert(row).second) << "row " << row << " twice";
        EXPECT_EQ((*v)["ok"].get<bool>(), row != 2) << line;
        EXPECT_EQ((*v)["error"].is_null(), row != 2) << line;
    }
    EXPECT_EQ(rows, (std::set<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(summary);
}

} // namespace
