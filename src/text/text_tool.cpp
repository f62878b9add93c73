/*
 * Drives the editor's text tab. It creates and lays out text labels, keeps the TextControls
 * snapshot in step with the current label, and applies each style control to that label while also
 * remembering it in TextStyleMemory for the next new label. The screens call in through
 * showTextTab, addLabel and the swatch, stepper, slider and button handlers. Changes to controls_
 * are published with changed(), after which the screens redraw from it. Delayed work is scheduled
 * through the editor state's after and post, and each callback checks a weak token taken from
 * alive_ before touching the tool. Labels are tied to layers by each layer's weak label pointer.
 */
#include "text/text_tool.h"

#include "editor/scroll_view.h"
#include "editor/undo_steps.h"
#include "text/swatch_palette.h"

#include <algorithm>
#include <cmath>

namespace plakio::text {

namespace {

// Built once on first use and returned by reference; it is the highlight colour of the selected
// segment button.
const Color& lightGrey() {
    static const Color c = Color::grey(2.0 / 3.0);
    return c;
}

// Shadow and stroke get their own tinted backdrops; text and none both fall through to white.
Color backdropFor(TextSegment segment) {
    switch (segment) {
    case TextSegment::Shadow:
        return colorFromHex("#e2f8f4", 1);
    case TextSegment::Stroke:
        return colorFromHex("#e2f1f8", 1);
    case TextSegment::Text:
    case TextSegment::None:
        break;
    }
    return Color::rgb(1, 1, 1);
}

// NaN and both infinities go to lo instead of through std::clamp, which would pass NaN straight
// through. So clampTo(NaN, 0, 100) is 0, clampTo(+inf, 0, 100) is also 0, and clampTo(140, 0, 100)
// is 100.
double clampTo(double v, double lo, double hi) {
    if (!std::isfinite(v)) return lo;
    return std::clamp(v, lo, hi);
}

} // namespace

// The side of a new square label is the container's frame width divided by the device scale, then
// reduced by a factor of 1.35 for the two listed screens. A 750-wide frame at scale 2 gives 375,
// or about 277.8 on a screen whose long side is 667.
double newLabelSide(double containerFrameWidth, const DeviceInfo& device) {
    double side = containerFrameWidth / device.scale;
    const double longSide = std::max(device.screenSize.width, device.screenSize.height);
    if (longSide == 667 || (device.idiom == Idiom::Pad && longSide == 1366)) side /= 1.35;
    return side;
}

// controls_ starts from the style memory's alignment, underline and font, so the tab first shows
// what a new label would get.
TextTool::TextTool(editor::ProjectEditor& editor, TextServices services)
    : editor_(editor), s_(editor.state()), services_(std::move(services)) {
    controls_.alignmentImages = alignmentImagesFor(style_.alignment());
    controls_.underlineImages = underlineImagesFor(style_.underlineStyle());
    controls_.fontName = style_.fontName();
}

TextTool::~TextTool() = default;

// Hides the style controls at once, then runs closed only after the tab's slide-out time and only
// if the tool still exists by then.
void TextTool::closeControls(std::function<void()> closed) {
    enableTextSettingsInteraction(false);
    s_.after(kTabSlideDuration, [token = std::weak_ptr<int>(alive_), closed = std::move(closed)] {
        if (!token.expired() && closed) closed();
    });
}

// The add button shows only while the text tab is the active tab, whatever hidden says.
void TextTool::setAddButtonHidden(bool hidden) {
    controls_.addButtonShown = !hidden && isTextTabOpen();
    changed();
}

bool TextTool::isTextTabOpen() const {
    return s_.activeTabName == editor::kTabText;
}

// Empty when nothing is being typed or the typed label has gone.
std::string TextTool::typingText() const {
    auto label = typing_.lock();
    return label ? label->label().text : std::string();
}

// Searches the canvas layers for the one whose weak label points at this label. Returns null when
// none does, for example before addLabel links a new layer.
storage::LayerRef TextTool::layerOf(const TextStickerView& label) const {
    for (const auto& layer : s_.canvas.layers)
        if (layer->label.lock().get() == &label) return layer;
    return nullptr;
}

// --- The tab -------------------------------------------------------------------------------------------

void TextTool::showTextTab() {
    // Showing a tab that is already open only republishes the controls.
    if (isTextTabOpen()) {
        changed();
        return;
    }
    controls_.controlsShown = false;
    s_.enterTab(editor::kTabText);
    s_.enterStep(editor::ContentStep::Text);
    controls_.addButtonShown = true;
    if (ImageView* active = editor_.activeImageView()) active->setUserInteractionEnabled(false);
    // With a current label the controls come in now. Without one, the check runs again after the
    // slide, so the controls stay hidden unless a label has become current in the meantime.
    if (current()) {
        enableTextSettingsInteraction(true);
    } else {
        std::weak_ptr<int> token = alive_;
        s_.after(kTabSlideDuration, [this, token] {
            if (token.expired()) return;
            if (!current()) enableTextSettingsInteraction(false);
        });
    }
    changed();
}

void TextTool::leaveTextTab() {
    // The keyboard goes first, which re-enables the editor chrome; then the current label stops
    // taking touches and both control groups are hidden.
    lowerKeyboard();
    if (TextStickerView* label = current()) label->setUserInteractionEnabled(false);
    controls_.addButtonShown = false;
    controls_.controlsShown = false;
    changed();
}

void TextTool::enableTextSettingsInteraction(bool enable) {
    if (!enable) {
        // Another layer was picked or the frame went: the keyboard goes unless it serves the label that
        // stays current.
        if (auto typing = typing_.lock(); typing && typing != s_.currentlyEditingLabel) lowerKeyboard();
        controls_.controlsShown = false;
        changed();
        return;
    }
    // Turning the controls on is refused outside the text tab; turning them off always goes
    // through.
    if (!isTextTabOpen()) return;
    controls_.controlsShown = true;
    // On the first opening the text segment is picked. selectSegment delays the layout, but
    // loadControls below fills in the values at once.
    if (controls_.segment == TextSegment::None) selectSegment(TextSegment::Text);
    loadControls();
    changed();
}

// --- Labels ----------------------------------------------------------------------------------------------

void TextTool::raiseKeyboard(const std::shared_ptr<TextStickerView>& label) {
    // Only a weak reference is kept, so a label removed while being typed simply reads as nothing
    // being typed.
    typing_ = label;
    label->setUserInteractionEnabled(true);
    // While a label is typed the rest of the editor waits.
    editor_.setChromeEnabled(false);
    changed();
}

void TextTool::lowerKeyboard() {
    // With no label being typed this returns early and leaves the chrome as it is.
    if (typing_.expired()) return;
    typing_.reset();
    editor_.setChromeEnabled(true);
    changed();
}

void TextTool::addLabel() {
    // Any label being edited is put down first, so only the new one becomes current.
    if (TextStickerView* label = current()) {
        lowerKeyboard();
        label->setUserInteractionEnabled(false);
        s_.stopEditingLabel();
    }
    s_.markUserChanges();
    editor_.hideResizeBorder();

    View& container = s_.layersView();
    const double side = newLabelSide(container.frame().size.width, s_.services.device);
    auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, side, side));
    Point centre = container.bounds().center();
    // The optional service lowers the centre by 0 to 5 units; without it the label sits exactly at
    // the container's centre.
    const int drop = services_.dropBelowCentre ? std::clamp(services_.dropBelowCentre(), 0, 5) : 0;
    centre.y += drop;
    sticker->setCenter(centre);
    LabelView& label = sticker->label();
    // The label sits inside the sticker, inset by kStickerInset on both sides and never narrower
    // than 1.
    const double inner = std::max(1.0, side - 2 * kStickerInset);
    label.setBounds(Rect::make(0, 0, inner, inner));
    label.setCenter(sticker->bounds().center());
    label.font = Font{style_.fontName(), std::max(1.0, side * kNewLabelFontFraction)};
    label.textColor = style_.textColor();
    label.alignment = style_.alignment();

    // New labels go to the front of the canvas's label list.
    s_.canvas.labels.insert(s_.canvas.labels.begin(), sticker);
    container.addSubview(sticker);
    s_.startEditingLabel(sticker);

    // The new layer is linked to the label before layoutLabel runs, because layoutLabel sizes the
    // layer view through layerOf, which finds nothing until that link exists.
    editor_.addNewLayerVector();
    const storage::LayerRef layer = editor_.activeLayer();
    if (layer) layer->label = sticker;
    layoutLabel(*sticker);
    editor_.updateLayerTapGestures();

    label.underlineStyle = style_.underlineStyle();
    controls_.fontName = style_.fontName();
    // Hidden until its style is complete, a moment later.
    sticker->setHidden(true);
    // The shadow starts clear at the remembered opacity. finishNewLabel later applies the
    // remembered shadow colour, stroke colour and stroke width.
    Shadow& shadow = sticker->layerShadow();
    shadow.color = Color::clear();
    shadow.opacity = style_.shadowOpacity() / 100;
    // A new label always opens on the text segment, laid out at once without selectSegment's
    // delay.
    if (controls_.segment != TextSegment::Text) {
        controls_.segment = TextSegment::Text;
        layOutSegment();
    }
    editor_.setUpGestures();
    editor_.setUpResizingStrokeBorderOnly();
    raiseKeyboard(sticker);

    // Both follow-ups hold the label weakly and check the tool's token: registerAppearance is
    // posted to run later, and finishNewLabel waits kNewLabelFinishDelay.
    std::weak_ptr<TextStickerView> weak = sticker;
    std::weak_ptr<int> token = alive_;
    s_.post([this, token, weak] {
        if (!token.expired()) registerAppearance(weak);
    });
    s_.after(kNewLabelFinishDelay, [this, token, weak] {
        if (!token.expired()) finishNewLabel(weak);
    });
    changed();
}

