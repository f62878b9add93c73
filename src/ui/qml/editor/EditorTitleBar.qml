import QtQuick
import QtQuick.Controls
import Plakio

// The editor's title bar: blue, with thin light lines along its top and bottom edges, the title in the
// middle and the animated menu button on the right.
Rectangle {
    id: bar

    property DeviceProfile device: null
    property string title
    property bool menuOpen: false
    property bool menuEnabled: true
    // The resize frame's buttons sit in the middle of the bar while a layer is being placed.
    property bool titleHidden: false
    signal menuClicked()

    color: Theme.titleBar

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 2
        color: Theme.background
        opacity: 0.55
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 2
        color: Theme.background
        opacity: 0.55
    }

    Label {
        objectName: "editorTitle"
        anchors.centerIn: parent
        width: parent.width - 2 * (menuButton.width + 16)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.title
        color: Theme.titleText
        font.pixelSize: bar.device ? bar.device.titlePixelSize : 20
        font.bold: true
        font.letterSpacing: 0.3
        opacity: bar.titleHidden ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    MenuButton {
        id: menuButton
        objectName: "menuButton"
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        width: 44
        height: 44
        open: bar.menuOpen
        enabled: bar.menuEnabled
        opacity: enabled ? 1 : 0.2
        onClicked: bar.menuClicked()
    }
}
