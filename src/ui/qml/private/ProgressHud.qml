import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Plakio

// The progress overlay: a spinner with a status while work runs; a tick or a cross with a text that
// fades away on its own.
Item {
    id: hud

    required property QmlProgressOverlay overlay
    readonly property bool busy: overlay.shown && overlay.mode === "progress"

    visible: box.opacity > 0.01
    z: 90

    // Work in progress holds the screens; a result does not.
    MouseArea {
        anchors.fill: parent
        enabled: hud.busy
    }

    Rectangle {
        id: box
        objectName: "progressBox"
        anchors.centerIn: parent
        width: Math.max(150, Math.min(label.implicitWidth + 40, hud.width - 80))
        height: 104 + (label.visible ? label.implicitHeight + 4 : 0)
        radius: 16
        color: Theme.overlayBackground
        border.color: Qt.darker(Theme.overlayBackground, 1.06)
        border.width: 1
        opacity: hud.overlay.shown ? 1 : 0
        scale: hud.overlay.shown ? 1 : 1.08
        Behavior on opacity { NumberAnimation { duration: 250 } }
        Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        Item {
            id: symbol
            width: 50; height: 50
            anchors.horizontalCenter: parent.horizontalCenter
            y: label.visible ? 24 : (parent.height - height) / 2

            Spinner {
                anchors.fill: parent
                color: Theme.overlayForeground
                visible: hud.overlay.mode === "progress"
                running: hud.busy
            }

            Shape {
                anchors.fill: parent
                visible: hud.overlay.mode !== "progress"
                antialiasing: true
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeColor: Theme.overlayForeground
                    strokeWidth: 4
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    PathAngleArc { centerX: 25; centerY: 25; radiusX: 22; radiusY: 22; startAngle: 0; sweepAngle: 360 }
                }
                ShapePath {
                    strokeColor: Theme.overlayForeground
                    strokeWidth: 4
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    PathSvg {
                        path: hud.overlay.mode === "success" ? "M 14 26 L 22 34 L 37 17" : "M 17 17 L 33 33 M 33 17 L 17 33"
                    }
                }
            }
        }

        Label {
            id: label
            objectName: "progressText"
            visible: text.length > 0
            anchors { top: symbol.bottom; topMargin: 14; horizontalCenter: parent.horizontalCenter }
            width: Math.min(implicitWidth, hud.width - 120)
            text: hud.overlay.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.overlayForeground
            font.pixelSize: 16
            font.bold: true
        }
    }
}
