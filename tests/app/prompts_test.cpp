// The shell's three prompts: rating, feedback mail and more apps.
#include "app_harness.h"

#include <gtest/gtest.h>

using namespace plakio;
using namespace plakio::testing;

namespace {

// --- Rating prompt ------------------------------------------------------------------------------

TEST(RatingPrompt, TextsAndActionsInOrder) {
    // The harness records each alert it is asked to show in h.alerts.shown, so one call must add
    // exactly one entry. The actions are checked by index, so reordering the buttons in the app
    // breaks this test even if the texts stay the same.
    AppHarness h;
    h.app().DisplayReviewController();
    ASSERT_EQ(h.alerts.shown.size(), 1u);
    const AlertRequest& alert = h.alerts.shown[0];
    EXPECT_EQ(alert.title, "Your opinion matters");
    EXPECT_EQ(alert.message, "Do you like our app? Want to send a feedback?");
    ASSERT_EQ(alert.actions.size(), 3u);
    EXPECT_EQ(alert.actions[0].title, "I don't like it. Send Feedback");
    EXPECT_EQ(alert.actions[0].style, AlertActionStyle::Default);
    EXPECT_EQ(alert.actions[1].title, "Yes, love it!");
    EXPECT_EQ(alert.actions[1].style, AlertActionStyle::Default);
    EXPECT_EQ(alert.actions[2].title, "Close");
    EXPECT_EQ(alert.actions[2].style, AlertActionStyle::Cancel);
}

// One row per press: the button to press, whether the harness reports that a review can be
// requested, and how many mails and review requests that single press must produce.
struct RatingActionCase {
    const char* button;
    bool reviewAvailable;
    size_t mailsComposed;
    int reviewRequests;
};

// Each row gets a fresh harness, so no mails, requests or settings carry over from the row before.
TEST(RatingPrompt, EachActionDoesItsOneThing) {
    // The third row shows that "Yes, love it!" does nothing at all when no review is available. It
    // does not fall back to a feedback mail.
    const RatingActionCase cases[] = {
        {"I don't like it. Send Feedback", true, 1, 0},
        {"Yes, love it!", true, 0, 1},
        {"Yes, love it!", false, 0, 0},
        {"Close", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.button << " review available " << c.reviewAvailable);
        AppHarness h;
        h.review.available = c.reviewAvailable;
        h.app().DisplayReviewController();
        ASSERT_TRUE(h.alerts.press(c.button));
        // Advancing the fake clock five seconds lets any work the press scheduled for later run,
        // so the checks below also catch delayed effects.
        h.clock.advance(5);
        EXPECT_EQ(h.mail.composed.size(), c.mailsComposed);
        EXPECT_EQ(h.review.requests, c.reviewRequests);
        // The rating alert itself is the one entry, so any follow-up alert would make the count 2.
        EXPECT_EQ(h.alerts.shown.size(), 1u) << "no further message";
        // An empty settings store shows that no answer, including Close, records any value.
        EXPECT_TRUE(h.settings.values.empty()) << "no setting changes";
    }
}

// --- Feedback mail ------------------------------------------------------------------------------

TEST(FeedbackMail, ComposesAPlainTextMailToTheFeedbackAddressOnTheTopMostScreen) {
    AppHarness h;
    auto root = std::make_shared<Screen>("gallery");
    auto editor = std::make_shared<Screen>("editor");
    h.window.setRootScreen(root);
    // The editor sits on the root, so the composer must go on top of the editor. The root already
    // presents a screen and would refuse a second one.
    root->present(editor, true);

    // The text passed in never reaches the mail: the body checked below is always the same fixed
    // text.
    h.app().mailIt("anything at all");
    ASSERT_EQ(h.mail.composed.size(), 1u);
    const MailRequest& mail = h.mail.composed[0];
    EXPECT_EQ(mail.recipients, std::vector<std::string>{"feedback@plakio.app"});
    EXPECT_EQ(mail.subject, "Feedback for Video Plakio");
    EXPECT_EQ(mail.body, "Here is my feedback: ");
    EXPECT_FALSE(mail.bodyIsHtml);
    EXPECT_TRUE(mail.attachments.empty());
    // Composing the mail also sets the window's navigation bar tint to black.
    EXPECT_EQ(h.window.navigationBarTint(), Color::rgb(0, 0, 0));

    Screen* composer = editor->presentedScreen();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(h.app().topMostController(), composer);
    EXPECT_TRUE(editor->lastTransitionAnimated());

    // Finishing must dismiss only the composer, through the editor that presented it, so the chain
    // root → editor stays as it was.
    h.mail.finish(MailResult::Sent);
    EXPECT_EQ(editor->presentedScreen(), nullptr) << "the composer is dismissed when it finishes";
    EXPECT_EQ(h.app().topMostController(), editor.get());
    EXPECT_EQ(root->presentedScreen(), editor.get()) << "only the composer goes";
}

TEST(FeedbackMail, TheAddressIsASetting) {
    AppHarness h;
    // A stored "FeedbackMailAddress" value replaces the built-in recipient.
    h.settings.setString("FeedbackMailAddress", "support@example.org");
    h.app().mailIt("feedback");
    ASSERT_EQ(h.mail.composed.size(), 1u);
    EXPECT_EQ(h.mail.composed[0].recipients, std::vector<std::string>{"support@example.org"});
}

TEST(FeedbackMail, WithoutAMailAccountNothingIsShown) {
    AppHarness h;
    auto root = std::make_shared<Screen>("gallery");
    h.window.setRootScreen(root);
    h.mail.available = false;
    // The capture starts before mailIt, so any line the refused call wrote would be caught.
    LogCapture log;
    h.app().mailIt("feedback");
    EXPECT_TRUE(h.mail.composed.empty());
    EXPECT_EQ(root->presentedScreen(), nullptr);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(h.alerts.shown.empty());
}

TEST(FeedbackMail, EachResultWritesItsLogLine) {
    const std::pair<MailResult, const char*> cases[] = {
        {MailResult::Cancelled, "Mail cancelled"},
        {MailResult::Saved, "Mail saved"},
        {MailResult::Sent, "Mail sent"},
        {MailResult::Failed, "Mail sent failure: The network connection was lost."},
    };
    // Each result gets a fresh harness. The capture starts only after mailIt, so it holds just the
    // line written when the mail finishes. Only Failed carries an error text; the other results
    // pass an empty one and their lines carry no text.
    for (const auto& [result, line] : cases) {
        AppHarness h;
        h.window.setRootScreen(std::make_shared<Screen>("gallery"));
        h.app().mailIt("feedback");
        LogCapture log;
        h.mail.finish(result, result == MailResult::Failed ? "The network connection was lost." : "");
        EXPECT_EQ(log.lines, std::vector<std::string>{line});
        EXPECT_TRUE(h.alerts.shown.empty()) << "the user sees no further message";
        // Whatever the result, Cancelled and Failed included, the composer is gone and the root
        // presents nothing.
        EXPECT_EQ(h.window.rootScreen()->presentedScreen(), nullptr);
    }
}

TEST(FeedbackMail, AFailureTextIsLoggedVerbatim) {
    AppHarness h;
    h.app().mailIt("feedback");
    LogCapture log;
    // The text holds printf-style conversions, and the expected line proves it is appended as
    // plain text, not used as a format.
    h.mail.finish(MailResult::Failed, "100% failed %s %n");
    EXPECT_EQ(log.lines, std::vector<std::string>{"Mail sent failure: 100% failed %s %n"});
}

// --- More-apps prompt ---------------------------------------------------------------------------

TEST(MoreAppsPrompt, ShowsOneSecondLaterWithItsTexts) {
    AppHarness h;
    // The counter starts at 7 so the test can show it drops to 0 at once, while the alert itself
    // waits for the clock.
    h.settings.setInteger("moreAppsValue", 7);
    h.app().infoButtonMethodSeeMore();
    EXPECT_EQ(h.moreAppsCounter(), 0) << "the counter resets at once";
    EXPECT_TRUE(h.alerts.shown.empty());
    // Exactly one second of fake time is enough for the alert to appear.
    h.clock.advance(1.0);
    ASSERT_EQ(h.alerts.shown.size(), 1u);
    const AlertRequest& alert = h.alerts.shown[0];
    EXPECT_EQ(alert.style, AlertStyle::Info);
    EXPECT_EQ(alert.title, "Like this app?");
    EXPECT_EQ(alert.message, "Check out some of our other cool apps and return to create.");
    ASSERT_EQ(alert.actions.size(), 3u);
    EXPECT_EQ(alert.actions[0].title, "Check it Out");
    EXPECT_EQ(alert.actions[1].title, "No,Thanks");
    EXPECT_EQ(alert.actions[2].title, "Cancel");
    EXPECT_EQ(alert.actions[2].style, AlertActionStyle::Cancel);
}

struct AnswerCase {
    const char* button;
    std::vector<std::string> opened;
};

TEST(MoreAppsPrompt, EitherAnswerEndsItForGood) {
    const AnswerCase cases[] = {
        {"Check it Out", {"https://plakio.app/apps"}},
        {"No,Thanks", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        AppHarness h;
        h.installed(1, 10);
        // installed(1, 10) followed by foreground() is the setup that brings the prompt up after
        // one second.
        h.foreground();
        h.clock.advance(1.0);
        ASSERT_TRUE(h.alerts.press(c.button));
        // The answer runs on the main queue, not inside the button's press.
        EXPECT_FALSE(h.settings.boolForKey("ShowMoreApps"));
        EXPECT_TRUE(h.urls.opened.empty());
        // Running the pending queue applies the queued answer. Only then are the page opened, the
        // flag set and the counter moved to 11.
        h.clock.runPending();
        EXPECT_EQ(h.urls.opened, c.opened);
        EXPECT_TRUE(h.settings.boolForKey("ShowMoreApps"));
        EXPECT_EQ(h.moreAppsCounter(), 11);
        // Both values must also be in the stored data, not only readable through the settings
        // object.
        EXPECT_TRUE(std::get<bool>(h.settings.onDisk().at("ShowMoreApps")));
        EXPECT_EQ(std::get<std::int64_t>(h.settings.onDisk().at("moreAppsValue")), 11);

        // Whatever the counter does from here, the prompt stays away.
        for (std::int64_t count = 0; count <= 14; ++count) {
            // The counter is set both before launch and before foreground, so whatever either step
            // does to it, each value from 0 to 14 is tried in both places. After all 15 rounds the
            // prompt count must still be the single one shown earlier.
            h.settings.setInteger("moreAppsValue", count);
            h.launch();
            h.settings.setInteger("moreAppsValue", count);
            h.foreground();
            h.clock.advance(2.0);
        }
        EXPECT_EQ(h.moreAppsPrompts(), 1);
    }
}

TEST(MoreAppsPrompt, TheStorePageIsASetting) {
    AppHarness h;
    // A stored "MoreAppsPageAddress" value replaces the built-in page that moreApps opens.
    h.settings.setString("MoreAppsPageAddress", "https://example.org/maker");
    h.app().moreApps();
    EXPECT_EQ(h.urls.opened, std::vector<std::string>{"https://example.org/maker"});
}

} // namespace
