import QtQuick
import QtQuick.Controls
import Plakio

// The blue bar on top of every screen, with an optional back button on the left.
Rectangle {
    id: bar

    required property DeviceProfile device
    property string title
    property bool showBack: false
    signal backClicked()

    implicitHeight: device.titleBarHeight
    color: Theme.titleBar

    // A lighter hairline under the bar, as on the device.
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Qt.darker(Theme.titleBar, 1.12)
    }

    Label {
        anchors.centerIn: parent
        width: parent.width - 2 * back.width - 16
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.title
        color: Theme.titleText
        font.pixelSize: bar.device.titlePixelSize
        font.bold: true
        font.letterSpacing: 0.3
    }

    AbstractButton {
        id: back
        objectName: "backButton"
        visible: bar.showBack
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: Math.max(64, height * 1.2)
        onClicked: bar.backClicked()
        Accessible.name: qsTr("Back")
        FocusRing {}

        contentItem: Item {
            // A chevron drawn from two strokes.
            Item {
                anchors.verticalCenter: parent.verticalCenter
                x: 14
                width: 14; height: 22
                opacity: back.pressed ? 0.5 : 1
                Rectangle {
                    width: 15; height: 3; radius: 1.5; color: Theme.titleText
                    x: -1; y: 5
                    transformOrigin: Item.Left
                    rotation: -45
                    antialiasing: true
                }
                Rectangle {
                    width: 15; height: 3; radius: 1.5; color: Theme.titleText
                    x: -1; y: 4
                    transformOrigin: Item.Left
                    rotation: 45
                    antialiasing: true
                }
            }
            Label {
                x: 32
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Back")
                color: Theme.titleText
                opacity: back.pressed ? 0.5 : 1
                font.pixelSize: 17
            }
        }
        background: Item {}
    }
}
