/*
 * Tests the editor's text tool against a virtual clock, a fake text measurer and a recording
 * delegate. Each fixture opens an editor, builds a TextTool on it and wires the two together.
 * Tests then drive the tool by adding labels, choosing swatches, switching segments, typing and
 * stepping widths. They advance the clock past the tool's delays before checking the label, its
 * layer record and the controls the tool reports. Several tests save the drawing and reopen it by
 * its ID to check what the project keeps.
 */
#include "text/text_tool.h"

#include "editor/editor_harness.h"
#include "editor/undo_manager.h"
#include "platform/testing/fake_graphics.h"
#include "session/editor_wiring.h"
#include "text/swatch_palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plakio::text {
namespace {

using editor::harness::EditorWorld;
using editor::harness::RecordingDelegate;

// An open editor of a 1080 x 1080 project with its text tool; new labels drop 3 points below the centre.
class TextToolTest : public ::testing::Test {
  protected:
    // The device defaults to the harness phone. `world` is declared first, so it is built before
    // `delegate`, which takes its clock.
    explicit TextToolTest(DeviceInfo device = EditorWorld::phone()) : world(device) {}

    // Every test starts with an open project and a connected tool.
    void SetUp() override { open(); }

    // Reopens the editor: with no ID a new project, with an ID the saved drawing, as the
    // save-and-reload tests use it.
    void open(std::optional<std::string> drawingID = std::nullopt) {
        // The old tool is dropped first so it does not stay alive across the replacement of the
        // editor it was built on.
        tool.reset();
        editor = world.open(delegate, std::move(drawingID));
        // The drop callback reads the fixture's `drop` field on every call, so a test can change
        // it before adding labels.
        tool = std::make_unique<TextTool>(*editor, TextServices{measurer, [this] { return drop; }});
        session::connectTextTool(*editor, *tool);
        // Lets the timed work that follows opening run before the test acts.
        world.clock.advance(2.5);
    }

    editor::EditorState& s() { return editor->state(); }
    // Dereferences the current label unchecked; callers must already have added or picked one.
    TextStickerView& label() { return *s().currentlyEditingLabel; }
    // A label added on the text tab, its style finished.
    TextStickerView& addLabel() {
        tool->addLabel();
        // Waiting `kNewLabelFinishDelay` lets the delayed styling of a new label run, so its style
        // is final when returned.
        world.clock.advance(kNewLabelFinishDelay);
        return label();
    }
    void switchTo(TextSegment segment) {
        tool->selectSegment(segment);
        // The controls only reflect the new segment once `kSegmentSwitchDelay` has passed.
        world.clock.advance(kSegmentSwitchDelay);
    }

