/*
 * Shows the session's text tool to QML. `setEditor` connects the editor's signals: `attach` takes
 * the session's text tool once a controller exists, and `detach` drops it synchronously while the
 * controller is being destroyed. Each getter reads `tool_` and falls back to a fixed default,
 * often a field of the empty `noControls`, while there is no tool. Each action goes through `act`:
 * it changes the tool, the editor redraws, and `sync` emits `changed` only when the tool's
 * revision moved. The swatch and font lists are built once, in the constructor.
 */
#include "text/text_bridge.h"

#include "editor/editor_bridge.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_image.h"
#include "text/font_catalogue.h"
#include "text/font_status.h"
#include "text/swatch_palette.h"

namespace plakio::ui {

namespace {

// Icon names as the editor's icon provider takes them: without ".png".
QStringList iconNames(const std::array<std::string, 3>& files) {
    // Only a trailing ".png" is cut, so "a.png" becomes "a" and a name without it passes
    // unchanged; the order of the three names is kept.
    QStringList out;
    for (const std::string& f : files) {
        QString name = QString::fromStdString(f);
        if (name.endsWith(QStringLiteral(".png"))) name.chop(4);
        out.append(name);
    }
    return out;
}

// The strip's colours and the picker's fonts never change while the application runs: made once.
QVariantList makeSwatches() {
    QVariantList out;
    // Position i in the list is swatch i, for every i from 0 to kSwatchCount - 1.
    for (int i = 0; i < text::kSwatchCount; ++i) out.append(qt::toQColor(text::swatchColor(i)));
    return out;
}

QVariantList makeFonts() {
    QVariantList out;
    for (const text::OfferedFont& f : text::offeredFonts()) {
        // The face each offered font resolves to on this machine, so the picker can draw every row
        // in its own face.
        const qt::FontFace face = qt::resolveFontFace(f.name);
        out.append(QVariantMap{{QStringLiteral("name"), QString::fromStdString(f.name)},
                               {QStringLiteral("title"), QString::fromStdString(f.displayName)},
                               {QStringLiteral("family"), face.family},
                               {QStringLiteral("styleName"), face.styleName},
                               {QStringLiteral("weight"), face.weight},
                               {QStringLiteral("italic"), face.italic}});
    }
    return out;
}

const text::TextControls& noControls() {
    // A default-constructed set of controls, made once and kept for the whole run, so getters can
    // read a field by reference with no tool attached.
    static const text::TextControls none;
    return none;
}

} // namespace

TextBridge::TextBridge(QObject* parent)
    : QObject(parent), swatches_(makeSwatches()), fonts_(makeFonts()) {}

TextBridge::~TextBridge() = default;

void TextBridge::setEditor(EditorBridge* editor) {
    // Setting the same editor again emits nothing and keeps the connections as they are.
    if (editor == editor_) return;
    // The old tool is dropped, and QML told, before the old editor's connections to this bridge
    // are all cut.
    detach();
    if (editor_) disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (editor_) {
        connect(editor_, &EditorBridge::controllerCreated, this, &TextBridge::attach);
        // Direct: the tool lets the controller go while it still lives.
        connect(editor_, &EditorBridge::controllerDestroying, this, &TextBridge::detach, Qt::DirectConnection);
        // Timers of the controller's queue move the controls too (a segment comes in a moment later).
        connect(editor_, &EditorBridge::presentationChanged, this, &TextBridge::sync);
        // The controller may already exist, and then `controllerCreated` has been emitted before
        // this connection: attach at once.
        if (editor_->controller()) attach();
    }
    // The strip properties notify on `editorChanged`, and the strip's placement depends on the
    // editor's controller.
    emit editorChanged();
    emit changed();
}

void TextBridge::attach() {
    // Nothing is done when a tool is already attached, when there is no editor, or when the editor
    // has no session, so repeated `controllerCreated` signals are harmless.
    if (tool_ || !editor_ || !editor_->session()) return;
    tool_ = &editor_->session()->text();
    // Attaching can change the strip placement as well, which listens only to `editorChanged`.
    emit editorChanged();
    emit changed();
}

void TextBridge::detach() {
    if (!tool_) return;
    // QML rereads every property and gets the defaults for no tool.
    tool_ = nullptr;
    emit changed();
}

void TextBridge::afterWork() {
    // The editor's own follow-up runs first, and only then is the revision compared.
    if (editor_) editor_->afterCoreWork();
    sync();
}

void TextBridge::sync() {
    // Emits once per revision. With 7 seen and the tool still at 7, nothing is emitted; at 8 one
    // `changed` goes out and 8 is remembered.
    if (!tool_ || tool_->revision() == seenRevision_) return;
    seenRevision_ = tool_->revision();
    emit changed();
}

// --- State ----------------------------------------------------------------------------------------------

bool TextBridge::tabOpen() const {
    return tool_ && tool_->isTextTabOpen();
}

bool TextBridge::addButtonShown() const {
    // Shown only while the text tab is open, whatever the controls' own flag says.
    return tool_ && tool_->isTextTabOpen() && tool_->controls().addButtonShown;
}

bool TextBridge::controlsShown() const {
    return tool_ && tool_->controls().controlsShown;
}

bool TextBridge::typing() const {
    // Typing lasts as long as the tool has a label being typed.
    return tool_ && tool_->typingLabel() != nullptr;
}

QString TextBridge::typingText() const {
    return tool_ ? QString::fromStdString(tool_->typingText()) : QString();
}

int TextBridge::segment() const {
    return tool_ ? static_cast<int>(tool_->controls().segment) : 0;
}

QVariantList TextBridge::segmentColors() const {
    QVariantList out;
    // Without a tool, the colours are whatever the empty controls hold.
    for (const Color& c : (tool_ ? tool_->controls() : noControls()).segmentButtonColors) out.append(qt::toQColor(c));
    return out;
}

QColor TextBridge::backdropColor() const {
    return qt::toQColor((tool_ ? tool_->controls() : noControls()).backdropColor);
}

int TextBridge::selectedSwatch() const {
    // -1, no swatch selected, while there is no tool.
    return tool_ ? tool_->controls().selectedSwatch : -1;
}

text::SwatchStripPlacement TextBridge::stripPlacement() const {
    // Before an editor is there: a phone's.
    if (!editor_ || !editor_->controller()) return {60, 65};
    // Depends on the controller's device; height, offset and room below each recompute it.
    return text::swatchStripPlacement(editor_->controller()->device());
}

double TextBridge::stripHeight() const {
    return stripPlacement().height;
}

double TextBridge::stripOffset() const {
    return stripPlacement().offset;
}

double TextBridge::stripRoomBelow() const {
    return stripPlacement().roomBelow();
}

double TextBridge::stepperValue() const {
    // 100 while there is no tool.
    return tool_ ? tool_->controls().stepperValue : 100;
}

bool TextBridge::widthShown() const {
    return tool_ && tool_->controls().widthShown;
}

double TextBridge::widthPercent() const {
    return tool_ ? tool_->controls().widthPercent : 0;
}

bool TextBridge::fontPickerShown() const {
    return tool_ && tool_->controls().fontPickerShown;
}

QString TextBridge::fontName() const {
    return QString::fromStdString((tool_ ? tool_->controls() : noControls()).fontName);
}

int TextBridge::fontIndex() const {
    const std::string name = (tool_ ? tool_->controls() : noControls()).fontName;
    const auto& offered = text::offeredFonts();
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i].name == name) return static_cast<int>(i);
    return -1;
}

