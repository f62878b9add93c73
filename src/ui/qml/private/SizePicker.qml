import QtQuick
import QtQuick.Controls
import Plakio

// The new-project picker: a dark veil fades in and the four ad formats slide into place; choosing one
// opens the editor on an empty canvas of that size. The custom size comes with the export dialog.
Item {
    id: picker

    required property DeviceProfile device
    property var formats: []
    property int fadeDuration: 400
    readonly property bool opened: state === "open"
    // The gallery operation of the chosen format ("createNewLinkProject").
    signal formatChosen(string operation)
    signal closeRequested()
    signal customChosen()

    function open() {
        picker.state = "open"
        panel.forceActiveFocus()
    }
    function close() {
        picker.state = ""
    }

    visible: veil.opacity > 0
    state: ""

    Rectangle {
        id: veil
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0
    }

    // Taps on the veil close the picker; taps on the panel stay there.
    MouseArea {
        anchors.fill: parent
        enabled: picker.opened
        onClicked: picker.closeRequested()
    }

    FocusScope {
        id: panel
        width: Math.min(parent.width - 32, picker.device.tablet ? 480 : 400)
        height: column.implicitHeight + 48
        anchors.horizontalCenter: parent.horizontalCenter
        y: picker.opened ? (parent.height - height) / 2 : parent.height + 40
        opacity: picker.opened ? 1 : 0
        Behavior on y { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 300 } }

        Keys.onEscapePressed: picker.closeRequested()
        Keys.onBackPressed: picker.closeRequested()

        MouseArea { anchors.fill: parent } // swallows taps meant for the panel

        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Theme.background
        }

        Column {
            id: column
            x: 20
            y: 24
            width: parent.width - 40
            spacing: 10

            Label {
                width: parent.width
                text: qsTr("New Project")
                horizontalAlignment: Text.AlignHCenter
                color: Theme.ink
                font.pixelSize: 22
                font.bold: true
            }
            Label {
                width: parent.width
                text: qsTr("Choose the size of your ad")
                horizontalAlignment: Text.AlignHCenter
                color: Theme.mutedInk
                font.pixelSize: 15
                bottomPadding: 6
            }

            Repeater {
                model: picker.formats
                delegate: formatRow
            }

            // The fifth choice: any size from 200 to 4800 pixels a side, typed in a dialog.
            AbstractButton {
                id: customRow
                objectName: "format_custom"
                width: parent.width
                height: 60
                Accessible.name: qsTr("Custom size")
                FocusRing {}
                onClicked: picker.customChosen()
                background: Rectangle {
                    radius: 12
                    color: customRow.pressed ? Theme.background : Theme.card
                    border.color: customRow.hovered || customRow.activeFocus ? Theme.accent : "transparent"
                    border.width: 2
                }
                hoverEnabled: true
                transform: Translate {
                    x: picker.opened ? 0 : 60 + picker.formats.length * 30
                    Behavior on x { NumberAnimation { duration: 300 + picker.formats.length * 70; easing.type: Easing.OutCubic } }
                }
                Item {
                    id: customShape
                    x: 14
                    width: 44; height: 44
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        anchors.centerIn: parent
                        width: 34; height: 26
                        radius: 3
                        color: "transparent"
                        border.color: Theme.mutedInk
                        border.width: 2
                    }
                    Label {
                        anchors.centerIn: parent
                        text: "+"
                        color: Theme.mutedInk
                        font.pixelSize: 18
                        font.bold: true
                    }
                }
                Column {
                    anchors { left: customShape.right; leftMargin: 14; verticalCenter: parent.verticalCenter }
                    spacing: 2
                    Label {
                        text: qsTr("Custom size")
                        color: Theme.ink
                        font.pixelSize: 17
                        font.bold: true
                    }
                    Label {
                        id: notice
                        objectName: "customSizeNote"
                        text: qsTr("200 to 4800 pixels a side")
                        color: Theme.mutedInk
                        font.pixelSize: 13
                    }
                }
            }

            Button {
                id: closeButton
                objectName: "sizePickerClose"
                width: parent.width
                height: 46
                text: qsTr("Cancel")
                onClicked: picker.closeRequested()
                contentItem: Label {
                    text: closeButton.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.onAccent
                    font.pixelSize: 17
                    font.bold: true
                }
                background: Rectangle {
                    radius: 23
                    color: closeButton.pressed ? Qt.darker(Theme.accent, 1.15) : Theme.accent
                }
            }
        }
    }

    Component {
        id: formatRow
        Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "format_" + modelData.sizeText
            width: column.width
            height: 60
            radius: 12
            // A button to the keyboard and to a screen reader, as to a finger.
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: row.modelData.name
            Accessible.description: row.modelData.sizeText + ", " + row.modelData.use
            Accessible.onPressAction: picker.formatChosen(row.modelData.operation)
            Keys.onSpacePressed: picker.formatChosen(row.modelData.operation)
            Keys.onReturnPressed: picker.formatChosen(row.modelData.operation)
            Keys.onEnterPressed: picker.formatChosen(row.modelData.operation)
            FocusRing { controlRadius: row.radius }
            color: rowArea.pressed ? Qt.darker(Theme.card, 1.06) : Theme.card
            // Rows arrive one after another.
            transform: Translate {
                x: picker.opened ? 0 : 60 + row.index * 30
                Behavior on x { NumberAnimation { duration: 300 + row.index * 70; easing.type: Easing.OutCubic } }
            }

            // The shape of the format, to scale.
            Item {
                id: shapeBox
                x: 14
                width: 44; height: 44
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    anchors.centerIn: parent
                    readonly property real k: 40 / Math.max(row.modelData.width, row.modelData.height)
                    width: row.modelData.width * k
                    height: row.modelData.height * k
                    radius: 3
                    color: Theme.accentWash
                    border.color: Theme.accent
                    border.width: 2
                }
            }
            Column {
                anchors { left: shapeBox.right; leftMargin: 14; verticalCenter: parent.verticalCenter }
                spacing: 2
                Label {
                    text: row.modelData.sizeText
                    color: Theme.ink
                    font.pixelSize: 17
                    font.bold: true
                }
                Label {
                    text: row.modelData.name + "  ·  " + row.modelData.use
                    color: Theme.mutedInk
                    font.pixelSize: 13
                }
            }
            // A chevron: the row opens something.
            Label {
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter; verticalCenterOffset: -2 }
                text: "\u203A"
                color: Theme.accent
                font.pixelSize: 30
            }
            MouseArea {
                id: rowArea
                anchors.fill: parent
                onClicked: picker.formatChosen(row.modelData.operation)
            }
        }
    }

    states: State {
        name: "open"
        PropertyChanges { target: veil; opacity: 1 }
    }
    transitions: Transition {
        NumberAnimation { target: veil; property: "opacity"; duration: picker.fadeDuration }
    }
}