    EditorWorld world;
    // The delegate reports a 1080 x 1080 project on the shared virtual clock.
    RecordingDelegate delegate{world.clock, 1080, 1080};
    testing::FakeTextMeasurer measurer;
    // The default drop of 3 is the offset expected below the layers view's centre.
    int drop = 3;
    std::unique_ptr<editor::ProjectEditor> editor;
    std::unique_ptr<TextTool> tool;
};

TEST_F(TextToolTest, TheFirstLabelIsBlackHelveticaCentredWithAClearShadowAndNoStroke) {
    tool->showTextTab();
    EXPECT_EQ(s().activeStep, editor::ContentStep::Text);
    EXPECT_TRUE(tool->controls().addButtonShown);
    TextStickerView& sticker = addLabel();
    const LabelView& l = sticker.label();
    EXPECT_EQ(l.font.name, "Helvetica");
    // Untouched text is pure black; the stroke colour is white but has width 0, so no stroke
    // shows.
    EXPECT_TRUE(l.textColor.sameValue(Color::rgb(0, 0, 0)));
    ASSERT_TRUE(l.strokeColor);
    EXPECT_TRUE(l.strokeColor->sameValue(Color::rgb(1, 1, 1)));
    EXPECT_EQ(l.strokeWidth, 0);
    EXPECT_TRUE(sticker.layerShadow().color->isSharedClear());
    EXPECT_EQ(sticker.layerShadow().opacity, 1);
    EXPECT_EQ(l.underlineStyle, kUnderlineNone);
    EXPECT_EQ(l.alignment, kTextAlignCenter);
    EXPECT_EQ(l.alpha(), 1);
    EXPECT_FALSE(sticker.isHidden());
    // The label centre is the layers view centre moved down by the fixture's drop of 3.
    const Point middle = s().layersView().bounds().center();
    EXPECT_EQ(sticker.center(), (Point{middle.x, middle.y + 3}));

    // Its layer: a fresh "Text" record in front, active, linked, its image view on the label.
    const auto& layer = s().canvas.layers.front();
    EXPECT_EQ(layer->layerName, "Text");
    EXPECT_FALSE(layer->layerID.empty());
    EXPECT_EQ(layer->label.lock().get(), &sticker);
    EXPECT_EQ(s().activeLayerIndex, 0u);
    EXPECT_EQ(editor->activeImageView()->center(), sticker.center());
    EXPECT_EQ(tool->typingLabel().get(), &sticker);
    // The strip shows Grey 900 for the untouched black, as remembered.
    EXPECT_EQ(tool->controls().selectedSwatch, 9);
}

// Each row pairs a container width and device with the expected square side. For example, the 3x
// phone with 360 points of container expects 120.
TEST(TextToolSizes, ANewLabelIsASquareSizedByTheContainerAndTheDevice) {
    struct Case {
        const char* what;
        DeviceInfo device;
        double containerWidth;
        double side;
    };
    const Case cases[] = {
        {"phone 375 x 667 at 2x", {Idiom::Phone, {375, 667}, 2, 0, false}, 540, 200},
        {"phone 414 x 736 at 3x", {Idiom::Phone, {414, 736}, 3, 0, false}, 360, 120},
        {"tall phone", {Idiom::Phone, {390, 844}, 3, 34, false}, 390, 130},
        {"tablet 1024 x 1366", {Idiom::Pad, {1024, 1366}, 2, 0, false}, 1080, 400},
        {"tablet 768 x 1024", {Idiom::Pad, {768, 1024}, 2, 0, false}, 700, 350},
    };
    // The row's `what` names the failing case.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(newLabelSide(c.containerWidth, c.device), c.side) << c.what;
}

TEST_F(TextToolTest, TheNextLabelStartsWithTheStyleLastUsed) {
    addLabel();
    // Chosen while the text segment is active, so this colours the text.
    tool->chooseSwatch(27); // red, text segment
    switchTo(TextSegment::Stroke);
    tool->chooseSwatch(97);
    // Slider 3 in the stroke segment is expected to be stored as stroke width -3.
    tool->sizeSliderChanged(3);
    tool->setUnderlineStyleDouble();
    switchTo(TextSegment::Text);
    tool->setTextAlignment(kTextAlignLeft);
    tool->chooseFont("Times-Roman");
    // Typing is finished before the next label is added, so the style set above counts as the last
    // one used.
    tool->finishTyping();

    const LabelView& next = addLabel().label();
    EXPECT_TRUE(next.textColor.sameValue(swatchColor(27)));
    EXPECT_EQ(next.strokeWidth, -3);
    ASSERT_TRUE(next.strokeColor);
    EXPECT_TRUE(next.strokeColor->sameValue(swatchColor(97)));
    EXPECT_EQ(next.underlineStyle, kUnderlineDouble);
    EXPECT_EQ(next.alignment, kTextAlignLeft);
    EXPECT_EQ(next.font.name, "Times-Roman");
    // The new label opens on the text segment, so the strip shows its text colour, 27.
    EXPECT_EQ(tool->controls().selectedSwatch, 27);
    EXPECT_EQ(s().canvas.labels.size(), 2u);
}

TEST_F(TextToolTest, TypingGrowsTheLabelAndOnlyItsOwnLayerFollows) {
    // A wallpaper picture gives the canvas a second layer, so the test can tell which layer
    // follows the label.
    editor::harness::placeContent(*editor, editor::kTabWallpaper, Rect::make(0, 0, 540, 540));
    ImageView& wallpaper = *editor->activeImageView();
    TextStickerView& sticker = addLabel();
    // The height of the empty one-line label, used as the line unit below.
    const double oneLine = sticker.label().bounds().size.height;
    tool->typeText("SALE");
    EXPECT_EQ(sticker.label().text, "SALE");
    // One line of text keeps the single-line height.
    EXPECT_DOUBLE_EQ(sticker.label().bounds().size.height, oneLine);

    // Another layer active while the label is laid out: that layer keeps its geometry.
    for (std::size_t i = 0; i < s().canvas.layers.size(); ++i)
        if (s().canvas.layers[i]->imageView.lock().get() == &wallpaper) s().activeLayerIndex = i;
    // The wallpaper layer is made active on purpose: relaying out the label must not move the
    // active layer's view.
    ASSERT_EQ(editor->activeImageView(), &wallpaper);
    const Rect wallpaperFrame = wallpaper.frame();
    // Three lines must be taller than two and a half single lines.
    tool->typeText("SALE\n50% OFF\ntoday");
    EXPECT_GT(sticker.label().bounds().size.height, 2.5 * oneLine);
    EXPECT_EQ(wallpaper.frame(), wallpaperFrame);
    // The label's own layer is at the front, since it was added last, and takes the label's new
    // size and centre.
    ImageView& own = *s().canvas.layers.front()->imageView.lock();
    EXPECT_EQ(own.bounds().size, sticker.label().bounds().size);
    EXPECT_EQ(own.center(), sticker.center());
    EXPECT_TRUE(s().didUserMakeChanges);
}

TEST_F(TextToolTest, TheWidthStepperGivesTheLabelItsWrappingWidthWithinTheLimits) {
    TextStickerView& sticker = addLabel();
    tool->typeText("Summer sale on every banner in the shop this week");
    tool->finishTyping();
    switchTo(TextSegment::Text);
    ASSERT_TRUE(tool->controls().widthShown);
    const double canvas = s().layersView().bounds().size.width;
    const Point centre = sticker.center();
    // The label's on-canvas width as a percentage of the canvas. A 540-point label on a 1080-point
    // canvas shows 50.
    auto shownPercent = [&] { return sticker.bounds().size.width / canvas * 100; };
    EXPECT_NEAR(tool->controls().widthPercent, shownPercent(), 1e-9);

    struct Step {
        int steps;
        double percent;
    };
    // From wherever it starts: to the nearest step and on, never past the limits, and never narrower
    // than the widest word ("banner").
    const double widest = measurer.measure("banner", sticker.label().font, 1e6).width;
    // The narrowest allowed percentage is the widest word plus an inset on each side, never below
    // `kWidthMinimum`.
    const double narrowest = std::max(kWidthMinimum, (widest + 2 * kStickerInset) / canvas * 100);
    ASSERT_GT(narrowest, kWidthMinimum) << "the word is wider than the smallest step";
    // Rounds `narrowest` to the nearest step and adds two steps. With `narrowest` 23 and a step of
    // 5, round(4.6)=5 gives 25, then 35.
    const double stepAbove = std::round(narrowest / kWidthStep) * kWidthStep + 2 * kWidthStep;
    // Twenty steps down clamp to `narrowest`; two up reach `stepAbove`; twenty up clamp to
    // `kWidthMaximum`; five down land five steps below it.
    const Step steps[] = {{-20, narrowest}, {2, stepAbove}, {20, kWidthMaximum},
                          {-5, kWidthMaximum - 5 * kWidthStep}};
    // A zero start skips the height comparison on the first step.
    double lastHeight = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.steps);
        tool->stepLabelWidth(step.steps);
        EXPECT_NEAR(shownPercent(), step.percent, 1e-6);
        EXPECT_NEAR(tool->controls().widthPercent, step.percent, 1e-6);
        // Changing the wrapping width keeps the label centred where it was.
        EXPECT_EQ(sticker.center(), centre);
        const ImageView& own = *s().canvas.layers.front()->imageView.lock();
        EXPECT_EQ(own.bounds().size, sticker.label().bounds().size) << "its layer follows it";
        // The text is laid out again: wider, fewer lines.
        if (lastHeight > 0 && step.steps > 0) {
            EXPECT_LT(sticker.label().bounds().size.height, lastHeight);
        }
        lastHeight = sticker.label().bounds().size.height;
    }
    EXPECT_TRUE(s().didUserMakeChanges);

    // A pinched label shows its width scaled: the stepper counts what shows.
    sticker.setTransform(AffineTransform::makeScale(2, 2));
    tool->stepLabelWidth(-1);
    EXPECT_NEAR(sticker.bounds().size.width * 2 / canvas * 100, kWidthMaximum - kWidthStep, 1e-6);

    // Kept with the project; only the text segment offers it.
    const double saved = sticker.label().bounds().size.width;
    ASSERT_TRUE(editor->saveCurrentDrawing());
    // Reloading by the saved ID rebuilds the labels from storage.
    open(*editor->drawingID());
    ASSERT_EQ(s().canvas.labels.size(), 1u);
    EXPECT_NEAR(s().canvas.labels.front()->label().bounds().size.width, saved, 1e-6);
    // The shadow segment offers no width stepper.
    switchTo(TextSegment::Shadow);
    EXPECT_FALSE(tool->controls().widthShown);
}

