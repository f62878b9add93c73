#pragma once
// Recording fakes of the platform services: tests inspect what the logic asked for and answer it.
#include "platform/services.h"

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

} // namespace plakio::testing
