import QtQuick
import Plakio

// A colour map: hue across; from white at the top through the pure hue to black at the bottom. A grey
// strip on the left gives white, the greys and black. Dragging picks continuously.
Item {
    id: picker

    property color color: Theme.white
    signal picked(color color)

    readonly property real greyWidth: colorMap.greyStripWidth
    readonly property real gap: colorMap.gap

    ColorMap {
        id: colorMap
        width: picker.width
        height: picker.height
        color: picker.color
    }

    Rectangle {
        id: greys
        objectName: "greyStrip"
        width: picker.greyWidth
        height: parent.height
        radius: 6
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.white }
            GradientStop { position: 1; color: Theme.black }
        }
        border.color: Theme.hairline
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
                GradientStop { position: 0.0; color: Theme.hueBand[0] }
                GradientStop { position: 0.166; color: Theme.hueBand[1] }
                GradientStop { position: 0.333; color: Theme.hueBand[2] }
                GradientStop { position: 0.5; color: Theme.hueBand[3] }
                GradientStop { position: 0.666; color: Theme.hueBand[4] }
                GradientStop { position: 0.833; color: Theme.hueBand[5] }
                GradientStop { position: 1.0; color: Theme.hueBand[6] }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 6
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.white }
                GradientStop { position: 0.5; color: Qt.rgba(Theme.white.r, Theme.white.g, Theme.white.b, 0) }
                GradientStop { position: 0.5; color: Qt.rgba(Theme.black.r, Theme.black.g, Theme.black.b, 0) }
                GradientStop { position: 1.0; color: Theme.black }
            }
            border.color: Theme.hairline
        }
    }

    Rectangle {
        id: marker
        readonly property point at: colorMap.marker
        x: at.x - width / 2
        y: Math.max(-height / 2, Math.min(picker.height - height / 2, at.y - height / 2))
        width: 22
        height: 22
        radius: 11
        color: picker.color
        border.width: 3
        border.color: Theme.card
        Rectangle {
            anchors.fill: parent
            anchors.margins: -1
            radius: width / 2
            color: "transparent"
            border.color: Theme.markerRing
        }
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        function pick(mouse) {
            picker.picked(colorMap.colorAt(mouse.x, mouse.y))
        }
        onPressed: (mouse) => pick(mouse)
        onPositionChanged: (mouse) => pick(mouse)
    }
}
