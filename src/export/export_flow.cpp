/*
 * Runs an export from the bubble chooser to the written file. A bubble starts a format export,
 * opens the custom-size alerts or hands over to the sharing targets; exportAs takes the one-off
 * custom size and asks the destination for a file, chooseTarget settles its extension, refuses
 * folders and asks before replacing, and write draws the picture on the main thread, encodes and
 * commits it on the background queue and posts finish back. busy_ keeps one export or dialog at a
 * time, and each deferred callback holds a weak pointer to alive_ and does nothing once the flow
 * is gone.
 */
#include "export/export_flow.h"

#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <mutex>
#include <system_error>

namespace plakio::exporting {

namespace fs = std::filesystem;

const std::vector<Bubble>& exportBubbles() {
    // Built once, on first use: one bubble per export format row, in row order, then the custom
    // size.
    static const std::vector<Bubble> bubbles = [] {
        std::vector<Bubble> out;
        for (const ExportFormatRow& row : exportFormats()) out.push_back({row.bubble, row.bubbleIcon, row.bubbleTitle});
        out.push_back({BubbleId::CustomSize, "customExport", "Export in a Custom Size"});
        return out;
    }();
    return bubbles;
}

std::vector<Bubble> bubblesFor(bool withSharing) {
    // With sharing, the three share bubbles lead, the export bubbles follow and the album comes
    // last.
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

namespace {

// What the user is told when `file` could not be written, with the system's reason when it gave one.
std::string notWritten(const fs::path& file, int error) {
    // The message names the file and its whole parent path; an error of 0 adds no system reason.
    return "\"" + file.filename().string() + "\" could not be written to " + file.parent_path().string() +
           (error ? ": " + systemReason(error) : std::string()) + ".";
}

// Empty when `to` holds what `from` holds; otherwise what the user is told.
std::string copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // The error code of the folder creation is not checked; only the read and the write decide the
    // result.
    if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
    const auto bytes = readFile(from);
    // An unreadable source has no system reason to give.
    if (!bytes) return notWritten(to, 0);
    AtomicFileWriter writer(to);
    // The write and the commit must both succeed; otherwise the target is reported with the
    // writer's error.
    if (writer.write(bytes->data(), bytes->size()) && writer.commit()) return {};
    return notWritten(to, writer.error());
}

} // namespace

RingGeometry ringGeometryFor(const DeviceInfo& device) {
    // A pad gets its own ring whatever its screen; phones go by the screen's longer side: up to
    // 568, exactly 667, or anything else.
    if (device.idiom == Idiom::Pad) return {240, 45};
    const double height = std::max(device.screenSize.width, device.screenSize.height);
    if (height <= 568) return {145, 30};
    if (height == 667) return {150, 30};
    return {170, 30};
}

Point bubbleDirection(int index, int count) {
    if (count <= 0) return {0, -1};
    // Bubbles spread evenly starting at (0, -1): index 1 of 4 points along (1, 0), index 2 of 4
    // along (0, 1).
    const double angle = -std::numbers::pi / 2 + index * 2 * std::numbers::pi / count;
    return {std::cos(angle), std::sin(angle)};
}

ChooserPlacement editorChooserPlacement(const Rect& touchArea, double titleBarBottom) {
    // A title bar edge that is negative, infinite or NaN gives 0.
    return {touchArea.center(), std::isfinite(titleBarBottom) ? std::max(0.0, titleBarBottom) : 0.0};
}

double galleryChooserCentreY(double carouselHeight, double bandHeight, int bandsShown, const RingGeometry& ring) {
    if (!(carouselHeight > 0) || !std::isfinite(carouselHeight)) return 0;
    // Two or more bands drop the centre by half a band, fewer by an eighth; without a usable band
    // height the drop is 0.
    const double drop = bandHeight > 0 && std::isfinite(bandHeight) ? (bandsShown >= 2 ? bandHeight / 2 : bandHeight / 8) : 0;
    const double lowest = carouselHeight - ring.ringRadius - ring.bubbleRadius;
    // The centre stays between the carousel's middle and the lowest point where the ring still
    // fits: height 400, drop 50 and ring plus bubble radius 200 give max(200, min(250, 200)) =
    // 200.
    return std::max(carouselHeight / 2, std::min(carouselHeight / 2 + drop, lowest));
}

// One export on its way: the picture is drawn on the main thread (the view tree lives there), encoded
// and written on the background queue, and reported back on the main thread.
struct ExportFlow::Job {
    ExportFormat format;
    fs::path file;
    // Where the user asked for a PDF: a copy of `file`, the documents' "name.pdf".
    std::optional<fs::path> copy;
    Image picture;
    PixelSize native;
    std::optional<PixelSize> size;
    // Held shared, so the codec and renderer stay alive with the job on the background queue.
    std::shared_ptr<const ImageCodec> codec;
    std::shared_ptr<const Renderer> renderer;
    // Empty on success; otherwise what finish shows the user.
    std::string error;
};

ExportFlow::ExportFlow(ExportServices services, Source source, PixelSize native, std::string title)
    : s_(std::move(services)), source_(std::move(source)), native_(native), title_(std::move(title)) {
    // Sharing targets exist only with a share service; without them the share bubbles and print do
    // nothing, and the print action is not offered.
    if (s_.share)
        share_ = std::make_unique<ShareTargets>(*s_.share, s_.origin, [this]() -> std::optional<Bytes> {
            // Shared pictures are the project's own pixels.
            std::optional<Image> picture = source_ ? source_(native_) : std::nullopt;
            // No source, or a null picture, means nothing to share.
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
    // Each opening highlights the first bubble again.
    highlighted_ = 0;
    return true;
}

void ExportFlow::moveHighlight(int steps) {
    const auto count = static_cast<long>(bubbles().size());
    if (!chooserOpen_ || count == 0) return;
    // Wraps both ways: 9 bubbles, highlight 0 and a step of -1 give ((0 - 1) % 9 + 9) % 9 = 8.
    highlighted_ = static_cast<std::size_t>(((static_cast<long>(highlighted_) + steps) % count + count) % count);
}

void ExportFlow::chooseHighlighted() {
    const std::vector<Bubble> shown = bubbles();
    // Nothing happens while the chooser is closed or when the highlight lies past the list.
    if (!chooserOpen_ || highlighted_ >= shown.size()) return;
    choose(shown[highlighted_].id);
}

void ExportFlow::closeChooser() {
    if (!chooserOpen_) return;
    chooserOpen_ = false;
    plakioLog("All Bubbles hidden");
}

void ExportFlow::choose(BubbleId bubble) {
    closeChooser();
    // Format bubbles are found through the format rows; the switch handles the rest.
    if (const ExportFormatRow* row = rowForBubble(bubble)) {
        plakioLog("%s", row->logLine);
        exportAs(row->format);
        return;
    }
    switch (bubble) {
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
    default: // the file formats, chosen above
        break;
    }
}

void ExportFlow::print() {
    // Printing takes the native picture: a custom size is for files, and goes with this hand-off too.
    custom_.reset();
    if (!share_) return;
    // The completion runs only while the flow still exists; it clears custom_ once more when
    // printing is done.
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
    // The field callback holds a copy of the native size, not the flow.
    const PixelSize native = native_;
    alert.fieldEdited = [native](size_t field, const std::vector<std::string>& texts) {
        // With fewer than two fields the texts come back untouched.
        if (texts.size() < 2) return texts;
        const bool height = field == 1;
        // The edited field's text and the native size decide both fields' texts; field 1 is the
        // height, any other the width.
        const FieldTexts locked = lockAspect(texts[height ? 1 : 0], height, native);
        return std::vector<std::string>{locked.width, locked.height};
    };
    std::weak_ptr<int> alive = alive_;
    alert.actions.push_back({"Export in this Size", AlertActionStyle::Default,
                             [this, alive](const std::vector<std::string>& texts) {
                                 if (alive.expired() || texts.size() < 2) return;
                                 const ExportSizeChoice choice = acceptExportSize(texts[0], texts[1]);
                                 // The custom size is taken from the choice before the refusal is
                                 // checked.
                                 custom_ = choice.custom;
                                 if (choice.refused) {
                                     AlertRequest error;
                                     error.title = kExportErrorTitle;
                                     error.message = kExportSizeErrorMessage;
                                     error.style = AlertStyle::Warning;
                                     // The warning sound plays only when exporting from the
                                     // gallery.
                                     if (s_.origin == ShareOrigin::Gallery) error.soundName = kSizeErrorSound;
                                     error.actions.push_back({kOkButton, AlertActionStyle::Cancel, {}});
                                     s_.alerts.show(std::move(error));
                                     return;
                                 }
                                 // With the size accepted, the format is asked next.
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
    alert.tintColor = colorFromHex("#5ca4d7", 1);
    std::weak_ptr<int> alive = alive_;
    // Each choice runs on the next turn, once the alert has gone.
    for (const ExportFormatRow& row : exportFormats()) {
        const ExportFormat format = row.format;
        alert.actions.push_back({row.shortName, AlertActionStyle::Default, [this, alive, format](const auto&) {
                                     s_.queue.post([this, alive, format] {
                                         if (!alive.expired()) exportAs(format);
                                     });
                                 }});
    }
    // Print is offered only with sharing targets; it waits one turn and then kPrintDelay before
    // print() runs.
    if (share_)
        alert.actions.push_back({kPrintButton, AlertActionStyle::Default, [this, alive](const auto&) {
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

std::string titleOrDefault(const std::optional<std::string>& title) {
    // A missing or empty title gives kDefaultTitle.
    return title && !title->empty() ? *title : std::string(kDefaultTitle);
}

std::string ExportFlow::suggestedName(ExportFormat format) const {
    std::string name;
    for (char c : title_) {
        // Characters that file systems or desktops refuse in a name become spaces.
        const bool refused = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                             c == '<' || c == '>' || c == '|' || (static_cast<unsigned char>(c) < 0x20);
        // A title "a/b:c" gives "a b c".
        name += refused ? ' ' : c;
    }
    const auto begin = name.find_first_not_of(" .");
    const auto end = name.find_last_not_of(" .");
    // Spaces and dots are cut from both ends, so " .a. " gives "a"; a title of only those, or an
    // empty one, gives kDefaultTitle.
    name = begin == std::string::npos ? std::string(kDefaultTitle) : name.substr(begin, end - begin + 1);
    // The name is cut to 120 bytes before the extension is added.
    if (name.size() > 120) name.resize(120);
    return name + "." + extensionFor(format);
}

void ExportFlow::exportAs(ExportFormat format) {
    // While another export or save dialog is under way the request is dropped, and the custom size
    // stays for later.
    if (busy_) return;
    // A custom size applies to exactly one export, whatever its outcome.
    const std::optional<PixelSize> size = std::exchange(custom_, std::nullopt);
    // Set before the dialog opens; chooseTarget clears it when the answer comes, so write can set
    // it again.
    busy_ = true;
    chooseTarget({suggestedName(format), format, kExportButton},
                 [this, format, size](fs::path file) { write(format, std::move(file), size); });
}

void ExportFlow::chooseTarget(const SaveRequest& request, std::function<void(fs::path)> chosen) {
    std::weak_ptr<int> alive = alive_;
    const ExportFormat format = request.format;
    s_.destination.chooseFile(request, [this, alive, format, chosen](SaveAnswer answer) {
        // A flow gone by the time of the answer is left alone, busy_ included.
        if (alive.expired()) return;
        busy_ = false;
        // A plain cancel shows nothing; an unusable answer shows its reason.
        if (!answer.file) {
            if (!answer.problem.empty()) showError(answer.problem);
            return;
        }
        const fs::path file = withExtension(*answer.file, format);
        std::error_code ec;
        // The link itself is looked at: a symbolic link to a folder counts as an existing file and
        // is asked about, not refused.
        const auto status = fs::symlink_status(file, ec);
        if (fs::is_directory(status)) {
            showError("\"" + file.filename().string() + "\" is a folder. Choose a file name to export to.");
            return;
        }
        // A file that does not exist yet is written without asking.
        if (!fs::exists(status)) {
            chosen(file);
            return;
        }
        AlertRequest ask;
        ask.title = "Replace \"" + file.filename().string() + "\"?";
        ask.message = "A file with this name already exists in \"" + file.parent_path().filename().string() +
                      "\". Replacing it overwrites what it holds.";
        ask.style = AlertStyle::Warning;
        // Replace captures only the callback and the weak pointer, so it does nothing once the
        // flow is gone.
        ask.actions.push_back({"Replace", AlertActionStyle::Destructive, [alive, file, chosen](const auto&) {
                                   if (!alive.expired()) chosen(file);
                               }});
        ask.actions.push_back({"Cancel", AlertActionStyle::Cancel, {}});
        s_.alerts.show(std::move(ask));
    });
}

void ExportFlow::write(ExportFormat format, fs::path file, std::optional<PixelSize> size) {
    if (busy_) return;
    // Drawn at the size of the file: a custom size larger than the project's stays sharp.
    std::optional<Image> picture = source_ ? source_(exportSize(native_, size)) : std::nullopt;
    // A failed drawing ends the export before busy_ is set, so no progress is shown.
    if (!picture || picture->isNull()) {
        showError("The project's picture could not be drawn, so nothing was exported.");
        return;
    }
    busy_ = true;
    s_.overlay.showProgress(kExportingText);
    // A PDF is made as the documents' "name.pdf" first; the user's file is a copy of it.
    const bool pdf = format == ExportFormat::Pdf;
    // A PDF is encoded into the documents folder's kPdfFileName; the chosen file becomes
    // job->copy.
    fs::path encoded = pdf ? s_.documentsDirectory / kPdfFileName : file;
    auto job = std::make_shared<Job>(
        Job{format, std::move(encoded), {}, std::move(*picture), native_, size, s_.codec, s_.renderer, {}});
    if (pdf) job->copy = std::move(file);
    std::weak_ptr<int> alive = alive_;
    MainQueue& queue = s_.queue;
    // The job, shared between both queues, carries everything the background step reads; the main
    // queue is captured by reference.
    s_.background.async([job, alive, &queue, this] {
        std::error_code ec;
        if (job->file.has_parent_path()) fs::create_directories(job->file.parent_path(), ec);
        // Encoded straight into the file beside the target, which takes its place once complete.
        AtomicFileWriter writer(job->file);
        const ExportedFile exported = exportPicture(job->picture, job->native, job->format, job->size, *job->codec,
                                                    *job->renderer, writer);
        job->picture = {}; // the memory goes back before the flush
        // Only an encoding that succeeded is committed.
        const bool written = exported ? writer.commit() : false;
        // Errors rank: a writer problem first, then the encoder's own error, then the PDF copy; an
        // empty error means done.
        if (!written && (exported || !writer.isOpen() || writer.failed()))
            job->error = notWritten(job->file, writer.error());
        else if (!exported)
            job->error = exported.error;
        else if (job->copy)
            job->error = copyFile(job->file, *job->copy);
        // The result goes back to the main queue, and only to a flow that still exists.
        queue.post([job, alive, this] {
            if (!alive.expired()) finish(job);
        });
    });
}

void ExportFlow::finish(const std::shared_ptr<Job>& job) {
    // Cleared on every outcome before anything is shown.
    busy_ = false;
    if (!job->error.empty()) {
        s_.overlay.dismiss();
        showError(job->error);
        return;
    }
    // A PDF gets its own offer instead of the success notice.
    if (job->copy) {
        s_.overlay.dismiss();
        offerPdf(*job->copy);
        return;
    }
    s_.overlay.showSuccess(kExportedText);
}

void ExportFlow::offerPdf(const fs::path& file) {
    AlertRequest alert;
    alert.title = "PDF Exported";
    alert.message = "Saved as \"" + file.filename().string() + "\" in \"" +
                    file.parent_path().filename().string() + "\".";
    alert.style = AlertStyle::Success;
    std::weak_ptr<int> alive = alive_;
    alert.actions.push_back({"Open", AlertActionStyle::Default, [this, alive, file](const auto&) {
                                 if (alive.expired()) return;
                                 // Opened through a file URL built from the plain path; a refusal
                                 // is shown as an error.
                                 if (!s_.urls.open("file://" + file.string()))
                                     showError("No application could open \"" + file.filename().string() +
                                               "\".");
                             }});
    alert.actions.push_back({"Save a Copy", AlertActionStyle::Default, [this, alive](const auto&) {
                                 if (!alive.expired()) savePdfCopy();
                             }});
    alert.actions.push_back({"Close", AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(alert));
}

void ExportFlow::savePdfCopy() {
    if (busy_) return;
    busy_ = true;
    // The file the last PDF export made, copied to where the user now chooses.
    const fs::path staged = s_.documentsDirectory / kPdfFileName;
    // Uses the "Save" label and the same folder and replace checks as an export.
    chooseTarget({suggestedName(ExportFormat::Pdf), ExportFormat::Pdf, kSaveButton},
                 [this, staged](fs::path copy) {
                     if (const std::string error = copyFile(staged, copy); !error.empty())
                         showError(error);
                     else
                         s_.overlay.showSuccess(kExportedText);
                 });
}

void ExportFlow::showError(const std::string& message) {
    AlertRequest error;
    error.title = kExportErrorTitle;
    error.message = message;
    error.style = AlertStyle::Error;
    // One OK button with no action of its own.
    error.actions.push_back({kOkButton, AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(error));
}

} // namespace plakio::exporting