TEST_F(TextToolTest, DoneFramesTheLabelAndBringsTheControlsOutOnTheTextTab) {
    tool->showTextTab();
    // Waits out the tab slide, so the controls reflect the settled tab.
    world.clock.advance(kTabSlideDuration);
    EXPECT_FALSE(tool->controls().controlsShown) << "no label yet: only the add button";
    TextStickerView& sticker = addLabel();
    tool->typeText("Hello");
    // The next button stays disabled while a label is being typed.
    EXPECT_FALSE(s().nextButton->isUserInteractionEnabled()) << "the editor waits while a label is typed";
    tool->finishTyping();
    // Gives the controls time to come back after typing ends.
    world.clock.advance(0.2);
    // After finishing, no label takes typing, yet the same label stays current.
    EXPECT_EQ(tool->typingLabel(), nullptr);
    EXPECT_TRUE(tool->controls().controlsShown);
    EXPECT_TRUE(editor->isDeleteButtonAvailable());
    EXPECT_TRUE(s().nextButton->isUserInteractionEnabled());
    EXPECT_EQ(s().currentlyEditingLabel.get(), &sticker) << "the label stays current";
    // The font picker and alignment controls appear only after the segment delay.
    world.clock.advance(kSegmentSwitchDelay);
    EXPECT_TRUE(tool->controls().fontPickerShown);
    EXPECT_TRUE(tool->controls().alignmentShown);
}