// Hands setTranslate the layer view's centre and the parking location, then places the label. When
// zoomed beyond the original scale it goes in the middle of the visible area; otherwise it returns
// to that centre.
void TextTool::registerAppearance(std::weak_ptr<TextStickerView> weak) {
    auto label = weak.lock();
    const auto layer = label ? layerOf(*label) : nullptr;
    auto layerView = layer ? layer->imageView.lock() : nullptr;
    if (!layerView) return;
    const Point remembered = layerView->center();
    // Undoing the addition parks the label and its layer view far away; the next gesture removes them.
    editor_.setTranslate(remembered, *label, editor::kDeleteLocation);
    s_.forgetParkedAddition();

    const auto& scroll = s_.projectScrollView;
    if (scroll && scroll->zoomScale() > s_.originalZoomScale) {
        // Zoomed in: the label starts in the middle of what the user sees.
        const double z = scroll->zoomScale();
        const Rect r = scroll->bounds();
        // Dividing the scroll bounds by the zoom gives the visible part in unzoomed canvas units:
        // an origin of (200, 300) at zoom 2 starts at (100, 150).
        const Rect seen = Rect::make(r.origin.x / z, r.origin.y / z, r.size.width / z, r.size.height / z);
        Point p = label->center();
        // x stays only when the visible part starts at the left edge and below the top. y moves to
        // the middle only when the visible part does not start at the top.
        const bool keepX = seen.origin.y > 0 && seen.origin.x == 0;
        if (!keepX) p.x = seen.origin.x + seen.size.width / 2;
        if (seen.origin.y != 0) p.y = seen.origin.y + seen.size.height / 2;
        label->setCenter(p);
        layerFollowsLabel(*label);
        editor_.updateStrokeBorder();
    } else {
        label->setCenter(remembered);
    }
}

