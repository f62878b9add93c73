#pragma once
// Where a finished picture goes besides a file: the photo album, the printer, mail, and the social
// services. On a desktop there is no account or app of the services to hand a picture to, so a social
// share saves the picture into the album first, then opens the service's web composer with the text
// through the desktop's URL opener and tells the user where the picture is to attach it; Instagram, which
// has no web composer, gets its app address only where the desktop knows a handler, and otherwise the
// user is told where the picture is. Every outcome the user must know of is shown: nothing fails quietly,
// and nothing only handed over is called sent.
#include "platform/queue.h"
#include "platform/services.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plakio::exporting {

enum class ShareOrigin { Editor, Gallery };

struct ShareServices {
    MainQueue& queue;
    AlertService& alerts;
    ProgressOverlay& overlay;
    UrlOpener& urls;
    PhotoAlbum& album;
    MailComposer& mail;
    PrintController& print;
};

// Texts and names the user sees.
inline constexpr const char* kTweetFromEditor = "Check out my creation! :)";
inline constexpr const char* kTweetFromGallery = "Check out my new logo! :)";
// A full-width number sign and the product's name.
inline constexpr const char* kShareCaption = "\xEF\xBC\x83Plakio";
inline constexpr const char* kPrintJobName = "Plakio";
inline constexpr const char* kMailMimeType = "image/png";
inline constexpr const char* kMailFileName = "Drawing.png";
inline constexpr const char* kAlbumSavedText = "Image saved to Camera Roll";
inline constexpr const char* kAlbumFailedText =
    "Image Cannot be saved. \n Go to Settings and allow Plakio to access Photos";
inline constexpr const char* kNoMailTitle = "Oops";
inline constexpr const char* kNoMailMessage =
    "You can't send an email right now. Make sure your device has an Internet connection and you have at "
    "least one email account setup.";
inline constexpr const char* kNoMailButton = "OK";
inline constexpr const char* kMailHandedOverText = "Opened in your mail program";
inline constexpr const char* kMailFailedTitle = "Mail Not Opened";
inline constexpr const char* kPrintUnavailableTitle = "Printing Unavailable";
inline constexpr const char* kPrintUnavailableMessage =
    "No printer is set up on this computer. Add one in the system's printer settings and try again.";
inline constexpr const char* kPrintFailedTitle = "Printing Failed";
inline constexpr const char* kPrintHandedOverText = "Handed to the printer";
inline constexpr const char* kAttachPictureTitle = "Attach Your Picture";
inline constexpr const char* kShowPictureButton = "Show Picture";
inline constexpr const char* kCloseButton = "Ok";

// Percent-encoding of UTF-8 text for a URL's query: everything but letters, digits and "-._~" is
// escaped, the characters !*'();:@&=+$,/?%#[] among them.
std::string urlEncode(std::string_view text);
// Instagram's library address with the caption; the asset's address only when there is one (never a
// placeholder for a missing value).
std::string instagramUrl(const std::optional<std::string>& assetPath, const std::string& caption);
std::string tweetComposerUrl(const std::string& text);
std::string facebookComposerUrl();
// A local file as a file:// address.
std::string fileUrl(const std::filesystem::path& file);

class ShareTargets {
  public:
    // `picture` gives the image to deliver, PNG-encoded, at its native size; nothing when it cannot be
    // drawn.
    ShareTargets(ShareServices services, ShareOrigin origin, std::function<std::optional<Bytes>()> picture);
    ~ShareTargets();
    ShareTargets(const ShareTargets&) = delete;
    ShareTargets& operator=(const ShareTargets&) = delete;

    const char* tweetText() const;

    // The chooser's "Save Doc": into the album; the success text only once the file is written whole.
    void saveToAlbum();
    // The print dialog; `finished` runs on every outcome (done, cancelled, failed, unavailable).
    void print(std::function<void()> finished = {});
    // The mail program with the picture attached as "Drawing.png".
    void mail();
    void shareToFacebook();
    void shareToTwitter();
    void shareToInstagram();

  private:
    enum class Service { Facebook, Twitter, Instagram };
    void shareThroughAlbum(Service service);
    void handOver(Service service, const std::filesystem::path& saved);
    void tellWhereThePictureIs(const std::string& title, const std::string& message,
                               const std::filesystem::path& saved);
    void alert(const std::string& title, const std::string& message, const std::string& button);
    std::optional<Bytes> take();

    ShareServices s_;
    ShareOrigin origin_;
    std::function<std::optional<Bytes>()> picture_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::exporting
