#pragma once
// The editor's text tab for QML: the add button, the text field a label is typed through, and the styling
// controls, all as the text tool decides them. The page makes one next to its editor; it shows the text
// tool of the editor's session while there is one.
#include "text/text_tool.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plakio::ui {

class EditorBridge;

class TextBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plakio::ui::EditorBridge* editor READ editor WRITE setEditor NOTIFY editorChanged)

    Q_PROPERTY(bool tabOpen READ tabOpen NOTIFY changed)
    Q_PROPERTY(bool addButtonShown READ addButtonShown NOTIFY changed)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY changed)
    // A label is being typed: the text field is up with its text.
    Q_PROPERTY(bool typing READ typing NOTIFY changed)
    Q_PROPERTY(QString typingText READ typingText NOTIFY changed)
    // 0 none, 1 text, 2 shadow, 3 stroke.
    Q_PROPERTY(int segment READ segment NOTIFY changed)
    Q_PROPERTY(QVariantList segmentColors READ segmentColors NOTIFY changed)
    Q_PROPERTY(QColor backdropColor READ backdropColor NOTIFY changed)

    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)
    Q_PROPERTY(int selectedSwatch READ selectedSwatch NOTIFY changed)
    Q_PROPERTY(double stripHeight READ stripHeight NOTIFY editorChanged)
    Q_PROPERTY(double stripOffset READ stripOffset NOTIFY editorChanged)
    // Between the strip's bottom and the toolbar: the strip's top lies `stripOffset` above the toolbar.
    Q_PROPERTY(double stripRoomBelow READ stripRoomBelow NOTIFY editorChanged)

    Q_PROPERTY(double stepperValue READ stepperValue NOTIFY changed)
    Q_PROPERTY(double stepperMinimum READ stepperMinimum CONSTANT)
    Q_PROPERTY(double stepperMaximum READ stepperMaximum CONSTANT)
    Q_PROPERTY(double stepperStep READ stepperStep CONSTANT)

    // The current label's wrapping width, in percent of the canvas's width, in steps.
    Q_PROPERTY(bool widthShown READ widthShown NOTIFY changed)
    Q_PROPERTY(double widthPercent READ widthPercent NOTIFY changed)

    Q_PROPERTY(bool fontPickerShown READ fontPickerShown NOTIFY changed)
    Q_PROPERTY(QString fontName READ fontName NOTIFY changed)
    // Each: {name (as stored), title, family, styleName, weight, italic}: every font shown in its own face.
    Q_PROPERTY(QVariantList fonts READ fonts CONSTANT)
    // The picker's row of the current font, or -1 when it is not one offered (a project's own font).
    Q_PROPERTY(int fontIndex READ fontIndex NOTIFY changed)
    // For a font that is not installed: the face it is shown in; empty otherwise.
    Q_PROPERTY(QString fontShownAs READ fontShownAs NOTIFY changed)

    Q_PROPERTY(bool alignmentShown READ alignmentShown NOTIFY changed)
    Q_PROPERTY(QStringList alignmentIcons READ alignmentIcons NOTIFY changed)
    Q_PROPERTY(bool underlineShown READ underlineShown NOTIFY changed)
    Q_PROPERTY(QStringList underlineIcons READ underlineIcons NOTIFY changed)

    Q_PROPERTY(bool sizeSliderShown READ sizeSliderShown NOTIFY changed)
    Q_PROPERTY(QString sizeSliderTitle READ sizeSliderTitle NOTIFY changed)
    Q_PROPERTY(double sizeSliderValue READ sizeSliderValue NOTIFY changed)
    Q_PROPERTY(bool sizeSliderHalfWidth READ sizeSliderHalfWidth NOTIFY changed)
    Q_PROPERTY(double sizeSliderMinimum READ sizeSliderMinimum CONSTANT)
    Q_PROPERTY(double sizeSliderMaximum READ sizeSliderMaximum CONSTANT)

    Q_PROPERTY(bool offsetSlidersShown READ offsetSlidersShown NOTIFY changed)
    Q_PROPERTY(double offsetWidth READ offsetWidth NOTIFY changed)
    Q_PROPERTY(double offsetHeight READ offsetHeight NOTIFY changed)
    Q_PROPERTY(double offsetRange READ offsetRange CONSTANT)
    // How the controls move: they wait off the screen, then come home; a segment's own controls slide
    // out and in; the segment colours fade.
    Q_PROPERTY(int revealDelayMilliseconds READ revealDelayMilliseconds CONSTANT)
    Q_PROPERTY(int homeMilliseconds READ homeMilliseconds CONSTANT)
    Q_PROPERTY(int segmentSlideMilliseconds READ segmentSlideMilliseconds CONSTANT)
    Q_PROPERTY(int colourFadeMilliseconds READ colorFadeMilliseconds CONSTANT)

  public:
    explicit TextBridge(QObject* parent = nullptr);
    ~TextBridge() override;

    EditorBridge* editor() const { return editor_; }
    void setEditor(EditorBridge* editor);
    text::TextTool* tool() const { return tool_; }

    bool tabOpen() const;
    bool addButtonShown() const;
    bool controlsShown() const;
    bool typing() const;
    QString typingText() const;
    int segment() const;
    QVariantList segmentColors() const;
    QColor backdropColor() const;
    QVariantList swatches() const { return swatches_; }
    int selectedSwatch() const;
    double stripHeight() const;
    double stripOffset() const;
    static int revealDelayMilliseconds() { return milliseconds(text::kControlsRevealDelay); }
    static int homeMilliseconds() { return milliseconds(text::kControlsHomeDuration); }
    static int segmentSlideMilliseconds() { return milliseconds(text::kSegmentSlideDuration); }
    static int colorFadeMilliseconds() { return milliseconds(text::kSegmentColorFade); }
    double stripRoomBelow() const;
    double stepperValue() const;
    double stepperMinimum() const { return text::kStepperMinimum; }
    double stepperMaximum() const { return text::kStepperMaximum; }
    double stepperStep() const { return text::kStepperStep; }
    bool widthShown() const;
    double widthPercent() const;
    bool fontPickerShown() const;
    QString fontName() const;
    QVariantList fonts() const { return fonts_; }
    int fontIndex() const;
    QString fontShownAs() const;
    bool alignmentShown() const;
    QStringList alignmentIcons() const;
    bool underlineShown() const;
    QStringList underlineIcons() const;
    bool sizeSliderShown() const;
    QString sizeSliderTitle() const;
    double sizeSliderValue() const;
    bool sizeSliderHalfWidth() const;
    double sizeSliderMinimum() const { return text::kSizeSliderMinimum; }
    double sizeSliderMaximum() const { return text::kSizeSliderMaximum; }
    bool offsetSlidersShown() const;
    double offsetWidth() const;
    double offsetHeight() const;
    double offsetRange() const { return text::kOffsetSliderRange; }

    Q_INVOKABLE void addLabel();
    Q_INVOKABLE void type(const QString& text);
    Q_INVOKABLE void done();
    Q_INVOKABLE void selectSegment(int segment);
    Q_INVOKABLE void chooseSwatch(int index);
    Q_INVOKABLE void chooseFont(const QString& name);
    Q_INVOKABLE void setStepper(double value);
    // The width stepper: one step wider (positive) or narrower.
    Q_INVOKABLE void stepWidth(int steps);
    Q_INVOKABLE void setSize(double value);
    Q_INVOKABLE void setOffsetWidth(double value);
    Q_INVOKABLE void setOffsetHeight(double value);
    Q_INVOKABLE void underlineNone();
    Q_INVOKABLE void underlineSingle();
    Q_INVOKABLE void underlineDouble();
    Q_INVOKABLE void align(int alignment);

  signals:
    void editorChanged();
    void changed();

  private:
    static int milliseconds(double seconds) { return static_cast<int>(seconds * 1000 + 0.5); }
    text::SwatchStripPlacement stripPlacement() const;
    void attach();
    void detach();
    // A change of the tool's, when there is a tool, then `afterWork`.
    template <class Change> void act(Change&& change);
    // After a change: the editor redraws and QML learns what changed.
    void afterWork();
    void sync();

    QPointer<EditorBridge> editor_;
    // The session's text tool, while the editor has one.
    text::TextTool* tool_ = nullptr;
    unsigned long seenRevision_ = 0;
    const QVariantList swatches_;
    const QVariantList fonts_;
};

} // namespace plakio::ui
