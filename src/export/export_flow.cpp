#include "export/export_flow.h"

#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <mutex>
#include <system_error>

namespace plakio::exporting {

namespace fs = std::filesystem;

const std::vector<Bubble>& exportBubbles() {
    static const std::vector<Bubble> bubbles{
        {BubbleId::Jpeg, "jpegExport", "Export as JPG"},
        {BubbleId::Png, "pngExport", "Export as PNG"},
        {BubbleId::Pdf, "pdfExport", "Export as PDF"},
        {BubbleId::CustomSize, "customExport", "Export in a Custom Size"},
    };
    return bubbles;
}

std::vector<Bubble> bubblesFor(bool withSharing) {
    if (!withSharing) return exportBubbles();
    std::vector<Bubble> out{
        {BubbleId::Facebook, "facebookShare", "Share on Facebook"},
        {BubbleId::Twitter, "twitterShare", "Share on Twitter"},
        {BubbleId::Instagram, "instagramShare", "Share on Instagram"},
    };
    out.insert(out.end(), exportBubbles().begin(), exportBubbles().end());
    out.push_back({BubbleId::SaveDoc, "iconExport", "Save to the Album"});
    return out;
}

RingGeometry ringGeometryFor(const DeviceInfo& device) {
    if (device.idiom == Idiom::Pad) return {240, 45};
    const double height = std::max(device.screenSize.width, device.screenSize.height);
    if (height <= 568) return {145, 30};
    if (height == 667) return {150, 30};
    return {170, 30};
}

// One export on its way: the picture is drawn on the main thread (the view tree lives there), encoded
// and written on the background queue, and reported back on the main thread.
struct ExportFlow::Job {
    ExportFormat format;
    fs::path file;
    bool offerPdf = false;
    Image picture;
    PixelSize native;
    std::optional<PixelSize> size;
    std::shared_ptr<const ImageCodec> codec;
    std::shared_ptr<const Renderer> renderer;
    std::string error;
};

ExportFlow::ExportFlow(ExportServices services, Source source, PixelSize native, std::string title)
    : s_(std::move(services)), source_(std::move(source)), native_(native), title_(std::move(title)) {
    if (s_.share)
        share_ = std::make_unique<ShareTargets>(*s_.share, s_.origin, [this]() -> std::optional<Bytes> {
            // Shared pictures are the project's own pixels.
            std::optional<Image> picture = source_ ? source_(native_) : std::nullopt;
            if (!picture || picture->isNull()) return std::nullopt;
            return s_.codec->encodePng(*picture);
        });
}

ExportFlow::~ExportFlow() = default;

bool ExportFlow::openChooser() {
    // Nothing to size an export by (a gallery project whose flat copy is missing or damaged): said at
    // once, before any choice could divide by it.
    if (native_.width == 0 || native_.height == 0) {
        showError("This project has no picture of a known size to export. Open it and save it again.");
        return false;
    }
    chooserOpen_ = true;
    return true;
}

void ExportFlow::closeChooser() {
    if (!chooserOpen_) return;
    chooserOpen_ = false;
    plakioLog("All Bubbles hidden");
}

void ExportFlow::choose(BubbleId bubble) {
    closeChooser();
    switch (bubble) {
    case BubbleId::Jpeg:
        plakioLog("jpeg Export");
        exportAs(ExportFormat::Jpeg);
        break;
    case BubbleId::Png:
        plakioLog("png Export");
        exportAs(ExportFormat::Png);
        break;
    case BubbleId::Pdf:
        plakioLog("pdf Export");
        exportAs(ExportFormat::Pdf);
        break;
    case BubbleId::CustomSize:
        plakioLog("Custom Export");
        customSizeAction();
        break;
    case BubbleId::Facebook:
        if (share_) share_->shareToFacebook();
        break;
    case BubbleId::Twitter:
        if (share_) share_->shareToTwitter();
        break;
    case BubbleId::Instagram:
        if (share_) share_->shareToInstagram();
        break;
    case BubbleId::SaveDoc:
        if (share_) share_->saveToAlbum();
        break;
    }
}

void ExportFlow::print() {
    // Printing takes the native picture: a custom size is for files, and goes with this hand-off too.
    custom_.reset();
    if (!share_) return;
    std::weak_ptr<int> alive = alive_;
    share_->print([this, alive] {
        if (!alive.expired()) custom_.reset();
    });
}

void ExportFlow::customSizeAction() {
    AlertRequest alert;
    alert.title = "Custom Size";
    alert.message = "Export your Project in specific size.";
    alert.style = AlertStyle::Edit;
    alert.textFields = {{"Width: " + std::to_string(native_.width) + " pixels", "", true},
                        {"Height: " + std::to_string(native_.height) + " pixels", "", true}};
    const PixelSize native = native_;
    alert.fieldEdited = [native](size_t field, const std::vector<std::string>& texts) {
        if (texts.size() < 2) return texts;
        const bool height = field == 1;
        const FieldTexts locked = lockAspect(texts[height ? 1 : 0], height, native);
        return std::vector<std::string>{locked.width, locked.height};
    };
    std::weak_ptr<int> alive = alive_;
    alert.actions.push_back({"Export in this Size", AlertActionStyle::Default,
                             [this, alive](const std::vector<std::string>& texts) {
                                 if (alive.expired() || texts.size() < 2) return;
                                 const ExportSizeChoice choice = acceptExportSize(texts[0], texts[1]);
                                 custom_ = choice.custom;
                                 if (choice.refused) {
                                     AlertRequest error;
                                     error.title = kExportErrorTitle;
                                     error.message = kExportSizeErrorMessage;
                                     error.style = AlertStyle::Warning;
                                     if (s_.origin == ShareOrigin::Gallery) error.soundName = kSizeErrorSound;
                                     error.actions.push_back({kOkButton, AlertActionStyle::Cancel, {}});
                                     s_.alerts.show(std::move(error));
                                     return;
                                 }
                                 exportWithNewSize();
                             }});
    alert.actions.push_back({"Back", AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(alert));
}

void ExportFlow::exportWithNewSize() {
    AlertRequest alert;
    alert.title = "Export Options";
    alert.message = "Export as:";
    alert.iconName = "exportIcon.png";
    alert.tintColor = getUIColorObjectFromHexString("#5ca4d7", 1);
    std::weak_ptr<int> alive = alive_;
    // Each choice runs on the next turn, once the alert has gone.
    for (ExportFormat format : {ExportFormat::Jpeg, ExportFormat::Png, ExportFormat::Pdf}) {
        std::string title = extensionFor(format);
        std::transform(title.begin(), title.end(), title.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        alert.actions.push_back({title, AlertActionStyle::Default, [this, alive, format](const auto&) {
                                     s_.queue.post([this, alive, format] {
                                         if (!alive.expired()) exportAs(format);
                                     });
                                 }});
    }
    if (share_)
        alert.actions.push_back({"Print via AirPrint", AlertActionStyle::Default, [this, alive](const auto&) {
                                     s_.queue.post([this, alive] {
                                         if (alive.expired()) return;
                                         s_.queue.after(kPrintDelay, [this, alive] {
                                             if (!alive.expired()) print();
                                         });
                                     });
                                 }});
    alert.actions.push_back({"Back", AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(alert));
}

std::string ExportFlow::suggestedName(ExportFormat format) const {
    std::string name;
    for (char c : title_) {
        // Characters that file systems or desktops refuse in a name become spaces.
        const bool refused = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                             c == '<' || c == '>' || c == '|' || (static_cast<unsigned char>(c) < 0x20);
        name += refused ? ' ' : c;
    }
    const auto begin = name.find_first_not_of(" .");
    const auto end = name.find_last_not_of(" .");
    name = begin == std::string::npos ? std::string("Plakio Banner") : name.substr(begin, end - begin + 1);
    if (name.size() > 120) name.resize(120);
    return name + "." + extensionFor(format);
}

void ExportFlow::exportAs(ExportFormat format) {
    if (busy_) return;
    // A custom size applies to exactly one export, whatever its outcome.
    const std::optional<PixelSize> size = std::exchange(custom_, std::nullopt);
    if (format == ExportFormat::Pdf) {
        write(format, s_.documentsDirectory / kPdfFileName, size, true);
        return;
    }
    busy_ = true;
    std::weak_ptr<int> alive = alive_;
    s_.destination.chooseFile({suggestedName(format), format},
                              [this, alive, format, size](std::optional<fs::path> file) {
                                  if (alive.expired()) return;
                                  busy_ = false;
                                  if (file) writeAskingFirst(format, withExtension(*file, format), size);
                              });
}

fs::path withExtension(const fs::path& file, ExportFormat format) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (!extension.empty() && formatNamed(extension.substr(1)) == format) return file;
    fs::path named = file;
    named += std::string(".") + extensionFor(format);
    return named;
}

void ExportFlow::writeAskingFirst(ExportFormat format, const fs::path& file, std::optional<PixelSize> size) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        write(format, file, size, false);
        return;
    }
    AlertRequest ask;
    ask.title = "Replace \"" + file.filename().string() + "\"?";
    ask.message = "A file with this name already exists in \"" + file.parent_path().filename().string() +
                  "\". Replacing it overwrites what it holds.";
    ask.style = AlertStyle::Warning;
    std::weak_ptr<int> alive = alive_;
    ask.actions.push_back(
        {"Replace", AlertActionStyle::Destructive, [this, alive, format, file, size](const auto&) {
             if (!alive.expired()) write(format, file, size, false);
         }});
    ask.actions.push_back({"Cancel", AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(ask));
}

void ExportFlow::write(ExportFormat format, fs::path file, std::optional<PixelSize> size, bool pdf) {
    // Drawn at the size of the file: a custom size larger than the project's stays sharp.
    std::optional<Image> picture = source_ ? source_(exportSize(native_, size)) : std::nullopt;
    if (!picture || picture->isNull()) {
        showError("The project's picture could not be drawn, so nothing was exported.");
        return;
    }
    busy_ = true;
    s_.overlay.showProgress(kExportingText);
    auto job = std::make_shared<Job>(
        Job{format, std::move(file), pdf, std::move(*picture), native_, size, s_.codec, s_.renderer, {}});
    std::weak_ptr<int> alive = alive_;
    MainQueue& queue = s_.queue;
    s_.background.async([job, alive, &queue, this] {
        std::error_code ec;
        if (job->file.has_parent_path()) fs::create_directories(job->file.parent_path(), ec);
        // Encoded straight into the file beside the target, which takes its place once complete.
        AtomicFileWriter writer(job->file);
        const ExportedFile exported = exportPicture(job->picture, job->native, job->format, job->size, *job->codec,
                                                    *job->renderer, writer);
        job->picture = {}; // the memory goes back before the flush
        const bool written = exported ? writer.commit() : false;
        if (!written && (exported || !writer.isOpen() || writer.failed()))
            job->error = "\"" + job->file.filename().string() + "\" could not be written to " +
                         job->file.parent_path().string() + ".";
        else if (!exported)
            job->error = exported.error;
        queue.post([job, alive, this] {
            if (!alive.expired()) finish(job);
        });
    });
}

void ExportFlow::finish(const std::shared_ptr<Job>& job) {
    busy_ = false;
    if (!job->error.empty()) {
        s_.overlay.dismiss();
        showError(job->error);
        return;
    }
    if (job->offerPdf) {
        s_.overlay.dismiss();
        offerPdf(job->file);
        return;
    }
    s_.overlay.showSuccess(kExportedText);
}

void ExportFlow::offerPdf(const fs::path& file) {
    AlertRequest alert;
    alert.title = "PDF Exported";
    alert.message = "Saved as \"" + file.filename().string() + "\" in Plakio's documents.";
    alert.style = AlertStyle::Success;
    std::weak_ptr<int> alive = alive_;
    alert.actions.push_back({"Open", AlertActionStyle::Default, [this, alive, file](const auto&) {
                                 if (alive.expired()) return;
                                 if (!s_.urls.open("file://" + file.string()))
                                     showError("No application could open \"" + file.filename().string() +
                                               "\".");
                             }});
    alert.actions.push_back({"Save a Copy", AlertActionStyle::Default, [this, alive, file](const auto&) {
                                 if (alive.expired()) return;
                                 s_.destination.chooseFile(
                                     {suggestedName(ExportFormat::Pdf), ExportFormat::Pdf},
                                     [this, alive, file](std::optional<fs::path> copy) {
                                         if (alive.expired() || !copy) return;
                                         auto bytes = readFile(file);
                                         if (bytes && writeFileAtomically(*copy, *bytes))
                                             s_.overlay.showSuccess(kExportedText);
                                         else
                                             showError("\"" + copy->filename().string() +
                                                       "\" could not be written.");
                                     });
                             }});
    alert.actions.push_back({"Close", AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(alert));
}

void ExportFlow::showError(const std::string& message) {
    AlertRequest error;
    error.title = kExportErrorTitle;
    error.message = message;
    error.style = AlertStyle::Error;
    error.actions.push_back({kOkButton, AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(error));
}

} // namespace plakio::exporting