// Runs after the delay and completes the style addLabel left out: it recentres the label on its
// layer view, then applies the remembered stroke colour, shadow colour, stroke width and
// alignment.
void TextTool::finishNewLabel(std::weak_ptr<TextStickerView> weak) {
    auto sticker = weak.lock();
    if (!sticker) return;
    const auto layer = layerOf(*sticker);
    if (auto layerView = layer ? layer->imageView.lock() : nullptr) sticker->setCenter(layerView->center());
    LabelView& label = sticker->label();
    label.strokeColor = style_.strokeColor();
    sticker->layerShadow().color = style_.shadowColor();
    // The width is negated, as in sizeSliderChanged. Per the style memory, a negative width draws
    // the text filled and outlined, while the controls show its magnitude.
    label.strokeWidth = -style_.strokeWidth();
    // Controls are reloaded only if this label is still the one being edited.
    if (sticker == s_.currentlyEditingLabel) loadControls();
    label.alignment = style_.alignment();
    controls_.alignmentImages = alignmentImagesFor(label.alignment);
    // Back from the parking place (undone already) it stays hidden.
    sticker->setHidden(editor::isParked(*sticker));
    editor_.updateStrokeBorder();
    changed();
}

void TextTool::typeText(const std::string& text) {
    auto sticker = typing_.lock();
    // Returns early when nothing is being typed or the text is unchanged, so a repeated
    // notification neither marks the project changed nor lays the label out again.
    if (!sticker || sticker->label().text == text) return;
    sticker->label().text = text;
    s_.markUserChanges();
    layoutLabel(*sticker);
    changed();
}