TEST_F(TextToolTest, UndoingTheAdditionParksTheLabelHiddenAndLeavesItOutOfTheSave) {
    // A brand picture puts an image layer on the canvas before the label.
    editor::harness::placeContent(*editor, editor::kTabBrand, Rect::make(10, 10, 50, 50));
    TextStickerView& sticker = addLabel();
    tool->typeText("gone");
    tool->finishTyping();
    // Undoing the addition parks the label and its layer view at `kDeleteLocation` and hides both.
    editor->undo();
    EXPECT_EQ(sticker.center(), editor::kDeleteLocation);
    EXPECT_EQ(s().canvas.layers.front()->imageView.lock()->center(), editor::kDeleteLocation);
    EXPECT_TRUE(sticker.isHidden());
    EXPECT_TRUE(s().canvas.layers.front()->imageView.lock()->isHidden());

    ASSERT_TRUE(editor->saveCurrentDrawing());
    const auto folder = world.drawings() / *editor->drawingID();
    // The save writes no "<layerID>Label" entry for the parked label.
    EXPECT_FALSE(std::filesystem::exists(folder / (s().canvas.layers.front()->layerID + "Label")));

    // Redone, it shows again.
    editor->redo();
    // Redo brings the label back from the parking spot.
    EXPECT_NE(sticker.center(), editor::kDeleteLocation);
    EXPECT_FALSE(sticker.isHidden());
}

