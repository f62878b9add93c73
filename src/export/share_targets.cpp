/*
 * Builds the addresses a share needs and delivers the PNG that `picture_` draws to the album, the
 * printer, the mail program or a social service. Each action takes the picture first and ends with
 * an alert if that fails. Service callbacks may run after the object is gone, so each one captures
 * a weak pointer to `alive_`, which is released with the object, and does nothing once that
 * pointer has expired. Social shares write to the album first and call handOver only from that
 * callback.
 */
#include "export/share_targets.h"

#include "platform/log.h"

namespace plakio::exporting {

namespace fs = std::filesystem;

namespace {

// Indexed by the Service enumerator's value, so Facebook must stay 0 and Twitter 1; any other
// value names Instagram.
const char* serviceName(int service) {
    switch (service) {
    case 0:
        return "Facebook";
    case 1:
        return "Twitter";
    default:
        return "Instagram";
    }
}

std::string place(const fs::path& saved) {
    return "\"" + saved.filename().string() + "\" in \"" + saved.parent_path().string() + "\"";
}

} // namespace

std::string urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Each byte grows to at most three characters (%XX), so one reservation covers the worst case.
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                           byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string instagramUrl(const std::optional<std::string>& assetPath, const std::string& caption) {
    std::string url = "instagram://library?";
    // An empty path is treated like a missing one, and the & separator is added only together with
    // it.
    if (assetPath && !assetPath->empty()) url += "AssetPath=" + urlEncode(*assetPath) + "&";
    return url + "InstagramCaption=" + urlEncode(caption);
}

std::string tweetComposerUrl(const std::string& text) {
    return "https://twitter.com/intent/tweet?text=" + urlEncode(text);
}

std::string facebookComposerUrl() {
    return "https://www.facebook.com/";
}

std::string fileUrl(const fs::path& file) {
    std::string url = "file://";
    for (char c : fs::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~')
            url += c;
        else
            url += urlEncode(std::string_view(&c, 1));
    }
    return url;
}

ShareTargets::ShareTargets(ShareServices services, ShareOrigin origin,
                           std::function<std::optional<Bytes>()> picture)
    : s_(services), origin_(origin), picture_(std::move(picture)) {}

ShareTargets::~ShareTargets() = default;

const char* ShareTargets::tweetText() const {
    return origin_ == ShareOrigin::Editor ? kTweetFromEditor : kTweetFromGallery;
}

std::optional<Bytes> ShareTargets::take() {
    // An empty function or empty bytes count as a failed drawing, the same as getting nothing
    // back.
    std::optional<Bytes> png = picture_ ? picture_() : std::nullopt;
    if (!png || png->empty()) {
        alert("Nothing to Share", "The project's picture could not be drawn.", kCloseButton);
        return std::nullopt;
    }
    return png;
}

void ShareTargets::alert(const std::string& title, const std::string& message, const std::string& button) {
    AlertRequest request;
    request.title = title;
    request.message = message;
    request.style = AlertStyle::Warning;
    request.actions.push_back({button, AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(request));
}

void ShareTargets::saveToAlbum() {
    plakioLog("Save Doc");
    auto png = take();
    if (!png) return;
    // The callback may arrive after this object is destroyed; the weak pointer expires with
    // alive_, and it is checked before s_ is touched.
    std::weak_ptr<int> alive = alive_;
    s_.album.writeImage(std::move(*png), [this, alive](const AlbumResult& result) {
        if (alive.expired()) return;
        if (!result.file) {
            plakioLog("Image Can not be saved");
            if (!result.error.empty()) plakioLog("%s", result.error.c_str());
            s_.overlay.showError(kAlbumFailedText);
            return;
        }
        s_.overlay.showSuccess(kAlbumSavedText);
        plakioLog("Successfully saved Image");
    });
}

void ShareTargets::print(std::function<void()> finished) {
    plakioLog("Airprint");
    auto png = take();
    // finished runs on each early return too, so the caller's wait ends even when no print dialog
    // appears.
    if (!png) {
        if (finished) finished();
        return;
    }
    if (!s_.print.isPrintingAvailable() || !s_.print.canPrintData(*png)) {
        plakioLog("error printing");
        alert(kPrintUnavailableTitle, kPrintUnavailableMessage, kCloseButton);
        if (finished) finished();
        return;
    }
    PrintJob job;
    job.png = std::move(*png);
    job.jobName = kPrintJobName;
    job.duplexLongEdge = true;
    job.showsPageRange = true;
    std::weak_ptr<int> alive = alive_;
    // finished is copied into the callback and called outside the liveness check, so it runs even
    // after this object is gone; only the alerts and the overlay are skipped then.
    s_.print.present(std::move(job), [this, alive, finished](const PrintResult& result) {
        if (!alive.expired()) {
            switch (result.outcome) {
            case PrintOutcome::Completed:
                s_.overlay.showSuccess(kPrintHandedOverText);
                break;
            case PrintOutcome::Cancelled:
                break;
            case PrintOutcome::Failed:
                plakioLog("FAILED! due to error in domain %s with error code %ld", result.errorDomain.c_str(),
                          result.errorCode);
                alert(kPrintFailedTitle,
                      result.message.empty() ? std::string("The printer did not take the job.") : result.message,
                      kCloseButton);
                break;
            }
        }
        if (finished) finished();
    });
}

void ShareTargets::mail() {
    plakioLog("Email");
    // Mail availability is checked before take, so no picture is drawn when no mail can be sent.
    if (!s_.mail.canSendMail()) {
        alert(kNoMailTitle, kNoMailMessage, kNoMailButton);
        return;
    }
    auto png = take();
    if (!png) return;
    MailRequest request;
    request.attachments.push_back({std::move(*png), kMailMimeType, kMailFileName});
    std::weak_ptr<int> alive = alive_;
    s_.mail.compose(std::move(request), [this, alive](MailResult result, const std::string& error) {
        if (alive.expired()) return;
        // Only HandedOver earns the success text; Saved, Sent and Cancelled show nothing.
        switch (result) {
        case MailResult::HandedOver:
            s_.overlay.showSuccess(kMailHandedOverText);
            break;
        case MailResult::Failed:
            alert(kMailFailedTitle,
                  error.empty() ? std::string("The mail program could not take the picture.") : error, kCloseButton);
            break;
        case MailResult::Cancelled:
        case MailResult::Saved:
        case MailResult::Sent:
            break;
        }
    });
}

void ShareTargets::shareToFacebook() {
    plakioLog("Facebook");
    shareThroughAlbum(Service::Facebook);
}

void ShareTargets::shareToTwitter() {
    plakioLog("Twitter");
    shareThroughAlbum(Service::Twitter);
}

void ShareTargets::shareToInstagram() {
    plakioLog("Instagram");
    shareThroughAlbum(Service::Instagram);
}

void ShareTargets::shareThroughAlbum(Service service) {
    auto png = take();
    if (!png) return;
    std::weak_ptr<int> alive = alive_;
    // The hand-off waits for the album: the service is told of the file only once it is there.
    s_.album.writeImage(std::move(*png), [this, alive, service](const AlbumResult& result) {
        if (alive.expired()) return;
        if (!result.file) {
            plakioLog("Image Can not be saved");
            s_.overlay.showError(kAlbumFailedText);
            return;
        }
        handOver(service, *result.file);
    });
}

void ShareTargets::handOver(Service service, const fs::path& saved) {
    const char* name = serviceName(static_cast<int>(service));
    if (service == Service::Instagram) {
        const std::string url = instagramUrl(fileUrl(saved), kShareCaption);
        if (s_.urls.canOpen(url) && s_.urls.open(url)) return;
        tellWhereThePictureIs("Share on Instagram",
                              "Instagram takes pictures only from its app. Your picture is saved as " +
                                  place(saved) + ": post it from there.",
                              saved);
        return;
    }
    // Twitter's address carries only the tweet text and Facebook's carries nothing, so neither one
    // takes the picture itself.
    const std::string url =
        service == Service::Twitter ? tweetComposerUrl(tweetText()) : facebookComposerUrl();
    if (!s_.urls.open(url)) {
        tellWhereThePictureIs(std::string("Can't Open ") + name,
                              "No web browser could open " + url + ". Your picture is saved as " + place(saved) +
                                  ".",
                              saved);
        return;
    }
    // Opening succeeded, but the picture still has to be attached by hand, so the user is told
    // where it is.
    tellWhereThePictureIs(kAttachPictureTitle,
                          std::string(name) + " opens in your web browser. Your picture is saved as " +
                              place(saved) + ": attach it to your post.",
                          saved);
}

void ShareTargets::tellWhereThePictureIs(const std::string& title, const std::string& message,
                                         const fs::path& saved) {
    AlertRequest request;
    request.title = title;
    request.message = message;
    request.style = AlertStyle::Info;
    std::weak_ptr<int> alive = alive_;
    // The folder address is built now and captured by value, because `saved` is a reference while
    // the button can be pressed later.
    const std::string folder = fileUrl(saved.parent_path());
    request.actions.push_back({kShowPictureButton, AlertActionStyle::Default, [this, alive, folder](const auto&) {
                                   // Guarded by alive like the other callbacks, since s_ is a
                                   // member of this object.
                                   if (!alive.expired()) s_.urls.open(folder);
                               }});
    request.actions.push_back({kCloseButton, AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(request));
}

} // namespace plakio::exporting
