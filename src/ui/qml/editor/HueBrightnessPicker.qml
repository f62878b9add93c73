import QtQuick
import Plakio

// A colour map: hue across; from white at the top through the pure hue to black at the bottom. A grey
// strip on the left gives white, the greys and black. Dragging picks continuously.
Item {
    id: picker

    property color color: "white"
    signal picked(color color)

    readonly property real greyWidth: 28
    readonly property real gap: 8

    // Where the marker sits for the current colour.
    function markerPosition(c) {
        if (c.hsvSaturation < 0.02) {
            return Qt.point(greyWidth / 2, (1 - c.hsvValue) * height)
        }
        const mapX = greyWidth + gap
        const x = mapX + c.hsvHue * (width - mapX)
        const y = c.hsvValue < 0.999 ? height / 2 + (1 - c.hsvValue) * height / 2 : c.hsvSaturation * height / 2
        return Qt.point(x, y)
    }
    function colorAt(px, py) {
        const y = Math.max(0, Math.min(height, py)) / height
        const mapX = greyWidth + gap
        if (px < mapX - gap / 2)
            return Qt.hsva(0, 0, 1 - y, 1)
        const hue = Math.max(0, Math.min(0.999, (px - mapX) / (width - mapX)))
        return y <= 0.5 ? Qt.hsva(hue, y * 2, 1, 1) : Qt.hsva(hue, 1, 1 - (y - 0.5) * 2, 1)
    }

    Rectangle {
        id: greys
        objectName: "greyStrip"
        width: picker.greyWidth
        height: parent.height
        radius: 6
        gradient: Gradient {
            GradientStop { position: 0; color: "white" }
            GradientStop { position: 1; color: "black" }
        }
        border.color: Qt.rgba(0, 0, 0, 0.12)
    }

    Item {
        id: map
        objectName: "colorMap"
        x: picker.greyWidth + picker.gap
        width: parent.width - x
        height: parent.height

        Rectangle {
            anchors.fill: parent
            radius: 6
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#ff0000" }
                GradientStop { position: 0.166; color: "#ffff00" }
                GradientStop { position: 0.333; color: "#00ff00" }
                GradientStop { position: 0.5; color: "#00ffff" }
                GradientStop { position: 0.666; color: "#0000ff" }
                GradientStop { position: 0.833; color: "#ff00ff" }
                GradientStop { position: 1.0; color: "#ff0000" }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 6
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#ffffffff" }
                GradientStop { position: 0.5; color: "#00ffffff" }
                GradientStop { position: 0.5; color: "#00000000" }
                GradientStop { position: 1.0; color: "#ff000000" }
            }
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }
    }

    Rectangle {
        id: marker
        readonly property point at: picker.markerPosition(picker.color)
        x: at.x - width / 2
        y: Math.max(-height / 2, Math.min(picker.height - height / 2, at.y - height / 2))
        width: 22
        height: 22
        radius: 11
        color: picker.color
        border.width: 3
        border.color: "white"
        Rectangle {
            anchors.fill: parent
            anchors.margins: -1
            radius: width / 2
            color: "transparent"
            border.color: Qt.rgba(0, 0, 0, 0.35)
        }
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        function pick(mouse) {
            const c = picker.colorAt(mouse.x, mouse.y)
            picker.picked(c)
        }
        onPressed: (mouse) => pick(mouse)
        onPositionChanged: (mouse) => pick(mouse)
    }
}
