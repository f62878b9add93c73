#pragma once
// Fixtures of the content tests: a folder of resource files made with the stand-in codec, a catalogue
// delegate that notes what it was told, and a whole editor with its content placement in virtual time.
#include "content/content_catalogue.h"
#include "content/content_placement.h"
#include "content/image_ops.h"
#include "content/resource_lookup.h"
#include "editor/project_editor.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "session/editor_wiring.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace plakio::content::testsupport {

// A folder of its own for the running test, removed afterwards.
class TempFolder {
  public:
    explicit TempFolder(const std::string& purpose) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("plakio-content-" + purpose + "-" + info->test_suite_name() + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

inline constexpr std::uint32_t kOpaqueBlue = 0xFF3366CC;

// An image with an opaque rectangle on a transparent ground.
inline Image opaqueRectIn(int w, int h, const Rect& area, std::uint32_t argb = kOpaqueBlue) {
    Image image = Image::filled(w, h, 0);
    for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y)
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x)
            image.pixels[static_cast<std::size_t>(y) * w + x] = argb;
    return image;
}

// Plain writes: fixtures need no flushing to the disk, and hundreds of them must be quick.
inline void writeBytes(const std::filesystem::path& folder, const std::string& fileName,
                       std::string_view bytes) {
    std::ofstream out(folder / fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << fileName;
}

// Writes the image in the stand-in codec's format under the file name.
inline void writeImage(const std::filesystem::path& folder, const std::string& fileName, const Image& image) {
    testing::FakeCodec codec;
    const auto bytes = codec.encodePng(image);
    ASSERT_TRUE(bytes);
    writeBytes(folder, fileName,
               std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Every lookup made, so a test can tell which files were asked for.
class RecordingResources final : public ResourceLookup {
  public:
    explicit RecordingResources(std::filesystem::path folder) : inner_(std::move(folder)) {}
    std::optional<std::filesystem::path> pathForResource(const std::string& baseName,
                                                         const std::string& type) const override {
        lookups.push_back(baseName + "." + type);
        return inner_.pathForResource(baseName, type);
    }
    std::optional<std::filesystem::path> pathForResource(const std::string& fullName) const override {
        lookups.push_back(fullName);
        return inner_.pathForResource(fullName);
    }
    mutable std::vector<std::string> lookups;

  private:
    BundleResources inner_;
};

// Captures log lines for the life of the object.
class LogCapture {
  public:
    LogCapture() : previous_(setLogSink([this](const std::string& line) { lines.push_back(line); })) {}
    ~LogCapture() { setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    size_t count(const std::string& line) const {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<std::string> lines;

  private:
    LogSink previous_;
};

class RecordingCatalogueDelegate final : public ContentCatalogueDelegate {
  public:
    explicit RecordingCatalogueDelegate(const SettingsStore& settings) : settings_(settings) {}
    void catalogueWasDismissed(ContentCatalogue&, bool chosen) override {
        // What the editor would read when told.
        calls.push_back(std::string(chosen ? "chosen " : "dismissed ") +
                        settings_.stringForKey("BRUSH_PATTERN_IMAGE_NAME").value_or("<none>"));
    }
    void toolSettingsAction() override { calls.push_back("toolSettingsAction"); }
    void setTransparentBackground() override { calls.push_back("setTransparentBackground"); }
    void importAction() override { calls.push_back("importAction"); }
    std::vector<std::string> calls;

  private:
    const SettingsStore& settings_;
};

inline DeviceInfo phone() {
    return {Idiom::Phone, {375, 667}, 2, 0, false};
}
inline DeviceInfo phoneWithCamera() {
    return {Idiom::Phone, {375, 667}, 2, 0, true};
}
inline DeviceInfo smallPhone() {
    return {Idiom::Phone, {320, 568}, 2, 0, false};
}
inline DeviceInfo tablet() {
    return {Idiom::Pad, {768, 1024}, 2, 0, false};
}
inline DeviceInfo largeTablet() {
    return {Idiom::Pad, {1024, 1366}, 2, 20, false};
}

class SizeDelegate final : public editor::ProjectEditorDelegate {
  public:
    SizeDelegate(unsigned long width, unsigned long height) : width_(width), height_(height) {}
    void editorDidSave(editor::ProjectEditor&) override { calls.push_back("save"); }
    void editorDidCancel(editor::ProjectEditor&) override {
        calls.push_back("cancel");
    }
    void editorDidDelete(editor::ProjectEditor&) override {
        calls.push_back("delete");
    }
    void didPickTool(editor::ProjectEditor&, const std::string&) override {}
    unsigned long projectWidthValue() const override { return width_; }
    void setProjectWidthValue(unsigned long w) override { width_ = w; }
    unsigned long projectHeightValue() const override { return height_; }
    void setProjectHeightValue(unsigned long h) override { height_ = h; }
    std::vector<std::string> calls;

  private:
    unsigned long width_;
    unsigned long height_;
};

// A decoder that notes the pixel budget it was given and, like the platform's, decodes a larger image
// scaled down to fit it.
class BudgetRecordingCodec final : public ImageCodec {
  public:
    std::optional<Image> decode(const Bytes& data, std::int64_t maxPixels = kDefaultMaxDecodePixels,
                                CodecError* error = nullptr) const override;
    std::optional<Size> pixelSize(const Bytes& data) const override { return inner.pixelSize(data); }
    std::optional<Bytes> encodePng(const Image& image) const override { return inner.encodePng(image); }
    std::optional<Bytes> encodeJpeg(const Image& image, double q) const override {
        return inner.encodeJpeg(image, q);
    }
    testing::FakeCodec inner;
    mutable std::vector<std::int64_t> budgets;
};

inline std::optional<Image> BudgetRecordingCodec::decode(const Bytes& data, std::int64_t maxPixels,
                                                         CodecError* error) const {
    budgets.push_back(maxPixels);
    auto image = inner.decode(data, std::numeric_limits<std::int64_t>::max(), error);
    if (!image) return image;
    const double pixels = static_cast<double>(image->width) * image->height;
    if (pixels <= static_cast<double>(maxPixels)) return image;
    const double f = std::sqrt(static_cast<double>(maxPixels) / pixels);
    return resampleImage(*image, std::max(1, static_cast<int>(image->width * f)),
                         std::max(1, static_cast<int>(image->height * f)));
}

// One editor with its content placement, loaded and shown as the gallery opens it.
class ContentWorld {
  public:
    explicit ContentWorld(DeviceInfo deviceInfo = phone(), Size project = {1200, 628})
        : device(deviceInfo), documents("documents"), resourcesFolder("resources"),
          resources(resourcesFolder.path),
          delegate(static_cast<unsigned long>(project.width), static_cast<unsigned long>(project.height)) {
        // Not the first editor ever opened: the first-use tour stays off unless a test arms it.
        settings.setBool("downloaded", true);
    }

    editor::EditorServices services() {
        return editor::EditorServices{clock,  animator, settings, alerts,        overlay,
                                      device, codec,    renderer, documents.path};
    }

    // Loads and shows the editor; the catalogue of wallpapers opens as part of the load.
    void open() {
        editor = std::make_unique<editor::ProjectEditor>(services());
        placement =
            std::make_unique<ContentPlacement>(*editor, ContentServices{background, resources, picker});
        session::connectContent(*editor, *placement);
        editor->setDelegate(&delegate);
        editor->viewDidLoad();
        editor->viewWillAppear();
        editor->viewDidAppear();
        clock.advance(0.5);
    }

    editor::EditorState& state() { return editor->state(); }
    ContentCatalogue& catalogue() { return *placement->catalogue(); }

    // Chooses a catalogue item the way a tap does, then lets the next turn of the main queue run.
    void choose(long tag) {
        catalogue().buttonPressed(tag);
        clock.runPending();
    }

    testing::ManualClock clock;
    testing::ManualBackgroundQueue background;
    Animator animator{clock};
    MemorySettingsStore settings;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    DeviceInfo device;
    BudgetRecordingCodec codec;
    testing::FakeRenderer renderer;
    testing::RecordingImagePicker picker;
    TempFolder documents;
    TempFolder resourcesFolder;
    RecordingResources resources;
    SizeDelegate delegate;
    LogCapture log;
    std::unique_ptr<editor::ProjectEditor> editor;
    // Declared after the editor so that it goes first, while the views it put on the editor's screen live.
    std::unique_ptr<ContentPlacement> placement;
};

} // namespace plakio::content::testsupport
