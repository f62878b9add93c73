#include "text/text_bridge.h"

#include "editor/editor_bridge.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_text_measurer.h"
#include "text/font_catalogue.h"
#include "text/font_status.h"
#include "text/swatch_palette.h"


namespace plakio::ui {

namespace {

QColor toQColor(const Color& c) {
    return QColor::fromRgbF(static_cast<float>(c.red()), static_cast<float>(c.green()),
                            static_cast<float>(c.blue()), static_cast<float>(c.alpha()));
}

// Icon names as the editor's icon provider takes them: without ".png".
QStringList iconNames(const std::array<std::string, 3>& files) {
    QStringList out;
    for (const std::string& f : files) {
        QString name = QString::fromStdString(f);
        if (name.endsWith(QStringLiteral(".png"))) name.chop(4);
        out.append(name);
    }
    return out;
}

const text::TextControls& noControls() {
    static const text::TextControls none;
    return none;
}

} // namespace

TextBridge::TextBridge(QObject* parent) : QObject(parent), measurer_(std::make_unique<qt::QtTextMeasurer>()) {}

TextBridge::~TextBridge() {
    tool_.reset();
}

void TextBridge::setEditor(EditorBridge* editor) {
    if (editor == editor_) return;
    detach();
    if (editor_) disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (editor_) {
        connect(editor_, &EditorBridge::controllerCreated, this, &TextBridge::attach);
        // Direct: the tool lets the controller go while it still lives.
        connect(editor_, &EditorBridge::controllerDestroying, this, &TextBridge::detach, Qt::DirectConnection);
        // Timers of the controller's queue move the controls too (a segment comes in a moment later).
        connect(editor_, &EditorBridge::presentationChanged, this, &TextBridge::sync);
        if (editor_->controller()) attach();
    }
    emit editorChanged();
    emit changed();
}

void TextBridge::attach() {
    if (tool_ || !editor_ || !editor_->controller()) return;
    tool_ = std::make_unique<text::TextTool>(
        *editor_->controller(),
        text::TextServices{*measurer_, [this] { return std::uniform_int_distribution<int>(0, 5)(random_); }});
    emit editorChanged();
    emit changed();
}

void TextBridge::detach() {
    if (!tool_) return;
    tool_.reset();
    emit changed();
}

void TextBridge::afterWork() {
    if (editor_) editor_->afterCoreWork();
    sync();
}

void TextBridge::sync() {
    if (!tool_ || tool_->revision() == seenRevision_) return;
    seenRevision_ = tool_->revision();
    emit changed();
}

// --- State ----------------------------------------------------------------------------------------------

bool TextBridge::tabOpen() const {
    return tool_ && tool_->isTextTabOpen();
}

bool TextBridge::addButtonShown() const {
    return tool_ && tool_->isTextTabOpen() && tool_->controls().addButtonShown;
}

bool TextBridge::controlsShown() const {
    return tool_ && tool_->controls().controlsShown;
}

bool TextBridge::typing() const {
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
    for (const Color& c : (tool_ ? tool_->controls() : noControls()).segmentButtonColors) out.append(toQColor(c));
    return out;
}

QColor TextBridge::backdropColor() const {
    return toQColor((tool_ ? tool_->controls() : noControls()).backdropColor);
}

QVariantList TextBridge::swatches() const {
    QVariantList out;
    for (int i = 0; i < text::kSwatchCount; ++i) out.append(toQColor(text::swatchColor(i)));
    return out;
}

int TextBridge::selectedSwatch() const {
    return tool_ ? tool_->controls().selectedSwatch : -1;
}

double TextBridge::stripHeight() const {
    if (!editor_ || !editor_->controller()) return 60;
    return text::swatchStripPlacement(editor_->controller()->state().services.device).height;
}

double TextBridge::stripOffset() const {
    if (!editor_ || !editor_->controller()) return 65;
    return text::swatchStripPlacement(editor_->controller()->state().services.device).offset;
}

double TextBridge::stepperValue() const {
    return tool_ ? tool_->controls().stepperValue : 100;
}

bool TextBridge::fontPickerShown() const {
    return tool_ && tool_->controls().fontPickerShown;
}

QString TextBridge::fontName() const {
    return QString::fromStdString((tool_ ? tool_->controls() : noControls()).fontName);
}

QVariantList TextBridge::fonts() const {
    QVariantList out;
    for (const text::OfferedFont& f : text::offeredFonts()) {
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

int TextBridge::fontIndex() const {
    const std::string name = (tool_ ? tool_->controls() : noControls()).fontName;
    const auto& offered = text::offeredFonts();
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i].name == name) return static_cast<int>(i);
    return -1;
}

QString TextBridge::fontShownAs() const {
    const std::string name = (tool_ ? tool_->controls() : noControls()).fontName;
    if (name.empty()) return {};
    // A project's own font that this machine does not have: say what it is drawn in instead.
    const text::FontStatus status = text::fontStatus(qt::QtFontLibrary(), name);
    return status.substituted ? QString::fromStdString(status.shownAs) : QString();
}

bool TextBridge::alignmentShown() const {
    return tool_ && tool_->controls().alignmentShown;
}

QStringList TextBridge::alignmentIcons() const {
    const auto& k = tool_ ? tool_->controls() : noControls();
    return iconNames(tool_ ? k.alignmentImages : text::alignmentImagesFor(kTextAlignCenter));
}

bool TextBridge::underlineShown() const {
    return tool_ && tool_->controls().underlineShown;
}

QStringList TextBridge::underlineIcons() const {
    const auto& k = tool_ ? tool_->controls() : noControls();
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

void TextBridge::addLabel() {
    if (!tool_) return;
    tool_->addLabel();
    afterWork();
}

void TextBridge::type(const QString& text) {
    if (!tool_) return;
    tool_->typeText(text.toStdString());
    afterWork();
}

void TextBridge::done() {
    if (!tool_ || !typing()) return;
    tool_->finishTyping();
    afterWork();
}

void TextBridge::selectSegment(int segment) {
    if (!tool_ || segment < 1 || segment > 3) return;
    tool_->selectSegment(static_cast<text::TextSegment>(segment));
    afterWork();
}

void TextBridge::chooseSwatch(int index) {
    if (!tool_) return;
    tool_->chooseSwatch(index);
    afterWork();
}

void TextBridge::chooseFont(const QString& name) {
    if (!tool_) return;
    tool_->chooseFont(name.toStdString());
    afterWork();
}

void TextBridge::setStepper(double value) {
    if (!tool_) return;
    tool_->stepperValueChanged(value);
    afterWork();
}

void TextBridge::setSize(double value) {
    if (!tool_) return;
    tool_->sizeSliderChanged(value);
    afterWork();
}

void TextBridge::setOffsetWidth(double value) {
    if (!tool_) return;
    tool_->offsetWidthSliderChanged(value);
    afterWork();
}

void TextBridge::setOffsetHeight(double value) {
    if (!tool_) return;
    tool_->offsetHeightSliderChanged(value);
    afterWork();
}

void TextBridge::underlineNone() {
    if (!tool_) return;
    tool_->setUnderlineStyleNone();
    afterWork();
}

void TextBridge::underlineSingle() {
    if (!tool_) return;
    tool_->setUnderlineStyleSingle();
    afterWork();
}

void TextBridge::underlineDouble() {
    if (!tool_) return;
    tool_->setUnderlineStyleDouble();
    afterWork();
}

void TextBridge::align(int alignment) {
    if (!tool_) return;
    tool_->setTextAlignment(alignment);
    afterWork();
}

} // namespace plakio::ui