TEST_F(TextToolTest, AnUndoneLabelNeverComesBackAfterTheNextGestureAndASave) {
    // A saved project with a picture in it is opened again.
    ImageView& picture =
        editor::harness::placeContent(*editor, editor::kTabBrand, Rect::make(10, 10, 50, 50));
    // The centre is kept so the picture can be tapped again after the project is reopened.
    const Point pictureCenter = picture.center();
    ASSERT_TRUE(editor->saveCurrentDrawing());
    const std::string id = *editor->drawingID();
    open(id);
    // The number of layers the reopened project starts with; the undone label must not add to it.
    const std::size_t saved = s().canvas.layers.size();

    // A label is added and typed, confirmed, then undone; the picture is picked and turned.
    addLabel();
    tool->typeText("Ghost2");
    tool->finishTyping();
    // Confirms the label before the undo, so the undo removes a committed addition.
    editor->resizeOkButtonPressed();
    editor->undo();
    editor::harness::tapAt(*editor, world.clock, pictureCenter);
    ASSERT_NE(editor->activeImageView(), nullptr);
    // The tap picked the picture (it has an image), not the undone label.
    ASSERT_NE(editor->activeImageView()->image(), nullptr) << "the picture is picked";
    // A rotation gesture on the picture is the next change after the undo.
    editor::harness::driveRotation(*editor, {0.3});
    editor->resizeOkButtonPressed();
    // Neither the gesture nor the confirmation may bring the undone label back.
    EXPECT_EQ(s().canvas.layers.size(), saved);
    EXPECT_TRUE(s().canvas.labels.empty());
    ASSERT_TRUE(editor->saveCurrentDrawing());

    open(id);
    // After the reload there must be no text layer and no saved label entry.
    EXPECT_EQ(s().canvas.layers.size(), saved);
    EXPECT_TRUE(s().canvas.labels.empty());
    for (const auto& layer : s().canvas.layers) {
        EXPECT_NE(layer->layerName, storage::kLayerText);
        EXPECT_FALSE(std::filesystem::exists(world.drawings() / id / (layer->layerID + "Label")));
    }
}

TEST_F(TextToolTest, TwoLabelsLeftWhereTheyWereAddedBothSurviveSaveAndReload) {
    // With no drop, both labels land on the same centre, so the test covers two labels sharing one
    // spot.
    drop = 0;
    addLabel();
    tool->typeText("first");
    tool->finishTyping();
    addLabel();
    tool->typeText("second");
    tool->finishTyping();
    ASSERT_EQ(s().canvas.labels[0]->center(), s().canvas.labels[1]->center());
    ASSERT_TRUE(editor->saveCurrentDrawing());
    const std::string id = *editor->drawingID();

    open(id);
    // Gives the reopened editor time to finish loading the labels.
    world.clock.advance(2);
    // A multiset, since the order of labels after reload is not assumed.
    std::multiset<std::string> texts;
    for (const auto& l : s().canvas.labels) texts.insert(l->label().text);
    EXPECT_EQ(texts, (std::multiset<std::string>{"first", "second"}));
}

TEST_F(TextToolTest, ALabelIsPickedUpByATapAfterReloadAndTypedIntoAgain) {
    TextStickerView& added = addLabel();
    tool->typeText("Opening");
    tool->finishTyping();
    // The label is moved away from the spot where it was added before the save.
    added.setCenter({300, 200});
    // Nothing is typing after `finishTyping`, so this text must not reach the label.
    tool->typeText("ignored: nothing is typed into");
    ASSERT_TRUE(editor->saveCurrentDrawing());
    open(*editor->drawingID());

    ASSERT_EQ(s().canvas.labels.size(), 1u);
    TextStickerView& loaded = *s().canvas.labels.front();
    ASSERT_EQ(loaded.label().text, "Opening");
    // Starts on the shadow segment to show that picking a label up returns to the text segment.
    switchTo(TextSegment::Shadow);
    editor::harness::tapAt(*editor, world.clock, loaded.center());
    EXPECT_EQ(s().currentlyEditingLabel.get(), &loaded);
    EXPECT_EQ(tool->typingLabel().get(), &loaded);
    EXPECT_EQ(tool->controls().segment, TextSegment::Text) << "picking a label up selects the text segment";
    tool->typeText("Opening day");
    EXPECT_EQ(loaded.label().text, "Opening day");
}