// Keeps the label's width and fits its height to the text: the measured height plus a fifth of the
// point size, rounded up. 30 measured at 24 pt gives ceil(34.8) = 35. The sticker is the label
// plus the inset on every side.
void TextTool::layoutLabel(TextStickerView& sticker) {
    LabelView& label = sticker.label();
    const double width = std::max(1.0, label.bounds().size.width);
    // An empty label keeps the height of one line, so it can still be seen and picked.
    const std::string_view measured = label.text.empty() ? std::string_view(" ") : std::string_view(label.text);
    const Size used = services_.measurer.measure(measured, label.font, width);
    const double height = std::ceil(used.height + label.font.pointSize * 0.2);
    label.setBounds(Rect::make(0, 0, width, height));
    sticker.setBounds(Rect::make(0, 0, width + 2 * kStickerInset, height + 2 * kStickerInset));
    label.setCenter(sticker.bounds().center());
    layerFollowsLabel(sticker);
}

void TextTool::layerFollowsLabel(TextStickerView& sticker) {
    // Only the label's own layer follows it, whichever layer is active.
    const auto layer = layerOf(sticker);
    auto view = layer ? layer->imageView.lock() : nullptr;
    if (!view) return;
    // The transform is reset to identity before the bounds are set, so the bounds are taken
    // untransformed; then the label's transform and centre are copied over.
    view->setTransform(AffineTransform::identity());
    // The layer view takes the label's size, not the sticker's, so the inset is not part of the
    // layer.
    view->setBounds(Rect{{0, 0}, sticker.label().bounds().size});
    view->setTransform(sticker.transform());
    view->setCenter(sticker.center());
    if (editor_.activeImageView() == view.get()) editor_.updateStrokeBorder();
}

void TextTool::finishTyping() {
    auto typing = typing_.lock();
    lowerKeyboard();
    // Falls back to the current label when nothing was being typed; with neither, only the
    // keyboard step has run.
    TextStickerView* label = typing ? typing.get() : current();
    if (!label) return;
    label->setUserInteractionEnabled(false);
    editor_.resizeFrame().showWithButtons();
    editor_.setChromeEnabled(true);
    enableTextSettingsInteraction(true);
    changed();
}

