import QtQuick
import QtQuick.Controls
import Plakio

// A round button that the editor places and animates (zoom buttons, the resize frame's OK and delete):
// `geometry` is the editor's {x, y, width, height, scale, opacity, visible} in screen-view points.
AbstractButton {
    id: button

    property var geometry: ({})
    property real unit: 1
    property string iconName
    property color tint: Theme.accent
    property string accessibleName

    x: (geometry.x || 0) * unit
    y: (geometry.y || 0) * unit
    width: (geometry.width || 0) * unit
    height: (geometry.height || 0) * unit
    scale: geometry.scale === undefined ? 1 : geometry.scale
    opacity: geometry.opacity === undefined ? 1 : geometry.opacity
    visible: geometry.visible === true
    Accessible.name: accessibleName
    FocusRing { controlRadius: button.width / 2 }

    background: Item {
        Rectangle {
            // A soft shadow under the disc.
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 1.5
            width: parent.width - 2
            height: width
            radius: width / 2
            color: Theme.buttonShadow
        }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width - 4
            height: width
            radius: width / 2
            color: button.pressed ? Qt.darker(Theme.card, 1.08) : Theme.card
            border.color: Theme.hairline
        }
    }
    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: Math.round(button.width * 0.55)
            height: width
            sourceSize: Qt.size(width * 2, width * 2)
            source: button.iconName ? "image://editoricon/" + button.iconName + "/" + button.tint.toString().substring(1) : ""
        }
    }
}
