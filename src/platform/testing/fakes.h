#pragma once
// Recording fakes of the platform services: tests inspect what the logic asked for and answer it.
#include "platform/services.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace plakio::testing {

class RecordingAlerts final : public AlertService {
  public:
    void show(AlertRequest request) override { shown.push_back(std::move(request)); }
    // Presses the button with this title on the most recent alert; false when there is none.
    bool press(const std::string& title, const std::vector<std::string>& fieldTexts = {});
    std::vector<AlertRequest> shown;
};

class RecordingOverlay final : public ProgressOverlay {
  public:
    struct Event {
        std::string kind; // "progress", "success", "error", "dismiss"
        std::string text;
    };
    void showProgress(const std::string& s) override { events.push_back({"progress", s}); }
    void showSuccess(const std::string& s) override { events.push_back({"success", s}); }
    void showError(const std::string& s) override { events.push_back({"error", s}); }
    void dismiss() override { events.push_back({"dismiss", {}}); }
    std::vector<Event> events;
};

class RecordingUrlOpener final : public UrlOpener {
  public:
    bool canOpen(const std::string&) const override { return answer; }
    bool open(const std::string& url) override {
        opened.push_back(url);
        return answer;
    }
    bool answer = true;
    std::vector<std::string> opened;
};

class RecordingMail final : public MailComposer {
  public:
    bool canSendMail() const override { return available; }
    void compose(MailRequest request, std::function<void(MailResult, const std::string&)> done) override {
        composed.push_back(std::move(request));
        pending = std::move(done);
    }
    // Finishes the last composition as the user would.
    void finish(MailResult result, const std::string& error = {}) {
        if (auto done = std::move(pending)) done(result, error);
    }
    bool available = true;
    std::vector<MailRequest> composed;
    std::function<void(MailResult, const std::string&)> pending;
};

// Records what was put in the trash. With a trash folder set, the item is really moved there (so the tests
// see it leave its place); `refusal` makes every move fail with that reason.
class RecordingTrash final : public Trash {
  public:
    TrashResult moveToTrash(const std::filesystem::path& path) override;
    // Really removes, unless `deleteRefusal` is set.
    TrashResult deletePermanently(const std::filesystem::path& path) override;
    std::filesystem::path trashDirectory;
    std::string refusal;
    std::string deleteRefusal;
    std::vector<std::filesystem::path> trashed;
    std::vector<std::filesystem::path> deleted;
};

// The print dialog: records the jobs it was given; `finish` answers the last as the user and the printing
// system would.
class RecordingPrint final : public PrintController {
  public:
    bool isPrintingAvailable() const override { return available; }
    bool canPrintData(const Bytes& data) const override { return printable && !data.empty(); }
    void present(PrintJob job, std::function<void(const PrintResult&)> done) override {
        jobs.push_back(std::move(job));
        pending = std::move(done);
    }
    bool finish(PrintResult result) {
        auto done = std::move(pending);
        pending = nullptr;
        if (!done) return false;
        done(result);
        return true;
    }
    bool available = true;
    bool printable = true;
    std::vector<PrintJob> jobs;
    std::function<void(const PrintResult&)> pending;
};

// An album that keeps the pictures in memory and answers at once, with a file or with `refusal`; with
// `holdAnswers` the answers wait for `answer()`, as a slow disk's would.
class RecordingAlbum final : public PhotoAlbum {
  public:
    std::filesystem::path directory() const override { return folder; }
    void writeImage(Bytes png, std::function<void(const AlbumResult&)> done) override;
    // Runs the answers held back, in order.
    void answer();
    std::filesystem::path folder = "/home/user/Pictures/Plakio";
    std::string refusal;
    bool holdAnswers = false;
    std::vector<Bytes> written;
    std::vector<std::function<void()>> held;
};

class RecordingReview final : public ReviewRequester {
  public:
    bool isAvailable() const override { return available; }
    void requestReview() override { ++requests; }
    bool available = false;
    int requests = 0;
};

class RecordingImagePicker final : public ImagePicker {
  public:
    bool isSourceTypeAvailable(ImagePickerSource source) const override {
        return source == ImagePickerSource::Camera ? cameraAvailable : libraryAvailable;
    }
    void present(const ImagePickerRequest& request, ImagePickerDelegate& delegate) override {
        presented.push_back(request);
        delegate_ = &delegate;
    }
    void dismiss(bool animated) override { dismissals.push_back(animated); }
    // Answers the last presentation as the user would; false when nothing is presented.
    bool pick(const PickedMedia& media) {
        ImagePickerDelegate* d = std::exchange(delegate_, nullptr);
        if (!d) return false;
        d->didFinishPickingMediaWithInfo(*this, media);
        return true;
    }
    bool fail() {
        ImagePickerDelegate* d = std::exchange(delegate_, nullptr);
        if (!d) return false;
        d->imagePickerControllerDidFail(*this);
        return true;
    }
    bool cancel() {
        ImagePickerDelegate* d = std::exchange(delegate_, nullptr);
        if (!d) return false;
        d->imagePickerControllerDidCancel(*this);
        return true;
    }
    bool cameraAvailable = false;
    bool libraryAvailable = true;
    std::vector<ImagePickerRequest> presented;
    std::vector<bool> dismissals;

  private:
    ImagePickerDelegate* delegate_ = nullptr;
};

// A clipboard in memory: what was put is what comes back.
class MemoryClipboard final : public Clipboard {
  public:
    void put(const ClipboardContent& content) override { held = content; }
    ClipboardContent contents() const override { return held; }
    ClipboardContent held;
};

} // namespace plakio::testing