void TextTool::labelPickedUp() {
    if (controls_.segment != TextSegment::Text) {
        controls_.segment = TextSegment::Text;
        layOutSegment();
    }
    // Picking up the label being edited puts it straight back into typing on the text segment.
    if (s_.currentlyEditingLabel) raiseKeyboard(s_.currentlyEditingLabel);
    changed();
}

// --- Segments ----------------------------------------------------------------------------------------------

void TextTool::applySegmentColors(TextSegment segment) {
    // All three buttons are reset to dark grey before the chosen one is lightened, so exactly one
    // is light, or none for TextSegment::None.
    controls_.segmentButtonColors = {Color::darkGrey(), Color::darkGrey(), Color::darkGrey()};
    switch (segment) {
    case TextSegment::Text:
        controls_.segmentButtonColors[0] = lightGrey();
        break;
    case TextSegment::Shadow:
        controls_.segmentButtonColors[1] = lightGrey();
        break;
    case TextSegment::Stroke:
        controls_.segmentButtonColors[2] = lightGrey();
        break;
    case TextSegment::None:
        break;
    }
}

void TextTool::selectSegment(TextSegment segment) {
    // Reselecting the current segment does nothing. The delayed layout checks the segment again,
    // so after quick switches only the last choice is laid out.
    if (segment == controls_.segment) return;
    controls_.segment = segment;
    // The old segment's controls slide out now; the new ones come in a moment later.
    controls_.sizeSliderShown = false;
    controls_.offsetSlidersShown = false;
    controls_.underlineShown = false;
    controls_.alignmentShown = false;
    controls_.fontPickerShown = false;
    std::weak_ptr<int> token = alive_;
    s_.after(kSegmentSwitchDelay, [this, token, segment] {
        if (token.expired() || controls_.segment != segment) return;
        layOutSegment();
        changed();
    });
    changed();
}

// Text shows the font picker, alignment and width. Shadow shows a half-width size slider and the
// offset sliders. Stroke shows a full-width size slider and the underline buttons.
void TextTool::layOutSegment() {
    const TextSegment segment = controls_.segment;
    applySegmentColors(segment);
    controls_.backdropColor = backdropFor(segment);
    controls_.alignmentShown = segment == TextSegment::Text;
    controls_.fontPickerShown = segment == TextSegment::Text;
    controls_.sizeSliderShown = segment == TextSegment::Shadow || segment == TextSegment::Stroke;
    controls_.sizeSliderHalfWidth = segment == TextSegment::Shadow;
    controls_.sizeSliderTitle = segment == TextSegment::Shadow   ? kShadowSizeTitle
                                : segment == TextSegment::Stroke ? kStrokeSizeTitle
                                                                 : "";
    controls_.offsetSlidersShown = segment == TextSegment::Shadow;
    controls_.widthShown = segment == TextSegment::Text;
    controls_.underlineShown = segment == TextSegment::Stroke;
    loadControls();
}

// Each segment shows the current label's colour, falling back to the remembered one.
// isDefaultObject is true when that colour equals the remembered colour, so the remembered index
// wins over the first equal swatch. When no swatch matches, selectedSwatch is left as it was.
void TextTool::selectSwatchFor(TextSegment segment) {
    const TextStickerView* sticker = current();
    std::optional<int> index;
    switch (segment) {
    case TextSegment::Shadow: {
        const Color c =
            sticker ? sticker->layerShadow().color.value_or(style_.shadowColor()) : style_.shadowColor();
        index = swatchIndexFor(c, c == style_.shadowColor(), style_.shadowColorIndex());
        break;
    }
    case TextSegment::Stroke: {
        const Color c = sticker && sticker->label().strokeColor ? *sticker->label().strokeColor
                                                                : style_.strokeColor();
        index = swatchIndexFor(c, c == style_.strokeColor(), style_.strokeColorIndex());
        break;
    }
    case TextSegment::Text:
    case TextSegment::None: {
        const Color c = sticker ? sticker->label().textColor : style_.textColor();
        index = swatchIndexFor(c, c == style_.textColor(), style_.textColorIndex());
        break;
    }
    }
    if (index) controls_.selectedSwatch = *index;
}

