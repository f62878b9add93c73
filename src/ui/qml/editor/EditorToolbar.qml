import QtQuick
import QtQuick.Controls
import Plakio

// The bottom toolbar: the content tabs (from the content steps) on the left, the layers button and "Next"
// on the right, under a thin light line.
Rectangle {
    id: toolbar

    property string nextTitle: qsTr("Next")
    property bool nextEnabled: true
    property Item tabBar: null
    property bool layersEnabled: true
    property bool layersOpen: false
    // How far the toolbar's colour runs on below it (a raised toolbar leaves a band to the bottom edge).
    property real extension: 0
    signal nextClicked()
    signal layersClicked()

    color: Theme.card

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.bottom }
        height: Math.max(0, toolbar.extension)
        color: toolbar.color
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 2
        color: Theme.background
    }

    Item {
        id: tabBarSlot
        objectName: "tabBarSlot"
        anchors { left: parent.left; right: layers.left; rightMargin: 4; top: parent.top; bottom: parent.bottom; topMargin: 2 }
        readonly property Item tabBar: toolbar.tabBar
        onTabBarChanged: if (tabBar) { tabBar.parent = tabBarSlot; tabBar.anchors.fill = tabBarSlot }
    }

    AbstractButton {
        id: layers
        objectName: "layersButton"
        anchors { right: next.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        width: Math.min(40, toolbar.height - 8)
        height: width
        enabled: toolbar.layersEnabled || toolbar.layersOpen
        opacity: enabled ? 1 : 0.2
        onClicked: toolbar.layersClicked()
        Accessible.name: qsTr("Layers")
        FocusRing {}
        background: Rectangle {
            radius: width / 2
            color: toolbar.layersOpen ? Theme.accent : (layers.pressed ? Theme.background : "transparent")
        }
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: 26
                height: 26
                sourceSize: Qt.size(52, 52)
                source: "image://editoricon/layers/" + (toolbar.layersOpen ? "ffffff" : Theme.accent.toString().substring(1))
            }
        }
    }

    AbstractButton {
        id: next
        objectName: "nextButton"
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        height: Math.min(36, toolbar.height - 10)
        width: label.implicitWidth + 44
        enabled: toolbar.nextEnabled
        opacity: enabled ? 1 : 0.2
        onClicked: toolbar.nextClicked()
        Accessible.name: toolbar.nextTitle
        FocusRing {}

        background: Rectangle {
            radius: height / 2
            color: next.pressed ? Qt.darker(Theme.accent, 1.15) : Theme.accent
        }
        contentItem: Item {
            Label {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                text: toolbar.nextTitle
                color: Theme.onAccent
                font.pixelSize: 16
                font.bold: true
            }
            Image {
                anchors { verticalCenter: parent.verticalCenter; right: parent.right; rightMargin: 8 }
                width: 16
                height: 16
                sourceSize: Qt.size(32, 32)
                source: "image://editoricon/next/ffffff"
            }
        }
    }
}
