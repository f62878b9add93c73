import QtQuick
import Plakio
import QtQuick.Shapes

// A turning arc.
Item {
    id: spinner
    property color color: Theme.accent
    property real lineWidth: 4
    property bool running: visible

    implicitWidth: 44
    implicitHeight: 44

    Shape {
        id: shape
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: Qt.rgba(spinner.color.r, spinner.color.g, spinner.color.b, 0.2)
            strokeWidth: spinner.lineWidth
            fillColor: "transparent"
            PathAngleArc {
                centerX: spinner.width / 2; centerY: spinner.height / 2
                radiusX: spinner.width / 2 - spinner.lineWidth; radiusY: radiusX
                startAngle: 0; sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: spinner.width / 2; centerY: spinner.height / 2
                radiusX: spinner.width / 2 - spinner.lineWidth; radiusY: radiusX
                startAngle: -90; sweepAngle: 100
            }
        }
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 900
            loops: Animation.Infinite
            running: spinner.running
        }
    }
}