TEST_F(TextToolTest, EachSegmentLoadsTheLabelsOwnValues) {
    TextStickerView& sticker = addLabel();
    tool->finishTyping();
    // An opaque stroke picked from the strip, while the last stroke opacity set with the stepper was 0.
    switchTo(TextSegment::Stroke);
    // A strip pick is opaque, so the stepper shows 100 for it.
    tool->chooseSwatch(kBlackSwatch);
    EXPECT_EQ(tool->controls().stepperValue, 100);
    // Stroke size 4 is expected as stroke width -4.
    tool->sizeSliderChanged(4);
    switchTo(TextSegment::Shadow);
    tool->chooseSwatch(97);
    // The stepper's 40 becomes a shadow opacity of 0.4.
    tool->stepperValueChanged(40);
    tool->sizeSliderChanged(6);
    tool->offsetWidthSliderChanged(2);
    tool->offsetHeightSliderChanged(-5);

    struct Case {
        TextSegment segment;
        double stepper;
        double slider;
        int swatch;
        const char* sliderTitle;
    };
    // The text row expects the untouched black (swatch 9). Its slider value is not checked, since
    // the text segment hides the slider.
    const Case cases[] = {
        {TextSegment::Stroke, 100, 4, kBlackSwatch, kStrokeSizeTitle},
        {TextSegment::Shadow, 40, 6, 97, kShadowSizeTitle},
        {TextSegment::Text, 100, 6, 9, ""},
    };
    for (const Case& c : cases) {
        switchTo(c.segment);
        const TextControls& k = tool->controls();
        EXPECT_EQ(k.stepperValue, c.stepper) << static_cast<int>(c.segment);
        if (c.segment != TextSegment::Text) {
            EXPECT_EQ(k.sizeSliderValue, c.slider);
        }
        EXPECT_EQ(k.selectedSwatch, c.swatch) << static_cast<int>(c.segment);
        EXPECT_EQ(k.sizeSliderTitle, c.sliderTitle);
        EXPECT_EQ(k.sizeSliderShown, c.segment != TextSegment::Text);
        EXPECT_EQ(k.offsetSlidersShown, c.segment == TextSegment::Shadow);
        EXPECT_EQ(k.underlineShown, c.segment == TextSegment::Stroke);
    }
    EXPECT_FLOAT_EQ(static_cast<float>(sticker.layerShadow().opacity), 0.4f);
    EXPECT_EQ(sticker.layerShadow().offset, (Size{2, -5}));
    EXPECT_EQ(sticker.layerShadow().blurRadius, 6);
    EXPECT_TRUE(sticker.layerShadow().color->sameValue(swatchColor(97)));
    EXPECT_EQ(sticker.label().strokeWidth, -4);
    // The loop ends on the text segment, whose backdrop is opaque white.
    EXPECT_EQ(tool->controls().backdropColor.argb32(), 0xFFFFFFFFu);
}

