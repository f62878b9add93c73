import QtQuick
import QtQuick.Controls
import Plakio

// The editor's title bar: blue, with thin light lines along its top and bottom edges, the tool button
// with the tool's title under it on the left, the title in the middle and the animated menu button on
// the right.
Rectangle {
    id: bar

    property DeviceProfile device: null
    property string title
    property bool menuOpen: false
    property bool menuEnabled: true
    // The resize frame's buttons sit in the middle of the bar while a layer is being placed.
    property bool titleHidden: false
    // The current tool: its title, its icon (none for a tool without one) and its colour, the canvas's.
    property string toolTitle
    property string toolIcon
    property color toolColor: Theme.card
    signal menuClicked()
    signal toolClicked()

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

    Column {
        id: tool
        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
        spacing: 2

        AbstractButton {
            id: toolButton
            objectName: "toolButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 32
            height: 32
            Accessible.name: bar.toolTitle
            FocusRing {}
            onClicked: bar.toolClicked()
            background: Rectangle {
                radius: width / 2
                color: bar.toolColor
                border.width: 2
                border.color: Theme.titleText
                opacity: toolButton.pressed ? 0.7 : 1
            }
            contentItem: Image {
                anchors.centerIn: parent
                width: 20
                height: 20
                visible: bar.toolIcon !== ""
                source: bar.toolIcon !== "" ? "image://editoricon/" + bar.toolIcon : ""
                sourceSize: Qt.size(40, 40)
                fillMode: Image.PreserveAspectFit
            }
        }
        Label {
            objectName: "toolTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: bar.toolTitle
            color: Theme.titleText
            font.pixelSize: 11
            font.bold: true
        }
    }

    Label {
        objectName: "editorTitle"
        anchors.centerIn: parent
        // Centred, clear of the tool on the left and the menu button on the right.
        width: parent.width - 2 * (Math.max(tool.x + tool.width, menuButton.width + 16) + 8)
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
