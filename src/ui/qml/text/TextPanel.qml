import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plakio

// The editor's text tab: the add button under the title bar, and above the toolbar the styling controls
// of the current label (colour strip, opacity stepper, the three segments and what each one shows).
// Everything shown and every value is the text tool's (TextBridge); this file only places it.
Item {
    id: panel
    objectName: "textPanel"

    required property TextBridge bridge
    property real unit: 1
    // Where the toolbar starts and the title bar ends, in this item's coordinates.
    property real toolbarTop: height
    property real titleBottom: 0

    visible: bridge.tabOpen

    readonly property real rowHeight: 40 * unit
    readonly property real gap: 6 * unit

    RoundButton {
        id: addButton
        objectName: "addLabelButton"
        x: 10 * panel.unit
        y: panel.titleBottom + 10 * panel.unit
        width: 52 * panel.unit
        height: width
        visible: panel.bridge.addButtonShown && !panel.bridge.typing
        text: "+"
        font.pixelSize: 30 * panel.unit
        font.bold: true
        palette.button: Theme.accent
        palette.buttonText: Theme.titleText
        Accessible.name: qsTr("Add Text")
        // Qt 6.4 leaves a screen reader's press of a control unanswered: it is a click here.
        Accessible.onPressAction: clicked()
        FocusRing {}
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Add Text")
        onClicked: panel.bridge.addLabel()
    }

    Rectangle {
        id: backdrop
        objectName: "textControls"
        anchors { left: parent.left; right: parent.right }
        y: panel.toolbarTop - height
        // The colour strip, last of the controls, has its top the device's offset above the toolbar.
        height: controls.implicitHeight + panel.gap + panel.bridge.stripRoomBelow * panel.unit
        visible: panel.bridge.controlsShown && !panel.bridge.typing
        color: panel.bridge.backdropColor
        Behavior on color { ColorAnimation { duration: panel.bridge.colourFadeMilliseconds } }
        // Shown, the controls wait off the screen to the right a moment, then come home.
        onVisibleChanged: if (visible) reveal.restart()
        // Touches on the controls never reach the canvas below.
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: controls
            objectName: "textControlRows"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: panel.gap }
            spacing: panel.gap
            transform: Translate { id: home }

            // The wait off the screen moves further out of sight, so that nothing reads as at rest before
            // the controls are home.
            SequentialAnimation {
                id: reveal
                PropertyAction { target: home; property: "x"; value: 2 * panel.width }
                NumberAnimation {
                    target: home; property: "x"; to: panel.width
                    duration: panel.bridge.revealDelayMilliseconds
                }
                NumberAnimation {
                    target: home; property: "x"; to: 0
                    duration: panel.bridge.homeMilliseconds
                    easing.type: Easing.OutCubic
                }
            }

            // What the strip, the stepper and the slider act on.
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: panel.rowHeight
                spacing: panel.gap
                Repeater {
                    model: 3
                    delegate: Button {
                        required property int index
                        objectName: "segmentButton_" + index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: panel.rowHeight
                        text: [qsTr("Text"), qsTr("Shadow"), qsTr("Stroke")][index]
                        font.pixelSize: 14 * panel.unit
                        palette.button: panel.bridge.segmentColors[index]
                        Behavior on palette.button { ColorAnimation { duration: panel.bridge.colourFadeMilliseconds } }
                        // The active segment's light button carries dark text.
                        palette.buttonText: index === panel.bridge.segment - 1 ? Theme.ink : Theme.titleText
                        onClicked: panel.bridge.selectSegment(index + 1)
                    }
                }
            }

            // The text segment: alignment and font.
            SegmentRow {
                Layout.fillWidth: true
                Layout.preferredHeight: panel.rowHeight
                shown: panel.bridge.alignmentShown || panel.bridge.fontPickerShown
                slideMilliseconds: panel.bridge.segmentSlideMilliseconds
                travel: panel.width
                spacing: panel.gap
                Repeater {
                    model: panel.bridge.alignmentShown ? 3 : 0
                    delegate: IconToggle {
                        required property int index
                        objectName: "alignButton_" + index
                        unit: panel.unit
                        iconName: panel.bridge.alignmentIcons[index]
                        accessibleName: [qsTr("Align Left"), qsTr("Align Centre"), qsTr("Align Right")][index]
                        onClicked: panel.bridge.align(index)
                    }
                }
                ComboBox {
                    id: fontPicker
                    objectName: "fontPicker"
                    Layout.fillWidth: true
                    Layout.preferredHeight: panel.rowHeight
                    visible: panel.bridge.fontPickerShown
                    model: panel.bridge.fonts
                    textRole: "title"
                    currentIndex: panel.bridge.fontIndex
                    displayText: (currentIndex >= 0 ? currentText : panel.bridge.fontName)
                                 + (panel.bridge.fontShownAs.length > 0
                                     ? " " + qsTr("(shown as %1)").arg(panel.bridge.fontShownAs) : "")
                    font.family: currentIndex >= 0 ? panel.bridge.fonts[currentIndex].family : ""
                    font.styleName: currentIndex >= 0 ? panel.bridge.fonts[currentIndex].styleName : ""
                    font.weight: currentIndex >= 0 ? panel.bridge.fonts[currentIndex].weight : Font.Normal
                    font.italic: currentIndex >= 0 && panel.bridge.fonts[currentIndex].italic
                    font.pixelSize: 16 * panel.unit
                    Accessible.name: qsTr("Font")
                    FocusRing {}
                    onActivated: (i) => panel.bridge.chooseFont(panel.bridge.fonts[i].name)
                    delegate: ItemDelegate {
                        required property var modelData
                        required property int index
                        width: fontPicker.width
                        text: modelData.title
                        font.family: modelData.family
                        font.styleName: modelData.styleName
                        font.weight: modelData.weight
                        font.italic: modelData.italic
                        font.pixelSize: 18 * panel.unit
                        highlighted: fontPicker.highlightedIndex === index
                    }
                }
            }

            // The shadow and stroke segments: the size slider, then the offsets or the underline.
            SegmentRow {
                Layout.fillWidth: true
                Layout.preferredHeight: panel.rowHeight
                shown: panel.bridge.sizeSliderShown
                slideMilliseconds: panel.bridge.segmentSlideMilliseconds
                travel: panel.width
                spacing: panel.gap
                Label {
                    text: panel.bridge.sizeSliderTitle
                    color: Theme.ink
                    font.pixelSize: 14 * panel.unit
                }
                Slider {
                    id: sizeSlider
                    objectName: "sizeSlider"
                    Layout.fillWidth: !panel.bridge.sizeSliderHalfWidth
                    Layout.preferredWidth: panel.bridge.sizeSliderHalfWidth ? panel.width / 2 : 1
                    from: panel.bridge.sizeSliderMinimum
                    to: panel.bridge.sizeSliderMaximum
                    value: panel.bridge.sizeSliderValue
                    Accessible.name: panel.bridge.sizeSliderTitle
                    FocusRing {}
                    onMoved: panel.bridge.setSize(value)
                }
                Repeater {
                    model: panel.bridge.underlineShown ? 3 : 0
                    delegate: IconToggle {
                        required property int index
                        objectName: "underlineButton_" + index
                        unit: panel.unit
                        iconName: panel.bridge.underlineIcons[index]
                        accessibleName: [qsTr("No Underline"), qsTr("Underline"), qsTr("Double Underline")][index]
                        onClicked: [panel.bridge.underlineNone, panel.bridge.underlineSingle, panel.bridge.underlineDouble][index]()
                    }
                }
                Item { Layout.fillWidth: panel.bridge.sizeSliderHalfWidth }
            }
            SegmentRow {
                Layout.fillWidth: true
                Layout.preferredHeight: panel.rowHeight
                shown: panel.bridge.offsetSlidersShown
                slideMilliseconds: panel.bridge.segmentSlideMilliseconds
                travel: panel.width
                spacing: panel.gap
                Repeater {
                    model: 2
                    delegate: RowLayout {
                        required property int index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Label {
                            text: index === 0 ? qsTr("X") : qsTr("Y")
                            color: Theme.ink
                            font.pixelSize: 14 * panel.unit
                        }
                        Slider {
                            objectName: index === 0 ? "offsetWidthSlider" : "offsetHeightSlider"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            from: -panel.bridge.offsetRange
                            to: panel.bridge.offsetRange
                            value: index === 0 ? panel.bridge.offsetWidth : panel.bridge.offsetHeight
                            Accessible.name: index === 0 ? qsTr("Shadow Offset X") : qsTr("Shadow Offset Y")
                            FocusRing {}
                            onMoved: index === 0 ? panel.bridge.setOffsetWidth(value) : panel.bridge.setOffsetHeight(value)
                        }
                    }
                }
            }

            // Opacity, in steps, repeating while held.
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: panel.rowHeight
                spacing: panel.gap
                Label {
                    objectName: "stepperLabel"
                    text: qsTr("Opacity %1").arg(Math.round(panel.bridge.stepperValue))
                    color: Theme.ink
                    font.pixelSize: 14 * panel.unit
                    Layout.preferredWidth: 92 * panel.unit
                }
                Repeater {
                    model: 2
                    delegate: RoundButton {
                        required property int index
                        objectName: index === 0 ? "stepperMinus" : "stepperPlus"
                        Layout.preferredWidth: panel.rowHeight
                        Layout.preferredHeight: panel.rowHeight
                        text: index === 0 ? "\u2212" : "+"
                        font.pixelSize: 20 * panel.unit
                        autoRepeat: true
                        Accessible.name: index === 0 ? qsTr("Less Opaque") : qsTr("More Opaque")
                        FocusRing {}
                        onClicked: panel.bridge.setStepper(panel.bridge.stepperValue
                                                           + (index === 0 ? -1 : 1) * panel.bridge.stepperStep)
                    }
                }
                Item { Layout.fillWidth: true }
                // The label's wrapping width, in steps of the canvas's width.
                Label {
                    objectName: "widthLabel"
                    visible: panel.bridge.widthShown
                    text: qsTr("Width %1%").arg(Math.round(panel.bridge.widthPercent))
                    color: Theme.ink
                    font.pixelSize: 14 * panel.unit
                }
                Repeater {
                    model: panel.bridge.widthShown ? 2 : 0
                    delegate: RoundButton {
                        required property int index
                        objectName: index === 0 ? "widthNarrower" : "widthWider"
                        Layout.preferredWidth: panel.rowHeight
                        Layout.preferredHeight: panel.rowHeight
                        text: index === 0 ? "\u2212" : "+"
                        font.pixelSize: 20 * panel.unit
                        autoRepeat: true
                        Accessible.name: index === 0 ? qsTr("Narrower") : qsTr("Wider")
                        FocusRing {}
                        onClicked: panel.bridge.stepWidth(index === 0 ? -1 : 1)
                    }
                }
            }

            ListView {
                id: strip
                objectName: "swatchStrip"
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Colours")
                Layout.fillWidth: true
                Layout.preferredHeight: panel.bridge.stripHeight * panel.unit
                orientation: ListView.Horizontal
                spacing: 5 * panel.unit
                clip: true
                model: panel.bridge.swatches
                boundsBehavior: Flickable.StopAtBounds
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    objectName: "swatch_" + index
                    width: strip.height
                    height: strip.height
                    color: modelData
                    border.width: index === panel.bridge.selectedSwatch ? 4 * panel.unit : 0
                    border.color: Theme.ink
                    id: swatch
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Colour %1").arg(index + 1)
                    Accessible.checkable: true
                    Accessible.checked: index === panel.bridge.selectedSwatch
                    Accessible.onPressAction: panel.bridge.chooseSwatch(index)
                    activeFocusOnTab: true
                    Keys.onSpacePressed: panel.bridge.chooseSwatch(index)
                    Keys.onReturnPressed: panel.bridge.chooseSwatch(index)
                    Keys.onEnterPressed: panel.bridge.chooseSwatch(index)
                    // The strip follows the keyboard to the swatch it is on.
                    onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(index, ListView.Contain)
                    FocusRing {}
                    TapHandler { onTapped: panel.bridge.chooseSwatch(parent.index) }
                }
                // A mouse wheel scrolls the strip sideways, a swatch a notch (the list itself only
                // follows a sideways wheel, and a handler bound to contentX set it to the wheel's total
                // turn, which the list then took back).
                WheelHandler {
                    target: null
                    onWheel: (event) => {
                        const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                        const first = strip.originX
                        const last = first + Math.max(0, strip.contentWidth - strip.width)
                        strip.contentX = Math.max(first, Math.min(last,
                            strip.contentX - delta / 120 * (strip.height + strip.spacing)))
                        event.accepted = true
                    }
                }
            }
        }
    }
}