TEST_F(TextToolTest, SegmentButtonsAndBackdropFollowTheSegment) {
    addLabel();
    struct Case {
        TextSegment segment;
        int lightButton;
        std::uint32_t backdrop;
    };
    const Case cases[] = {
        {TextSegment::Shadow, 1, 0xFFE2F8F4},
        {TextSegment::Stroke, 2, 0xFFE2F1F8},
        {TextSegment::Text, 0, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        switchTo(c.segment);
        const TextControls& k = tool->controls();
        EXPECT_EQ(k.backdropColor.argb32(), c.backdrop);
        // Exactly one of the three segment buttons is light (red above 0.5): the active one.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(k.segmentButtonColors[static_cast<std::size_t>(i)].red() > 0.5, i == c.lightButton);
    }
    // The segment already active: nothing changes, nothing is scheduled.
    const unsigned long before = tool->revision();
    tool->selectSegment(TextSegment::Text);
    world.clock.advance(1);
    EXPECT_EQ(tool->revision(), before);
}

TEST_F(TextToolTest, ColorStripAndUnderlineButtons) {
    TextStickerView& sticker = addLabel();
    // Picking black from the strip gives pure black too, now shown as the black swatch.
    tool->chooseSwatch(kBlackSwatch);
    // A strip pick of black stores pure black, the same value as the untouched default.
    EXPECT_TRUE(sticker.label().textColor.sameValue(Color::rgb(0, 0, 0)));
    EXPECT_EQ(tool->controls().selectedSwatch, kBlackSwatch);
    // A colour off the strip leaves the selection where it was.
    sticker.label().textColor = Color::rgb(0.5, 0.25, 0.125);
    tool->enableTextSettingsInteraction(true);
    EXPECT_EQ(tool->controls().selectedSwatch, kBlackSwatch);

    // The shadow colour keeps the shadow's opacity.
    switchTo(TextSegment::Shadow);
    tool->stepperValueChanged(35);
    tool->chooseSwatch(27);
    // Picking a shadow colour keeps the opacity set with the stepper.
    EXPECT_FLOAT_EQ(static_cast<float>(sticker.layerShadow().opacity), 0.35f);

    const std::array<std::string, 3> expected[] = {
        {"text_underline_none_inactive.png", "text_underline_single.png", "text_underline_double_inactive.png"},
        {"text_underline_none_inactive.png", "text_underline_thick.png", "text_underline_double_inactive.png"},
        {"text_underline_none_inactive.png", "text_underline_single.png", "text_underline_double_inactive.png"},
    };
    // Repeated presses of the single-underline button are expected to go single, thick, single.
    const int styles[] = {kUnderlineSingle, kUnderlineThick, kUnderlineSingle};
    for (int i = 0; i < 3; ++i) {
        tool->setUnderlineStyleSingle();
        EXPECT_EQ(sticker.label().underlineStyle, styles[i]);
        EXPECT_EQ(tool->controls().underlineImages, expected[i]);
    }
    tool->setUnderlineStyleNone();
    // With no underline, only the "none" button shows its active image.
    EXPECT_EQ(tool->controls().underlineImages[0], "text_underline_none.png");
    EXPECT_EQ(tool->style().underlineStyle(), kUnderlineNone);
}

TEST_F(TextToolTest, SteppersAndSlidersStayInTheirRanges) {
    TextStickerView& sticker = addLabel();
    // Stepper values above 100 clamp to full alpha, and below 0 to none.
    tool->stepperValueChanged(140);
    EXPECT_EQ(sticker.label().alpha(), 1);
    tool->stepperValueChanged(-5);
    EXPECT_EQ(sticker.label().alpha(), 0);
    switchTo(TextSegment::Stroke);
    // A NaN slider value is expected to leave a zero stroke width.
    tool->sizeSliderChanged(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(sticker.label().strokeWidth, 0);
    // 25 clamps to `kSizeSliderMaximum`, stored negated as the stroke width.
    tool->sizeSliderChanged(25);
    EXPECT_EQ(sticker.label().strokeWidth, -kSizeSliderMaximum);
    // `kSwatchCount` as an index is expected to change nothing: the selection stays on the style's
    // stroke colour.
    tool->chooseSwatch(kSwatchCount);
    EXPECT_EQ(tool->controls().selectedSwatch, tool->style().strokeColorIndex());
}

TEST_F(TextToolTest, LeavingTheTabEndsTypingAndAnImageLayerTapLowersTheKeyboard) {
    tool->showTextTab();
    addLabel();
    // Leaving the tab ends typing and hides the add button.
    tool->leaveTextTab();
    EXPECT_EQ(tool->typingLabel(), nullptr);
    EXPECT_FALSE(tool->controls().addButtonShown);

    tool->showTextTab();
    ImageView& brand = editor::harness::placeContent(*editor, editor::kTabBrand, Rect::make(300, 300, 80, 80));
    addLabel();
    ASSERT_NE(tool->typingLabel(), nullptr);
    // Tapping an image layer while typing ends typing and clears the current label.
    editor::harness::tapAt(*editor, world.clock, brand.center());
    EXPECT_EQ(tool->typingLabel(), nullptr);
    EXPECT_EQ(s().currentlyEditingLabel, nullptr);
}

} // namespace
} // namespace plakio::text
