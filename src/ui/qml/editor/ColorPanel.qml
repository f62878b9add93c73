import QtQuick
import QtQuick.Controls
import Plakio

// The background colour panel: slides up from the bottom (the editor moves it), with the colour map,
// a transparent-background choice and a close button. A downward swipe on its header closes it.
Rectangle {
    id: panel

    property var geometry: ({})
    property real unit: 1
    property alias pickerColor: picker.color
    signal colorPicked(color color)
    signal transparentClicked()
    signal closeClicked()
    // A drag on the header, from and to these heights of the page.
    signal headerDragged(real fromY, real toY)

    x: (geometry.x || 0) * unit
    y: (geometry.y || 0) * unit
    width: (geometry.width || 0) * unit
    height: (geometry.height || 0) * unit
    visible: geometry.visible === true
    color: Theme.card
    radius: 14

    // Square bottom corners: the panel stands on the screen's bottom edge.
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.radius
        color: parent.color
    }
    // Eats the touches that miss the controls, so they never reach the canvas below.
    MouseArea { anchors.fill: parent }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 46

        Rectangle {
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 6 }
            width: 36
            height: 4
            radius: 2
            color: Theme.background
        }
        MouseArea {
            anchors.fill: parent
            property real startY: 0
            onPressed: (mouse) => startY = mouse.y
            onReleased: (mouse) => panel.headerDragged(panel.mapToItem(null, mouse.x, startY).y,
                                                        panel.mapToItem(null, mouse.x, mouse.y).y)
        }
        Label {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter; verticalCenterOffset: 3 }
            text: qsTr("Background Color")
            color: Theme.ink
            font.pixelSize: 16
            font.bold: true
        }
        Row {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter; verticalCenterOffset: 3 }
            spacing: 6
            AbstractButton {
                id: transparent
                objectName: "transparentButton"
                height: 32
                width: transparentRow.implicitWidth + 20
                onClicked: panel.transparentClicked()
                Accessible.name: qsTr("Transparent")
                FocusRing {}
                background: Rectangle {
                    radius: height / 2
                    color: transparent.pressed ? Qt.darker(Theme.background, 1.08) : Theme.background
                }
                contentItem: Item {
                    Row {
                        id: transparentRow
                        anchors.centerIn: parent
                        spacing: 6
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            sourceSize: Qt.size(32, 32)
                            source: "image://editoricon/transparent/7f8c8d"
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Transparent")
                            color: Theme.ink
                            font.pixelSize: 14
                        }
                    }
                }
            }
            AbstractButton {
                id: close
                objectName: "closePanelButton"
                width: 32
                height: 32
                onClicked: panel.closeClicked()
                Accessible.name: qsTr("Close")
                FocusRing {}
                background: Rectangle {
                    radius: width / 2
                    color: close.pressed ? Qt.darker(Theme.accent, 1.15) : Theme.accent
                }
                contentItem: Item {
                    Image {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        sourceSize: Qt.size(36, 36)
                        source: "image://editoricon/ok/ffffff"
                    }
                }
            }
        }
    }

    HueBrightnessPicker {
        id: picker
        objectName: "hueBrightnessPicker"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom
                  leftMargin: 16; rightMargin: 16; topMargin: 4; bottomMargin: 14 }
        onPicked: (c) => panel.colorPicked(c)
    }
}
