import QtQuick
import QtQuick.Controls
import Plakio

// The new-project picker: a dark veil fades in and the formats slide into place. The editor that
// opens the chosen canvas is not part of the application yet, so the choices are shown as coming.
Item {
    id: picker

    required property DeviceProfile device
    property var formats: []
    readonly property bool opened: state === "open"
    signal formatChosen(int width, int height)

    function open() {
        state = "open"
        panel.forceActiveFocus()
    }
    function close() {
        state = ""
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
        onClicked: picker.close()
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

        Keys.onEscapePressed: picker.close()
        Keys.onBackPressed: picker.close()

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

            Rectangle {
                width: parent.width
                height: notice.implicitHeight + 20
                radius: 10
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.14)
                Label {
                    id: notice
                    objectName: "comingSoonNotice"
                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Coming soon: the editor opens a blank canvas in the size you choose.")
                    color: Qt.darker(Theme.accent, 1.35)
                    font.pixelSize: 14
                }
            }

            Button {
                id: closeButton
                objectName: "sizePickerClose"
                width: parent.width
                height: 46
                text: qsTr("Close")
                onClicked: picker.close()
                contentItem: Label {
                    text: closeButton.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "white"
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
            color: Theme.card
            opacity: modelData.available ? 1 : 0.78
            enabled: modelData.available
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
                    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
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
                    text: row.modelData.use
                    color: Theme.mutedInk
                    font.pixelSize: 13
                }
            }
            Rectangle {
                visible: !row.modelData.available
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                width: soon.implicitWidth + 16
                height: 24
                radius: 12
                color: Theme.background
                Label {
                    id: soon
                    anchors.centerIn: parent
                    text: qsTr("Soon")
                    color: Theme.mutedInk
                    font.pixelSize: 12
                    font.bold: true
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: picker.formatChosen(row.modelData.width, row.modelData.height)
            }
        }
    }

    states: State {
        name: "open"
        PropertyChanges { target: veil; opacity: 1 }
    }
    transitions: Transition {
        NumberAnimation { target: veil; property: "opacity"; duration: 400 }
    }
}