// Reads every control value from the current label, or from the style memory when there is none.
// It writes the normalised alignment and underline back into the memory, so an unknown code on a
// label also becomes centre or none for the next new label.
void TextTool::loadControls() {
    const TextStickerView* sticker = current();
    const LabelView* label = sticker ? &sticker->label() : nullptr;

    controls_.fontName = label ? label->font.name : style_.fontName();

    int alignment = label ? label->alignment : style_.alignment();
    if (alignment != kTextAlignLeft && alignment != kTextAlignRight) alignment = kTextAlignCenter;
    style_.rememberAlignment(alignment);
    controls_.alignmentImages = alignmentImagesFor(alignment);

    controls_.widthPercent = sticker ? widthPercentOf(*sticker) : 0;

    int underline = label ? label->underlineStyle : style_.underlineStyle();
    if (underline != kUnderlineSingle && underline != kUnderlineThick && underline != kUnderlineDouble)
        underline = kUnderlineNone;
    style_.rememberUnderlineStyle(underline);
    controls_.underlineImages = underlineImagesFor(underline);

    // The stepper and the slider show the label's own values: its stroke may be opaque while the last
    // stroke opacity set with the stepper was low.
    switch (controls_.segment) {
    case TextSegment::Text:
        // Text opacity is the label view's alpha in percent: an alpha of 0.45 shows as 45.
        controls_.stepperValue = label ? label->alpha() * 100 : style_.textOpacity();
        break;
    case TextSegment::Shadow:
        controls_.stepperValue = sticker ? sticker->layerShadow().opacity * 100 : style_.shadowOpacity();
        controls_.sizeSliderValue = sticker ? sticker->layerShadow().blurRadius : 0;
        break;
    case TextSegment::Stroke:
        // Without a stroke colour on the label, this shows the remembered stroke colour's alpha,
        // not the remembered stroke opacity.
        controls_.stepperValue = label && label->strokeColor ? label->strokeColor->alpha() * 100
                                                             : style_.strokeColor().alpha() * 100;
        controls_.sizeSliderValue = label ? std::abs(label->strokeWidth) : style_.strokeWidth();
        break;
    case TextSegment::None:
        break;
    }
    // Stepper values are limited to 0..100 and rounded to whole percents, so 37.6 shows as 38.
    // Slider values are limited but not rounded.
    controls_.stepperValue = std::round(clampTo(controls_.stepperValue, kStepperMinimum, kStepperMaximum));
    controls_.sizeSliderValue = clampTo(controls_.sizeSliderValue, kSizeSliderMinimum, kSizeSliderMaximum);

    // The offsets keep their last values when no label is current.
    if (sticker) {
        controls_.offsetWidth = sticker->layerShadow().offset.width;
        controls_.offsetHeight = sticker->layerShadow().offset.height;
    }
    selectSwatchFor(controls_.segment);
}

// --- Styling -------------------------------------------------------------------------------------------------

void TextTool::restyled() {
    // The label redraws from its attributes whenever it is painted; only the project is marked changed.
    if (current()) s_.markUserChanges();
    changed();
}

