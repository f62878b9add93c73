#pragma once
// The editor's text tab: adding a label with the style last used, typing into it, confirming it, picking
// a label up again, and the styling controls (colour strip, font, opacity stepper, size slider, shadow
// offsets, underline, alignment) with the three segments they act on (text, shadow, stroke).
//
// A label is a text sticker in the layer container plus a "Text" layer record linked to it; the record's
// image view follows the label's geometry so that selection, the resize frame and undo treat it like
// any other layer.
#include "editor/project_editor.h"
#include "platform/text_measurer.h"
#include "text/text_controls.h"
#include "text/text_style_memory.h"

#include <functional>
#include <memory>
#include <string>

namespace plakio::text {

struct TextServices {
    const TextMeasurer& measurer;
    // How far below the canvas centre a new label starts, 0 to 5 points; uniform unless a test fixes it.
    std::function<int()> dropBelowCentre;
};

// Delays between the steps of the text tab, in seconds.
inline constexpr double kTabSlideDuration = 0.3;
inline constexpr double kControlsRevealDelay = 0.2;
inline constexpr double kControlsHomeDuration = 0.4;
inline constexpr double kSegmentSwitchDelay = 0.4;
inline constexpr double kSegmentSlideDuration = 0.2;
// The segment buttons and the controls' backdrop change colour over this long.
inline constexpr double kSegmentColorFade = 0.6;
inline constexpr double kNewLabelFinishDelay = 0.05;
inline constexpr double kLayerFollowDelay = 0.01;

// A new label's sticker keeps this margin around its text view.
inline constexpr double kStickerInset = 10;
// A new label's font size, as a fraction of its sticker's side.
inline constexpr double kNewLabelFontFraction = 0.2;

// The side of a new label's square sticker: the canvas container's width in points, smaller on the
// devices whose screens would otherwise be crowded.
double newLabelSide(double containerFrameWidth, const DeviceInfo& device);

class TextTool {
  public:
    TextTool(editor::ProjectEditor& editor, TextServices services);
    ~TextTool();
    TextTool(const TextTool&) = delete;
    TextTool& operator=(const TextTool&) = delete;

    // Expires when the tool goes: whoever calls into it later checks this first.
    std::weak_ptr<const int> lifetime() const { return alive_; }

    // --- The tab ---------------------------------------------------------------------------------------
    // Opens the text tab (the tab bar's text button, or "Next" from the brand designs).
    void showTextTab();
    // The tab is being left for another step: typing ends and the controls go.
    void leaveTextTab();
    // Shows (only while the text tab is open) or hides the style controls.
    void enableTextSettingsInteraction(bool enable);
    // For the save menu, which slides the controls away before it comes in: whether they are out, and
    // hiding them, then `closed` once they have slid away (never after the tool is gone).
    bool controlsShown() const { return controls_.controlsShown; }
    void closeControls(std::function<void()> closed);
    // The add button hides while the save menu is open.
    void setAddButtonHidden(bool hidden);

    // --- Labels ----------------------------------------------------------------------------------------
    // The add button: a new label with the remembered style, the keyboard up.
    void addLabel();
    // What the text field holds now, for the label being typed into.
    void typeText(const std::string& text);
    // Done, Ctrl+Enter or Escape: the label is confirmed and framed, the controls come out.
    void finishTyping();
    // A tap on a text layer picked its label up (the layer stack made it current): type into it again.
    void labelPickedUp();

    // --- Segments and styling ---------------------------------------------------------------------------
    void selectSegment(TextSegment segment);
    void chooseSwatch(int index);
    void chooseFont(const std::string& fontName);
    void stepperValueChanged(double value);
    // The width stepper: the current label wraps at a width `steps` steps wider (negative: narrower) of
    // the canvas's width, within the limits and never narrower than its widest word, so that narrowing
    // breaks no word. Its text keeps its size and the label its centre.
    void stepLabelWidth(int steps);
    void sizeSliderChanged(double value);
    void offsetWidthSliderChanged(double value);
    void offsetHeightSliderChanged(double value);
    void setUnderlineStyleNone();
    void setUnderlineStyleSingle();
    void setUnderlineStyleDouble();
    void setTextAlignment(int alignment);

    // --- What the screens show ---------------------------------------------------------------------------
    const TextControls& controls() const { return controls_; }
    const TextStyleMemory& style() const { return style_; }
    bool isTextTabOpen() const;
    // The keyboard is up for this label (none while nothing is typed).
    std::shared_ptr<TextStickerView> typingLabel() const { return typing_.lock(); }
    std::string typingText() const;
    // Bumped whenever something the screens show changed.
    unsigned long revision() const { return revision_; }

  private:
    TextStickerView* current() const { return s_.currentlyEditingLabel.get(); }
    storage::LayerRef layerOf(const TextStickerView& label) const;
    void raiseKeyboard(const std::shared_ptr<TextStickerView>& label);
    void lowerKeyboard();
    // The sticker takes the height its text needs, and its layer's image view follows it.
    void layoutLabel(TextStickerView& label);
    void layerFollowsLabel(TextStickerView& label);
    // How wide the label shows on the canvas, in percent of the canvas's width.
    double widthPercentOf(const TextStickerView& label) const;
    void finishNewLabel(std::weak_ptr<TextStickerView> label);
    void registerAppearance(std::weak_ptr<TextStickerView> label);

    void loadControls();
    void layOutSegment();
    void selectSwatchFor(TextSegment segment);
    void applySegmentColors(TextSegment segment);
    // Every style change ends here: the project has changed and the screens redraw.
    void restyled();
    void changed() { ++revision_; }

    editor::ProjectEditor& editor_;
    editor::EditorState& s_;
    TextServices services_;
    TextStyleMemory style_;
    TextControls controls_;
    std::weak_ptr<TextStickerView> typing_;
    unsigned long revision_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::text
