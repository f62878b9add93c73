import QtQuick
import QtQuick.Controls
import QtMultimedia
import Plakio

// The alert of the application, driven by the alert service: a card with an optional style badge,
// title, message, text fields, a validation line and the buttons (a cancel button last).
Item {
    id: box

    required property QmlAlertService service
    required property DeviceProfile device
    readonly property bool showing: service.active
    readonly property bool hasBadge: service.style !== "plain" && service.style !== ""
    // Two answers stand side by side only when both titles fit half the card; otherwise one above the
    // other, so that none is cut off ("Cancel Changes & Exit").
    readonly property bool sideBySide: service.buttons.length === 2 && service.fields.length === 0
        && Math.max(firstTitle.advanceWidth, secondTitle.advanceWidth) <= (card.width - 40 - 10) / 2 - 24
    TextMetrics {
        id: firstTitle
        font.pixelSize: 16
        font.bold: true
        text: box.service.buttons.length > 0 ? box.service.buttons[0].title : ""
    }
    TextMetrics {
        id: secondTitle
        font.pixelSize: 16
        font.bold: true
        text: box.service.buttons.length > 1 ? box.service.buttons[1].title : ""
    }

    visible: veil.opacity > 0.01
    z: 100

    function fieldTexts() {
        const texts = []
        for (let i = 0; i < fieldRepeater.count; ++i)
            texts.push(fieldRepeater.itemAt(i).text)
        return texts
    }
    function press(i) {
        box.service.press(i, fieldTexts())
    }
    // Enter presses the button the service names.
    function pressDefault() {
        if (box.service.enterButton >= 0)
            box.press(box.service.enterButton)
    }
    function indexOfStyle(style) {
        for (let i = 0; i < box.service.buttons.length; ++i)
            if (box.service.buttons[i].style === style)
                return i
        return -1
    }

    onShowingChanged: if (showing) card.forceActiveFocus()

    // An alert that asks for a sound plays it as it comes.
    SoundEffect {
        id: chime
        objectName: "alertSound"
        source: box.service.sound
    }
    // Once for each alert, however often the service reports a change while it shows.
    property string soundedAlert: ""
    Connections {
        target: box.service
        function onChanged() {
            const which = box.service.active ? box.service.title + "\n" + box.service.message : ""
            if (which === box.soundedAlert) return
            box.soundedAlert = which
            if (which !== "" && box.service.sound.toString() !== "")
                chime.play()
        }
    }

    Rectangle {
        id: veil
        anchors.fill: parent
        color: Theme.scrim
        opacity: box.showing ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
    }
    MouseArea {
        anchors.fill: parent
        enabled: box.showing
        // The alert is modal: taps outside it do nothing.
    }

    FocusScope {
        id: card
        objectName: "alertCard"
        // Read out as an alert while one shows: its title, else its message.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: box.service.title !== "" ? box.service.title : box.service.message
        Accessible.description: box.service.message
        Accessible.ignored: !box.showing
        width: Math.min(box.width - 48, box.device.tablet ? 360 : 300)
        height: content.implicitHeight + (box.hasBadge ? 44 : 24) + 20
        anchors.centerIn: parent
        anchors.verticalCenterOffset: box.showing ? 0 : 40
        opacity: box.showing ? 1 : 0
        scale: box.showing ? 1 : 0.92
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.OutBack } }
        Behavior on anchors.verticalCenterOffset { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        Keys.onEscapePressed: {
            const i = box.indexOfStyle("cancel")
            if (i >= 0) box.press(i)
        }
        Keys.onReturnPressed: box.pressDefault()
        Keys.onEnterPressed: box.pressDefault()

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.card
        }

        // The style badge sits on the card's top edge.
        Rectangle {
            id: badge
            visible: box.hasBadge
            width: 64; height: 64; radius: 32
            anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.top }
            color: Theme.card
            Rectangle {
                anchors.centerIn: parent
                width: 54; height: 54; radius: 27
                color: Theme.alertStyleColor(box.service.style)
                Label {
                    anchors.centerIn: parent
                    text: ({ "info": "i", "warning": "!", "error": "\u2715", "success": "\u2713", "edit": "\u270E" })[box.service.style] || ""
                    color: Theme.onAccent
                    font.pixelSize: box.service.style === "info" || box.service.style === "warning" ? 30 : 26
                    font.bold: true
                    font.family: box.service.style === "info" ? "Liberation Serif" : "DejaVu Sans"
                }
            }
        }

        Column {
            id: content
            x: 20
            y: box.hasBadge ? 44 : 24
            width: parent.width - 40
            spacing: 12

            Label {
                objectName: "alertTitle"
                width: parent.width
                visible: text.length > 0
                text: box.service.title
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.ink
                font.pixelSize: 19
                font.bold: true
            }
            Label {
                objectName: "alertMessage"
                width: parent.width
                visible: text.length > 0
                text: box.service.message
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.mutedInk
                font.pixelSize: 15
                lineHeight: 1.15
            }

            Repeater {
                id: fieldRepeater
                model: box.service.fields
                TextField {
                    required property var modelData
                    required property int index
                    objectName: "alertField_" + index
                    width: content.width
                    height: 42
                    text: modelData.text
                    placeholderText: modelData.placeholder
                    inputMethodHints: modelData.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
                    validator: modelData.numeric ? digits : null
                    focus: index === 0
                    font.pixelSize: 16
                    color: Theme.ink
                    leftPadding: 12
                    background: Rectangle {
                        radius: 8
                        color: Theme.background
                        border.color: parent.activeFocus ? Theme.accent : "transparent"
                        border.width: 2
                    }
                    onAccepted: box.pressDefault()
                    // Text set here is not an edit of the user's, so it runs no handler.
                    onTextEdited: {
                        const next = box.service.editField(index, box.fieldTexts())
                        for (let i = 0; i < next.length && i < fieldRepeater.count; ++i) {
                            const field = fieldRepeater.itemAt(i)
                            if (field.text !== next[i])
                                field.text = next[i]
                        }
                    }
                }
            }

            Label {
                objectName: "alertValidation"
                width: parent.width
                visible: text.length > 0
                text: box.service.validationMessage
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.destructive
                font.pixelSize: 14
            }

            Flow {
                width: parent.width
                spacing: 10
                Repeater {
                    model: box.service.buttons
                    Button {
                        id: button
                        required property var modelData
                        required property int index
                        objectName: "alertButton_" + index
                        width: box.sideBySide ? (content.width - 10) / 2 : content.width
                        height: 44
                        text: modelData.title
                        onClicked: box.press(index)
                        contentItem: Label {
                            text: button.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            color: button.modelData.style === "cancel" ? Theme.ink : Theme.onAccent
                            font.pixelSize: 16
                            font.bold: button.modelData.style !== "cancel"
                        }
                        background: Rectangle {
                            radius: 22
                            readonly property color base: button.modelData.style === "destructive" ? Theme.destructive
                                : button.modelData.style === "cancel" ? Qt.darker(Theme.background, 1.04)
                                : Theme.accent
                            color: button.pressed ? Qt.darker(base, 1.15) : (button.hovered ? Qt.lighter(base, 1.05) : base)
                        }
                    }
                }
            }
        }
    }

    IntValidator { id: digits; bottom: 0 }
}
