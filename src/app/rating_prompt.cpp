// The rating prompt: asks whether the user likes the application and leads to the review sheet or to
// the feedback mail.
#include "app/app_delegate.h"

namespace plakio {

void AppDelegate::DisplayReviewController() {
    AlertRequest alert;
    alert.title = "Your opinion matters";
    alert.message = "Do you like our app? Want to send a feedback?";
    alert.actions = {
        {"I don't like it. Send Feedback", AlertActionStyle::Default, [this](auto&) { mailIt("feedback"); }},
        {"Yes, love it!", AlertActionStyle::Default, [this](auto&) { DisplayReviewControllerShow(); }},
        {"Close", AlertActionStyle::Cancel, nullptr},
    };
    services_.alerts.show(std::move(alert));
}

void AppDelegate::DisplayReviewControllerShow() {
    if (services_.review.isAvailable()) services_.review.requestReview();
}

} // namespace plakio