void TextTool::chooseSwatch(int index) {
    // Out-of-range indices are ignored. The colour is stored in the memory together with its
    // index, so a later selectSwatchFor can select that index.
    if (index < 0 || index >= kSwatchCount) return;
    const Color c = swatchColor(index);
    TextStickerView* sticker = current();
    switch (controls_.segment) {
    case TextSegment::Shadow:
        if (sticker) sticker->layerShadow().color = c;
        style_.rememberShadowColor(index, c);
        break;
    case TextSegment::Stroke:
        if (sticker) sticker->label().strokeColor = c;
        // Swatches are opaque per the palette header, so the stepper reads 100 whatever stroke
        // opacity was remembered.
        controls_.stepperValue = c.alpha() * 100;
        style_.rememberStrokeColor(index, c);
        break;
    case TextSegment::Text:
    case TextSegment::None:
        if (sticker) sticker->label().textColor = c;
        style_.rememberTextColor(index, c);
        break;
    }
    controls_.selectedSwatch = index;
    restyled();
}

void TextTool::chooseFont(const std::string& fontName) {
    // An empty name is ignored. Otherwise the label is laid out again, because a different face
    // changes the measured height.
    if (fontName.empty()) return;
    style_.rememberFont(fontName);
    controls_.fontName = fontName;
    if (TextStickerView* sticker = current()) {
        sticker->label().font.name = fontName;
        layoutLabel(*sticker);
    }
    restyled();
}

// Each segment's opacity lives somewhere different: the shadow's as a float fraction, the stroke's
// as its colour's alpha, the text's as the label view's alpha. A value of 40 becomes 0.4 in all
// three.
void TextTool::stepperValueChanged(double value) {
    const double v = clampTo(value, kStepperMinimum, kStepperMaximum);
    TextStickerView* sticker = current();
    switch (controls_.segment) {
    case TextSegment::Shadow:
        if (sticker) sticker->layerShadow().opacity = static_cast<float>(v / 100);
        style_.rememberShadowOpacity(v);
        break;
    case TextSegment::Stroke:
        if (sticker) {
            LabelView& label = sticker->label();
            // A label with no stroke colour gets the remembered one at the new alpha.
            label.strokeColor = label.strokeColor.value_or(style_.strokeColor()).withAlpha(v / 100);
        }
        style_.rememberStrokeOpacity(v);
        break;
    case TextSegment::Text:
    case TextSegment::None:
        if (sticker) sticker->label().setAlpha(v / 100);
        style_.rememberTextOpacity(v);
        break;
    }
    controls_.stepperValue = v;
    restyled();
}

// The shown width is the bounds width times the absolute horizontal scale of the transform: 150
// wide at scale 2 on a 600-wide canvas gives 50. A canvas of zero, negative or NaN width gives 0.
double TextTool::widthPercentOf(const TextStickerView& sticker) const {
    const double canvas = s_.layersView().bounds().size.width;
    if (!(canvas > 0)) return 0;
    return sticker.bounds().size.width * std::abs(sticker.transform().xScale()) / canvas * 100;
}

void TextTool::stepLabelWidth(int steps) {
    TextStickerView* sticker = current();
    const double canvas = s_.layersView().bounds().size.width;
    // Does nothing without a current label or when the canvas has no usable width.
    if (!sticker || !(canvas > 0)) return;
    // From the step nearest to the width now, so that a label made at another width lands on the steps.
    const double now = std::round(widthPercentOf(*sticker) / kWidthStep) * kWidthStep;
    const double target = clampTo(now + steps * kWidthStep, kWidthMinimum, kWidthMaximum);
    // A pinched label shows its bounds scaled: the width it shows is the one the user chose.
    const double scale = std::max(1e-6, std::abs(sticker->transform().xScale()));
    LabelView& label = sticker->label();
    // Never so narrow that a word of the text breaks: a line keeps room for the widest one.
    double widestWord = 0;
    std::string_view rest = label.text;
    // Words are runs between spaces, tabs and newlines, each measured unwrapped against a width
    // limit of 1e6.
    while (!rest.empty()) {
        const auto start = rest.find_first_not_of(" \t\n");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const auto end = std::min(rest.find_first_of(" \t\n"), rest.size());
        widestWord = std::max(widestWord, services_.measurer.measure(rest.substr(0, end), label.font, 1e6).width);
        rest.remove_prefix(end);
    }
    // The inner width is the largest of three values: 1, the widest word rounded up, and the
    // target converted back to unscaled units less both insets. For 50% of a 600-wide canvas at
    // scale 2 the last is 150 minus the insets. layoutLabel then refits the height.
    const double inner = std::max({1.0, std::ceil(widestWord), target / 100 * canvas / scale - 2 * kStickerInset});
    label.setBounds(Rect::make(0, 0, inner, label.bounds().size.height));
    layoutLabel(*sticker);
    controls_.widthPercent = widthPercentOf(*sticker);
    editor_.updateStrokeBorder();
    restyled();
}