QString TextBridge::fontShownAs() const {
    const std::string name = (tool_ ? tool_->controls() : noControls()).fontName;
    // No name: no lookup in the font library.
    if (name.empty()) return {};
    // A project's own font that this machine does not have: say what it is drawn in instead.
    const text::FontStatus status = text::fontStatus(qt::QtFontLibrary(), name);
    // Only a substituted font reports the face it is drawn in; an installed one gives an empty
    // string.
    return status.substituted ? QString::fromStdString(status.shownAs) : QString();
}

bool TextBridge::alignmentShown() const {
    return tool_ && tool_->controls().alignmentShown;
}

QStringList TextBridge::alignmentIcons() const {
    const auto& k = tool_ ? tool_->controls() : noControls();
    // Without a tool, the icons for centred text.
    return iconNames(tool_ ? k.alignmentImages : text::alignmentImagesFor(kTextAlignCenter));
}

bool TextBridge::underlineShown() const {
    return tool_ && tool_->controls().underlineShown;
}

QStringList TextBridge::underlineIcons() const {
    const auto& k = tool_ ? tool_->controls() : noControls();
    // Without a tool, the icons for no underline.
    return iconNames(tool_ ? k.underlineImages : text::underlineImagesFor(kUnderlineNone));
}

bool TextBridge::sizeSliderShown() const {
    return tool_ && tool_->controls().sizeSliderShown;
}

