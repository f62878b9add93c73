// The sharing targets over recording services: what each target asks of the platform, and what the user
// sees for every outcome (done, cancelled, failed, unavailable).
#include "export/share_targets.h"

#include "export/export_flow.h"
#include "platform/log.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace plakio::exporting {
namespace {

namespace fs = std::filesystem;

// A share harness built from recording fakes. It routes log lines into its own vector for the
// test's lifetime and hands ShareTargets a picture source that fails while drawable is false.
struct ShareWorld {
    testing::ManualClock clock;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    testing::RecordingUrlOpener urls;
    testing::RecordingAlbum album;
    testing::RecordingMail mail;
    testing::RecordingPrint print;
    bool drawable = true;
    std::vector<std::string> log;
    LogSink previous;
    std::unique_ptr<ShareTargets> targets;

    explicit ShareWorld(ShareOrigin origin = ShareOrigin::Editor) {
        // The previous sink is kept so the destructor can put it back; otherwise later tests would
        // log into this destroyed object's vector.
        previous = setLogSink([this](const std::string& line) { log.push_back(line); });
        targets = std::make_unique<ShareTargets>(
            ShareServices{clock, alerts, overlay, urls, album, mail, print}, origin,
            [this]() -> std::optional<Bytes> {
                if (!drawable) return std::nullopt;
                return Bytes{0x89, 'P', 'N', 'G'};
            });
    }
    ~ShareWorld() { setLogSink(previous); }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Returns the kind and text of the newest overlay event joined by a space, or an empty string
    // when nothing was shown, so each case can compare a single string.
    std::string lastOverlay() const {
        return overlay.events.empty() ? std::string() : overlay.events.back().kind + " " + overlay.events.back().text;
    }
};

TEST(ShareTool, UrlEncodingEscapesEverythingButTheUnreservedCharacters) {
    EXPECT_EQ(urlEncode("AZaz09-._~"), "AZaz09-._~");
    // Reserved characters, percent itself and the space are all percent-encoded in uppercase hex,
    // with the space as %20 rather than +.
    EXPECT_EQ(urlEncode("!*'();:@&=+$,/?%#[] "), "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20");
    EXPECT_EQ(urlEncode("\xEF\xBC\x83Plakio"), "%EF%BC%83Plakio");
}

// An absent and an empty asset path both leave AssetPath out of the address entirely, while a
// present path is encoded whole, slashes included.
TEST(ShareTool, TheInstagramAddressNeverCarriesAPlaceholder) {
    EXPECT_EQ(instagramUrl(std::nullopt, kShareCaption), "instagram://library?InstagramCaption=%EF%BC%83Plakio");
    EXPECT_EQ(instagramUrl(std::string(), "a b"), "instagram://library?InstagramCaption=a%20b");
    EXPECT_EQ(instagramUrl(std::string("file:///p/Plakio 1.png"), "#x"),
              "instagram://library?AssetPath=file%3A%2F%2F%2Fp%2FPlakio%201.png&InstagramCaption=%23x");
    EXPECT_EQ(tweetComposerUrl(kTweetFromGallery),
              "https://twitter.com/intent/tweet?text=Check%20out%20my%20new%20logo%21%20%3A%29");
    // fileUrl keeps the path's slashes but encodes spaces and #, unlike the query values above.
    EXPECT_EQ(fileUrl("/home/a b/P#1.png"), "file:///home/a%20b/P%231.png");
}

TEST(ShareTargets, TheAlbumSaysSavedOnlyForAWrittenFileAndShowsAFailure) {
    ShareWorld w;
    w.targets->saveToAlbum();
    ASSERT_EQ(w.album.written.size(), 1u);
    EXPECT_EQ(w.album.written[0], (Bytes{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(w.lastOverlay(), "success Image saved to Camera Roll");
    EXPECT_TRUE(w.logged("Save Doc"));
    EXPECT_TRUE(w.logged("Successfully saved Image"));

    // holdAnswers keeps the album's reply pending until answer() is called, so the test can check
    // the state before the write finishes.
    ShareWorld refused;
    refused.album.refusal = "Permission denied";
    refused.album.holdAnswers = true;
    refused.targets->saveToAlbum();
    EXPECT_TRUE(refused.overlay.events.empty()) << "nothing is said before the write is over";
    refused.album.answer();
    EXPECT_EQ(refused.lastOverlay(),
              "error Image Cannot be saved. \n Go to Settings and allow Plakio to access Photos");
    EXPECT_TRUE(refused.logged("Image Can not be saved"));
}

// Describes one printing outcome. An empty overlay means no overlay event at all, and logLine must
// appear among the logged lines.
struct PrintCase {
    const char* what;
    bool available;
    std::optional<PrintResult> answer; // nothing: no dialog was shown
    std::vector<std::string> alertTitles;
    std::string overlay;
    const char* logLine;
};

TEST(ShareTargets, PrintingShowsEveryOutcomeAndAlwaysFinishes) {
    PrintResult done{PrintOutcome::Completed, {}, 0, {}};
    PrintResult cancelled{PrintOutcome::Cancelled, {}, 0, {}};
    PrintResult failed{PrintOutcome::Failed, "QPrinter", 5, "The printing system did not take the job."};
    const std::vector<PrintCase> cases{
        {"completed", true, done, {}, "success Handed to the printer", "Airprint"},
        {"cancelled", true, cancelled, {}, "", "Airprint"},
        {"failed", true, failed, {"Printing Failed"}, "", "FAILED! due to error in domain QPrinter with error code 5"},
        {"unavailable", false, std::nullopt, {"Printing Unavailable"}, "", "error printing"},
    };
    for (const PrintCase& c : cases) {
        // Each case gets a fresh world, so alerts, overlay events and log lines from one case
        // cannot satisfy the next.
        ShareWorld w;
        w.print.available = c.available;
        int finished = 0;
        w.targets->print([&] { ++finished; });
        if (c.answer) {
            ASSERT_EQ(w.print.jobs.size(), 1u) << c.what;
            EXPECT_EQ(w.print.jobs[0].jobName, "Plakio");
            EXPECT_TRUE(w.print.jobs[0].duplexLongEdge);
            EXPECT_TRUE(w.print.jobs[0].showsPageRange);
            EXPECT_EQ(w.print.jobs[0].png, (Bytes{0x89, 'P', 'N', 'G'}));
            // The finish callback waits for the dialog's result. It runs exactly once whether the
            // job completed, was cancelled, failed or never started.
            EXPECT_EQ(finished, 0) << c.what << ": the dialog is still open";
            w.print.finish(*c.answer);
        } else {
            EXPECT_TRUE(w.print.jobs.empty()) << c.what;
        }
        EXPECT_EQ(finished, 1) << c.what;
        std::vector<std::string> titles;
        for (const auto& a : w.alerts.shown) titles.push_back(a.title);
        EXPECT_EQ(titles, c.alertTitles) << c.what;
        EXPECT_EQ(w.lastOverlay(), c.overlay.empty() ? std::string() : c.overlay) << c.what;
        EXPECT_TRUE(w.logged(c.logLine)) << c.what;
    }
}

TEST(ShareTargets, MailAttachesDrawingPngAndNeverCallsAHandOverSent) {
    struct Case {
        MailResult result;
        std::string overlay;
        std::vector<std::string> alertTitles;
    };
    // Every mail result is delivered with the same error text, and only a failure shows it, as the
    // alert's message.
    for (const Case& c : std::vector<Case>{{MailResult::HandedOver, "success Opened in your mail program", {}},
                                           {MailResult::Cancelled, "", {}},
                                           {MailResult::Failed, "", {"Mail Not Opened"}}}) {
        ShareWorld w;
        w.targets->mail();
        ASSERT_EQ(w.mail.composed.size(), 1u);
        const MailRequest& r = w.mail.composed[0];
        EXPECT_TRUE(r.recipients.empty());
        EXPECT_TRUE(r.subject.empty());
        ASSERT_EQ(r.attachments.size(), 1u);
        EXPECT_EQ(r.attachments[0].mimeType, "image/png");
        EXPECT_EQ(r.attachments[0].fileName, "Drawing.png");
        w.mail.finish(c.result, "xdg-email: no method available");
        EXPECT_EQ(w.lastOverlay(), c.overlay.empty() ? std::string() : c.overlay);
        std::vector<std::string> titles;
        for (const auto& a : w.alerts.shown) titles.push_back(a.title);
        EXPECT_EQ(titles, c.alertTitles);
        if (c.result == MailResult::Failed) {
            EXPECT_EQ(w.alerts.shown[0].message, "xdg-email: no method available");
        }
        // A hand-over only means the mail program opened, so no overlay text may claim the mail
        // was sent.
        for (const auto& e : w.overlay.events) {
            EXPECT_EQ(e.text.find("sent"), std::string::npos) << e.text;
            EXPECT_EQ(e.text.find("Sent"), std::string::npos) << e.text;
        }
    }

    // Without a mail program nothing is composed, and a single alert with one OK action explains
    // why.
    ShareWorld none;
    none.mail.available = false;
    none.targets->mail();
    EXPECT_TRUE(none.mail.composed.empty());
    ASSERT_EQ(none.alerts.shown.size(), 1u);
    EXPECT_EQ(none.alerts.shown[0].title, "Oops");
    EXPECT_EQ(none.alerts.shown[0].message, kNoMailMessage);
    EXPECT_EQ(none.alerts.shown[0].actions[0].title, "OK");
}

TEST(ShareTargets, SocialServicesWaitForTheAlbumThenOpenTheirComposer) {
    ShareWorld gallery(ShareOrigin::Gallery);
    gallery.album.holdAnswers = true;
    // From the gallery the picture is saved to the album first, and the composer address is opened
    // only after the album answers.
    gallery.targets->shareToTwitter();
    EXPECT_TRUE(gallery.urls.opened.empty()) << "the hand-off waits for the album";
    gallery.album.answer();
    EXPECT_EQ(gallery.urls.opened,
              std::vector<std::string>{"https://twitter.com/intent/tweet?text=Check%20out%20my%20new%20logo%21%20%3A%29"});
    ASSERT_EQ(gallery.alerts.shown.size(), 1u);
    EXPECT_EQ(gallery.alerts.shown[0].title, "Attach Your Picture");
    EXPECT_NE(gallery.alerts.shown[0].message.find("\"Plakio 1.png\" in \"/home/user/Pictures/Plakio\""),
              std::string::npos)
        << gallery.alerts.shown[0].message;
    // The alert names the saved file and its folder, and its button opens that folder as a file
    // URL.
    EXPECT_TRUE(gallery.alerts.press("Show Picture"));
    EXPECT_EQ(gallery.urls.opened.back(), "file:///home/user/Pictures/Plakio");

    ShareWorld editor;
    editor.targets->shareToTwitter();
    // The editor's tweet text differs from the gallery's.
    EXPECT_EQ(editor.urls.opened[0], tweetComposerUrl("Check out my creation! :)"));
    editor.targets->shareToFacebook();
    EXPECT_EQ(editor.urls.opened[1], "https://www.facebook.com/");
    EXPECT_TRUE(editor.logged("Facebook"));
    EXPECT_TRUE(editor.logged("Twitter"));

    // Without a browser: the user still learns where the picture is.
    ShareWorld noBrowser;
    // Setting urls.answer to false makes every open fail, as when nothing can handle the address.
    noBrowser.urls.answer = false;
    noBrowser.targets->shareToFacebook();
    ASSERT_EQ(noBrowser.alerts.shown.size(), 1u);
    EXPECT_EQ(noBrowser.alerts.shown[0].title, "Can't Open Facebook");

    // The album refuses: no composer, the album's failure text.
    ShareWorld refused;
    refused.album.refusal = "disk full";
    refused.targets->shareToFacebook();
    EXPECT_TRUE(refused.urls.opened.empty());
    EXPECT_EQ(refused.lastOverlay(), std::string("error ") + kAlbumFailedText);
}

TEST(ShareTargets, InstagramGetsTheSavedFileOrTheUserIsToldWhereItIs) {
    ShareWorld handler;
    handler.album.holdAnswers = true;
    handler.targets->shareToInstagram();
    EXPECT_TRUE(handler.urls.opened.empty());
    handler.album.answer();
    ASSERT_EQ(handler.urls.opened.size(), 1u);
    // Instagram receives the saved file's URL as AssetPath, with the share caption. The URL's %20
    // is percent-encoded again by instagramUrl.
    EXPECT_EQ(handler.urls.opened[0],
              instagramUrl(std::string("file:///home/user/Pictures/Plakio/Plakio%201.png"), kShareCaption));
    EXPECT_TRUE(handler.alerts.shown.empty());

    ShareWorld noApp;
    noApp.urls.answer = false;
    noApp.targets->shareToInstagram();
    // When the address cannot be opened, nothing is opened and an alert names the saved file
    // instead.
    EXPECT_TRUE(noApp.urls.opened.empty()) << "an address nothing can open is not opened";
    ASSERT_EQ(noApp.alerts.shown.size(), 1u);
    EXPECT_EQ(noApp.alerts.shown[0].title, "Share on Instagram");
    EXPECT_NE(noApp.alerts.shown[0].message.find("Plakio 1.png"), std::string::npos);
}

TEST(ShareTargets, APictureThatCannotBeDrawnIsSaidAndNothingIsHandedOn) {
    ShareWorld w;
    w.drawable = false;
    w.targets->saveToAlbum();
    w.targets->mail();
    w.targets->shareToInstagram();
    int finished = 0;
    w.targets->print([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(w.album.written.empty());
    EXPECT_TRUE(w.mail.composed.empty());
    EXPECT_TRUE(w.print.jobs.empty());
    // Four requests produce four alerts. Each target reports the undrawable picture itself, and
    // print still calls its finish callback.
    EXPECT_EQ(w.alerts.shown.size(), 4u);
}

// Counts file-chooser requests and never answers them; the chooser test expects it never to be
// asked.
class NoDestination final : public ExportDestination {
  public:
    void chooseFile(const SaveRequest&, std::function<void(SaveAnswer)>) override { ++asked; }
    int asked = 0;
};

// Adds an ExportFlow over the same recording services. The flow's renderer ignores the requested
// size and always returns a 120 x 62 picture, so any size seen later is that native one.
struct FlowWorld : ShareWorld {
    testing::ManualBackgroundQueue background;
    NoDestination destination;
    std::shared_ptr<testing::FakeCodec> codec = std::make_shared<testing::FakeCodec>();
    std::shared_ptr<testing::FakeRenderer> renderer = std::make_shared<testing::FakeRenderer>();
    // services.share stores a pointer to this bundle, so it is a member and lives as long as the
    // flow.
    ShareServices share{clock, alerts, overlay, urls, album, mail, print};
    std::unique_ptr<ExportFlow> flow;

    explicit FlowWorld(ShareOrigin origin) : ShareWorld(origin) {
        ExportServices services{clock, background, alerts, overlay, urls, destination, codec, renderer, DeviceInfo{},
                                "/nowhere"};
        services.share = &share;
        services.origin = origin;
        flow = std::make_unique<ExportFlow>(
            services, [](PixelSize) { return std::optional<Image>(Image::filled(120, 62, 0xFF336699u, 1)); },
            PixelSize{120, 62}, "Banner");
    }
};

TEST(ShareTargets, TheChooserOffersTheServicesAroundTheFilesAndDispatchesThem) {
    std::vector<int> ids;
    for (const Bubble& b : bubblesFor(true)) ids.push_back(static_cast<int>(b.id));
    // With sharing, the chooser lists these eight ids in this order; without it, the list is
    // exactly the export bubbles.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 202, 203, 204, 205, 206}));
    EXPECT_EQ(bubblesFor(false).size(), exportBubbles().size());

    FlowWorld w(ShareOrigin::Gallery);
    ASSERT_TRUE(w.flow->openChooser());
    // Choosing a service closes the chooser at once.
    w.flow->choose(BubbleId::SaveDoc);
    EXPECT_FALSE(w.flow->isChooserOpen());
    ASSERT_EQ(w.album.written.size(), 1u);
    EXPECT_EQ(w.codec->pixelSize(w.album.written[0]), (Size{120, 62})) << "the album gets the native picture";
    w.flow->choose(BubbleId::Twitter);
    EXPECT_EQ(w.urls.opened.at(0), tweetComposerUrl(kTweetFromGallery));
    w.flow->choose(BubbleId::Instagram);
    w.flow->choose(BubbleId::Facebook);
    // Each of the four services wrote the picture to the album, and none went through the file
    // destination.
    EXPECT_EQ(w.album.written.size(), 4u);
    EXPECT_EQ(w.destination.asked, 0);
}

TEST(ShareTargets, PrintingFromTheFormatChoiceWaitsThenPrintsTheNativePictureAndClearsTheSize) {
    FlowWorld w(ShareOrigin::Editor);
    // Entering 600 x 310 through the custom-size alert leads to the Export Options alert checked
    // below.
    w.flow->customSizeAction();
    ASSERT_TRUE(w.alerts.press("Export in this Size", {"600", "310"}));
    ASSERT_TRUE(w.flow->customSize());
    ASSERT_EQ(w.alerts.shown.back().title, "Export Options");
    std::vector<std::string> buttons;
    for (const auto& a : w.alerts.shown.back().actions) buttons.push_back(a.title);
    EXPECT_EQ(buttons, (std::vector<std::string>{"JPG", "PNG", "PDF", "Print", "Back"}));
    ASSERT_TRUE(w.alerts.press("Print"));
    // Print does not run inside the alert button's handler. Running pending work is not enough;
    // only advancing the clock by 0.1 starts the job.
    EXPECT_TRUE(w.print.jobs.empty()) << "not inside the alert's button";
    w.clock.runPending();
    EXPECT_TRUE(w.print.jobs.empty());
    w.clock.advance(0.1);
    ASSERT_EQ(w.print.jobs.size(), 1u);
    // The printed picture is the native 120 x 62 one, not the 600 x 310 custom size. The custom
    // size is already cleared when the job starts and stays cleared after it finishes.
    EXPECT_EQ(w.codec->pixelSize(w.print.jobs[0].png), (Size{120, 62}));
    EXPECT_FALSE(w.flow->customSize());
    w.print.finish({PrintOutcome::Cancelled, {}, 0, {}});
    EXPECT_FALSE(w.flow->customSize());
}

} // namespace
} // namespace plakio::exporting