void TextTool::sizeSliderChanged(double value) {
    // Only the stroke width goes into the style memory; the shadow blur stays on the label. With
    // the text segment the call returns without changing anything.
    const double v = clampTo(value, kSizeSliderMinimum, kSizeSliderMaximum);
    TextStickerView* sticker = current();
    switch (controls_.segment) {
    case TextSegment::Shadow:
        if (sticker) sticker->layerShadow().blurRadius = v;
        break;
    case TextSegment::Stroke:
        if (sticker) sticker->label().strokeWidth = -v;
        style_.rememberStrokeWidth(v);
        break;
    case TextSegment::Text:
    case TextSegment::None:
        return;
    }
    controls_.sizeSliderValue = v;
    restyled();
}

void TextTool::offsetWidthSliderChanged(double value) {
    // Limited to ±kOffsetSliderRange and applied to the current label only; nothing is remembered
    // for new labels.
    const double v = clampTo(value, -kOffsetSliderRange, kOffsetSliderRange);
    if (TextStickerView* sticker = current()) sticker->layerShadow().offset.width = v;
    controls_.offsetWidth = v;
    restyled();
}

void TextTool::offsetHeightSliderChanged(double value) {
    const double v = clampTo(value, -kOffsetSliderRange, kOffsetSliderRange);
    if (TextStickerView* sticker = current()) sticker->layerShadow().offset.height = v;
    controls_.offsetHeight = v;
    restyled();
}

void TextTool::setUnderlineStyleNone() {
    if (TextStickerView* sticker = current()) sticker->label().underlineStyle = kUnderlineNone;
    style_.rememberUnderlineStyle(kUnderlineNone);
    controls_.underlineImages = underlineImagesFor(kUnderlineNone);
    restyled();
}

void TextTool::setUnderlineStyleSingle() {
    // Pressed again, the single underline turns thick, and back.
    TextStickerView* sticker = current();
    const int now = sticker ? sticker->label().underlineStyle : style_.underlineStyle();
    // None or double go to single, single goes to thick, and thick goes back to single.
    const int next = now == kUnderlineSingle ? kUnderlineThick : kUnderlineSingle;
    if (sticker) sticker->label().underlineStyle = next;
    style_.rememberUnderlineStyle(next);
    controls_.underlineImages = underlineImagesFor(next);
    restyled();
}

void TextTool::setUnderlineStyleDouble() {
    if (TextStickerView* sticker = current()) sticker->label().underlineStyle = kUnderlineDouble;
    style_.rememberUnderlineStyle(kUnderlineDouble);
    controls_.underlineImages = underlineImagesFor(kUnderlineDouble);
    restyled();
}

void TextTool::setTextAlignment(int alignment) {
    // Any code other than left, centre or right is ignored. Alignment does not change the label's
    // size, so no layout runs.
    if (alignment != kTextAlignLeft && alignment != kTextAlignCenter && alignment != kTextAlignRight) return;
    if (TextStickerView* sticker = current()) {
        sticker->label().alignment = alignment;
        s_.markUserChanges();
    }
    style_.rememberAlignment(alignment);
    controls_.alignmentImages = alignmentImagesFor(alignment);
    changed();
}

} // namespace plakio::text