QString TextBridge::sizeSliderTitle() const {
    return tool_ ? QString::fromStdString(tool_->controls().sizeSliderTitle) : QString();
}

double TextBridge::sizeSliderValue() const {
    return tool_ ? tool_->controls().sizeSliderValue : 0;
}

bool TextBridge::sizeSliderHalfWidth() const {
    return tool_ && tool_->controls().sizeSliderHalfWidth;
}

bool TextBridge::offsetSlidersShown() const {
    return tool_ && tool_->controls().offsetSlidersShown;
}

double TextBridge::offsetWidth() const {
    return tool_ ? tool_->controls().offsetWidth : 0;
}

double TextBridge::offsetHeight() const {
    return tool_ ? tool_->controls().offsetHeight : 0;
}

// --- Actions --------------------------------------------------------------------------------------------

template <class Change> void TextBridge::act(Change&& change) {
    // Without a tool nothing runs, not even the redraw and sync in `afterWork`.
    if (!tool_) return;
    change(*tool_);
    afterWork();
}

void TextBridge::addLabel() {
    act([](text::TextTool& t) { t.addLabel(); });
}

void TextBridge::type(const QString& text) {
    // The lambda runs inside `act`, so capturing `text` by reference outlives nothing.
    act([&](text::TextTool& t) { t.typeText(text.toStdString()); });
}

void TextBridge::done() {
    // Outside typing, `finishTyping` is never called.
    if (!typing()) return;
    act([](text::TextTool& t) { t.finishTyping(); });
}

void TextBridge::selectSegment(int segment) {
    // Only 1 (text), 2 (shadow) and 3 (stroke) are accepted; 0, none, and anything else are
    // ignored.
    if (segment < 1 || segment > 3) return;
    act([segment](text::TextTool& t) { t.selectSegment(static_cast<text::TextSegment>(segment)); });
}

void TextBridge::chooseSwatch(int index) {
    // The index goes to the tool as it is, with no range check here.
    act([index](text::TextTool& t) { t.chooseSwatch(index); });
}

void TextBridge::chooseFont(const QString& name) {
    act([&](text::TextTool& t) { t.chooseFont(name.toStdString()); });
}

void TextBridge::setStepper(double value) {
    act([value](text::TextTool& t) { t.stepperValueChanged(value); });
}

void TextBridge::stepWidth(int steps) {
    act([steps](text::TextTool& t) { t.stepLabelWidth(steps); });
}

void TextBridge::setSize(double value) {
    act([value](text::TextTool& t) { t.sizeSliderChanged(value); });
}

void TextBridge::setOffsetWidth(double value) {
    act([value](text::TextTool& t) { t.offsetWidthSliderChanged(value); });
}

void TextBridge::setOffsetHeight(double value) {
    act([value](text::TextTool& t) { t.offsetHeightSliderChanged(value); });
}

void TextBridge::underlineNone() {
    act([](text::TextTool& t) { t.setUnderlineStyleNone(); });
}

void TextBridge::underlineSingle() {
    act([](text::TextTool& t) { t.setUnderlineStyleSingle(); });
}

void TextBridge::underlineDouble() {
    act([](text::TextTool& t) { t.setUnderlineStyleDouble(); });
}

void TextBridge::align(int alignment) {
    // The alignment value is passed through as it is.
    act([alignment](text::TextTool& t) { t.setTextAlignment(alignment); });
}

} // namespace plakio::ui
