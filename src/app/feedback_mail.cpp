// The feedback mail: a composer addressed to the maker, shown on the top-most screen.
#include "app/app_delegate.h"
#include "app/settings_keys.h"
#include "app/settings_registry.h"
#include "platform/log.h"

namespace plakio {

void AppDelegate::mailIt(const std::string&) {
    // The tint is set before the mail check, so the navigation bars change even when no composer
    // follows.
    services_.window.setNavigationBarTint(Color::rgb(0, 0, 0));
    // Without a mail account no composer can be made, and the user sees nothing.
    if (!services_.mail.canSendMail()) return;

    MailRequest request;
    // stringSettingOrDefault uses the registry's default address when the stored one is missing or
    // empty.
    request.recipients = {stringSettingOrDefault(services_.settings, keys::FeedbackMailAddress)};
    request.subject = "Feedback for Video Plakio";
    request.body = "Here is my feedback: ";
    request.bodyIsHtml = false;

    // Kept in mailComposerScreen_ so the finish handler can dismiss it; with no top-most screen it
    // is never presented, and the handler then finds no presenter and only drops it.
    mailComposerScreen_ = std::make_shared<Screen>("Mail composer");
    if (Screen* top = topMostController()) top->present(mailComposerScreen_, true);
    // The completion captures this, so the delegate must outlive the composition.
    services_.mail.compose(std::move(request), [this](MailResult result, const std::string& error) {
        mailComposeControllerDidFinish(result, error);
    });
}

// Each result is only logged; every result then closes the composer the same way.
void AppDelegate::mailComposeControllerDidFinish(MailResult result, const std::string& error) {
    switch (result) {
    case MailResult::Cancelled:
        plakioLog("Mail cancelled");
        break;
    case MailResult::Saved:
        plakioLog("Mail saved");
        break;
    case MailResult::Sent:
        plakioLog("Mail sent");
        break;
    case MailResult::HandedOver:
        plakioLog("Mail handed over");
        break;
    case MailResult::Failed:
        plakioLog("Mail sent failure: %s", error.c_str());
        break;
    }
    if (mailComposerScreen_) {
        // Dismissing from the presenter also removes any screen the composer itself presented.
        if (Screen* presenter = mailComposerScreen_->presentingScreen()) presenter->dismissPresented(true);
        mailComposerScreen_.reset();
    }
}

Screen* AppDelegate::topMostController() const {
    return topMostScreen(services_.window);
}

} // namespace plakio
