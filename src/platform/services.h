#pragma once
// The services the logic asks of the platform. Each has a Qt implementation and a recording fake.
#include "platform/color.h"
#include "platform/files.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio {

// --- Alerts -------------------------------------------------------------------------------------
enum class AlertStyle { Plain, Info, Warning, Error, Success, Edit };
enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertTextField {
    std::string placeholder;
    std::string text;
    bool numeric = false;
};

struct AlertAction {
    std::string title;
    AlertActionStyle style = AlertActionStyle::Default;
    // Receives the current texts of the alert's fields.
    std::function<void(const std::vector<std::string>& fieldTexts)> handler;
};

struct AlertRequest {
    std::string title;
    std::string message;
    AlertStyle style = AlertStyle::Plain;
    std::vector<AlertTextField> textFields;
    std::vector<AlertAction> actions;
    // Checked before an action that is not a cancel runs; a non-empty answer is shown and the alert stays.
    std::function<std::string(const std::vector<std::string>& fieldTexts)> validation;
    // Runs after the user edits field `edited` and returns the texts every field shows next (a size
    // dialog keeps its two fields in proportion). Texts set this way count as no edit.
    std::function<std::vector<std::string>(size_t edited, const std::vector<std::string>& fieldTexts)>
        fieldEdited;
    // An icon above the text, by resource name, and the colour of the alert's accents; none by default.
    std::string iconName;
    std::optional<Color> tintColor;
    // A sound of the resources, by file name, played as the alert shows; none by default.
    std::string soundName;
};

class AlertService {
  public:
    virtual ~AlertService() = default;
    virtual void show(AlertRequest request) = 0;
};

// --- Progress overlay ---------------------------------------------------------------------------
class ProgressOverlay {
  public:
    virtual ~ProgressOverlay() = default;
    virtual void showProgress(const std::string& status) = 0;
    virtual void showSuccess(const std::string& text) = 0;
    virtual void showError(const std::string& text) = 0;
    virtual void dismiss() = 0;
};

// --- URLs, mail, review -------------------------------------------------------------------------
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual bool canOpen(const std::string& url) const = 0;
    virtual bool open(const std::string& url) = 0;
};

struct MailAttachment {
    Bytes data;
    std::string mimeType;
    std::string fileName;
};

struct MailRequest {
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
    bool bodyIsHtml = false;
    std::vector<MailAttachment> attachments;
};

// `HandedOver`: a desktop mail program took the message; whether the user then sends it happens there,
// out of our sight, so it is never reported as sent.
enum class MailResult { Cancelled, Saved, Sent, HandedOver, Failed };

class MailComposer {
  public:
    virtual ~MailComposer() = default;
    // False where no mail client or account exists: then nothing can be composed.
    virtual bool canSendMail() const = 0;
    virtual void compose(MailRequest request,
                         std::function<void(MailResult, const std::string& error)> done) = 0;
};

class ReviewRequester {
  public:
    virtual ~ReviewRequester() = default;
    virtual bool isAvailable() const = 0;
    virtual void requestReview() = 0;
};

// --- Trash ----------------------------------------------------------------------------------------
struct TrashResult {
    bool trashed = false;
    // Why not, in words for the user.
    std::string error;
};

// The desktop's trash, where a deleted file or folder can still be restored from, and deletion for good
// where there is none.
class Trash {
  public:
    virtual ~Trash() = default;
    virtual TrashResult moveToTrash(const std::filesystem::path& path) = 0;
    // `trashed` here means gone: removed with everything in it.
    virtual TrashResult deletePermanently(const std::filesystem::path& path) = 0;
};

// --- Printing -------------------------------------------------------------------------------------
struct PrintJob {
    // The picture to print, PNG-encoded.
    Bytes png;
    std::string jobName;
    bool duplexLongEdge = true;
    bool showsPageRange = true;
};

enum class PrintOutcome { Completed, Cancelled, Failed };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Cancelled;
    // For a failure: where the error comes from, its code and a sentence for the user.
    std::string errorDomain;
    long errorCode = 0;
    std::string message;
};

// The print dialog with the printers of the system; the job is handed to the printing system when the
// user confirms. `done` is called once, on the main thread.
class PrintController {
  public:
    virtual ~PrintController() = default;
    // False where no printer can be reached at all.
    virtual bool isPrintingAvailable() const = 0;
    virtual bool canPrintData(const Bytes& data) const = 0;
    virtual void present(PrintJob job, std::function<void(const PrintResult&)> done) = 0;
};

// --- Photo album ----------------------------------------------------------------------------------
struct AlbumResult {
    // The file the picture is in, present only once it was written and read back whole.
    std::optional<std::filesystem::path> file;
    std::string error;
};

// The user's album of pictures. A picture is always added as a new file, never over another.
class PhotoAlbum {
  public:
    virtual ~PhotoAlbum() = default;
    virtual std::filesystem::path directory() const = 0;
    // `done` is called once, on the main thread, after the write finished or failed.
    virtual void writeImage(Bytes png, std::function<void(const AlbumResult&)> done) = 0;
};

// --- Clipboard ------------------------------------------------------------------------------------
// What the system's clipboard holds, as far as the editor writes and reads it: Plakio's own layer data
// (for a paste in Plakio), a picture as PNG (for other programs, and from them) and plain text.
inline constexpr const char* kLayerClipboardType = "application/x-plakio-layer";

struct ClipboardContent {
    std::optional<Bytes> layer;
    std::optional<Bytes> imagePng;
    std::optional<std::string> text;
};

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces what the clipboard holds.
    virtual void put(const ClipboardContent& content) = 0;
    virtual ClipboardContent contents() const = 0;
};

// --- Image picker -------------------------------------------------------------------------------
enum class ImagePickerSource { PhotoLibrary, Camera };

struct ImagePickerRequest {
    ImagePickerSource source = ImagePickerSource::PhotoLibrary;
    bool allowsEditing = false;
    // Full screen on phones; a tablet may show the picker in a popover.
    bool fullScreen = true;
    bool animated = true;
};

// What the user picked: the photo as its file's bytes (PNG or JPEG), unedited. Empty when the picker
// could not hand the photo over.
struct PickedMedia {
    Bytes originalImage;
};

class ImagePicker;

class ImagePickerDelegate {
  public:
    virtual ~ImagePickerDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(ImagePicker& picker, const PickedMedia& media) = 0;
    virtual void imagePickerControllerDidCancel(ImagePicker& picker) = 0;
    // The picker could not be shown at all (a desktop's file dialog that failed to load): the request is
    // over, as after a cancel, and the user must be told.
    virtual void imagePickerControllerDidFail(ImagePicker& picker) = 0;
};

// The system's photo picker: the library everywhere, the camera only where one exists. The delegate is
// told once per presentation and must stay alive until then or until the picker is dismissed.
class ImagePicker {
  public:
    virtual ~ImagePicker() = default;
    virtual bool isSourceTypeAvailable(ImagePickerSource source) const = 0;
    virtual void present(const ImagePickerRequest& request, ImagePickerDelegate& delegate) = 0;
    virtual void dismiss(bool animated) = 0;
};

} // namespace plakio
