#pragma once
// The export chooser and what its choices do, for the editor (the live canvas) and the gallery (a
// project's flat copy): JPG, PNG and PDF at the native or a custom size, and the custom-size dialog
// with its aspect lock. Every finished file goes where the user says (on a desktop, a save dialog that
// starts in the Pictures folder or where the last export went); the PDF is first written as "name.pdf"
// in the documents directory, then copied there, and offered to open or to save another copy.
// "Image Exported" appears only once the file is on disk.
#include "export/export_destination.h"
#include "export/export_image.h"
#include "export/share_targets.h"
#include "platform/device.h"
#include "platform/queue.h"
#include "platform/services.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::exporting {

struct ExportServices {
    MainQueue& queue;
    BackgroundQueue& background;
    AlertService& alerts;
    ProgressOverlay& overlay;
    UrlOpener& urls;
    ExportDestination& destination;
    // Shared: an encode still running on the background queue keeps them alive.
    std::shared_ptr<const ImageCodec> codec;
    std::shared_ptr<const Renderer> renderer;
    DeviceInfo device;
    std::filesystem::path documentsDirectory;
    // The album, mail, printing and the social services; without them the chooser offers files only.
    const ShareServices* share = nullptr;
    ShareOrigin origin = ShareOrigin::Editor;
};

struct Bubble {
    BubbleId id;
    std::string icon;
    std::string title; // for screen readers and tooltips
};
// The file bubbles.
const std::vector<Bubble>& exportBubbles();
// The bubbles a chooser with or without the sharing services shows: with them, the social services
// before the files and the album after them.
std::vector<Bubble> bubblesFor(bool withSharing);

// The ring's radius and each bubble's, in points, by screen class.
struct RingGeometry {
    double ringRadius;
    double bubbleRadius;
};
RingGeometry ringGeometryFor(const DeviceInfo& device);
// Where bubble `index` of `count` stands, as a step of one point from the ring's centre towards it: the
// first at the top, the others clockwise at equal angles.
Point bubbleDirection(int index, int count);

// Where the chooser's ring stands and where its veil begins, in the screen's points.
struct ChooserPlacement {
    Point centre;
    double veilTop = 0;
};
// The editor's: on the middle of its touch area (the working area above the toolbar), the veil from
// below the title bar down, so the title stays readable.
ChooserPlacement editorChooserPlacement(const Rect& touchArea, double titleBarBottom);
// How far down the gallery's carousel (of `carouselHeight` points) its ring stands: below the middle by
// half a band when two bands show (the middle is then between two projects), by an eighth of one
// otherwise, but never so low that the ring's lowest bubble leaves the carousel. The gallery has no veil.
double galleryChooserCentreY(double carouselHeight, double bandHeight, int bandsShown, const RingGeometry& ring);

// Texts the user sees.
inline constexpr const char* kExportedText = "Image Exported";
inline constexpr const char* kExportingText = "Exporting";
inline constexpr const char* kExportErrorTitle = "Exporting Error";
inline constexpr const char* kExportSizeErrorMessage = "Please input exporting size greater than 200 pixels";
inline constexpr const char* kOkButton = "Ok";
inline constexpr const char* kPdfFileName = "name.pdf";
// The format choice's printing button: on a desktop it prints on the system's printers, not through an
// Apple service.
inline constexpr const char* kPrintButton = "Print";
// The format choice's printing waits this long after its alert has gone, in seconds.
inline constexpr double kPrintDelay = 0.1;

// What an export is named after when its project has no title (or one of nothing but dots and spaces).
inline constexpr const char* kDefaultTitle = "Plakio Banner";
std::string titleOrDefault(const std::optional<std::string>& title);

class ExportFlow {
  public:
    // `source` draws the project's picture at the pixel size asked for, the native size or a custom size
    // of its proportions (nothing when it cannot); a source that has only the native picture (a flat copy)
    // returns that, and it is resampled. `title` names the proposed file.
    using Source = std::function<std::optional<Image>(PixelSize size)>;
    ExportFlow(ExportServices services, Source source, PixelSize native, std::string title);
    ~ExportFlow();
    ExportFlow(const ExportFlow&) = delete;
    ExportFlow& operator=(const ExportFlow&) = delete;

    PixelSize nativeSize() const { return native_; }
    // The title the proposed file is named after (a project's title is known only once it has loaded).
    void setTitle(std::string title) { title_ = std::move(title); }
    std::optional<PixelSize> customSize() const { return custom_; }

    // The chooser.
    bool isChooserOpen() const { return chooserOpen_; }
    // False (and the user told why) when the project has no size to export.
    bool openChooser();
    void closeChooser();
    // A bubble's choice: the chooser closes and the choice runs.
    void choose(BubbleId bubble);
    // The bubbles this chooser shows, in order.
    std::vector<Bubble> bubbles() const { return bubblesFor(static_cast<bool>(share_)); }
    // The keyboard's way through the open chooser: one bubble is highlighted, the first as it opens;
    // arrows and Tab move the highlight round the ring (past the last comes the first), Enter chooses.
    std::size_t highlightedBubble() const { return highlighted_; }
    void moveHighlight(int steps);
    void chooseHighlighted();

    // The custom-size dialog and, once a size is accepted, the format choice.
    void customSizeAction();
    void exportWithNewSize();
    // Runs one export at the current size (native, or the custom size, which it then clears).
    void exportAs(ExportFormat format);
    // Prints the native-size picture; the custom size is cleared whatever the outcome.
    void print();
    // The sharing targets for this picture; nothing without the sharing services.
    ShareTargets* shareTargets() const { return share_.get(); }

    // An export between its start and its outcome.
    bool isBusy() const { return busy_; }

  private:
    struct Job;
    // Asks the save dialog; `chosen` gets the file with the format's extension, once the user agreed
    // to replace one that is already there. Cancelling ends it quietly; an unusable answer is shown.
    void chooseTarget(const SaveRequest& request, std::function<void(std::filesystem::path)> chosen);
    void write(ExportFormat format, std::filesystem::path file, std::optional<PixelSize> size);
    void finish(const std::shared_ptr<Job>& job);
    void offerPdf(const std::filesystem::path& file);
    void savePdfCopy();
    void showError(const std::string& message);
    std::string suggestedName(ExportFormat format) const;

    ExportServices s_;
    Source source_;
    PixelSize native_;
    std::string title_;
    std::optional<PixelSize> custom_;
    std::unique_ptr<ShareTargets> share_;
    bool chooserOpen_ = false;
    std::size_t highlighted_ = 0;
    bool busy_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::exporting
