import QtQuick

// A tip over a screen: its elements, drawn in the scene's points times `unit`, and while it runs a cover
// that takes every press (a finger or a mouse button) so nothing below is touched. `pressed` reports the
// presses.
Item {
    id: overlay

    property var keys: []
    property var elements: ({})
    property real unit: 1
    property bool running: false

    signal pressed()

    visible: running

    MouseArea {
        anchors.fill: parent
        enabled: overlay.running
        acceptedButtons: Qt.AllButtons
        onPressed: overlay.pressed()
        onWheel: (wheel) => wheel.accepted = true
    }

    Repeater {
        model: overlay.keys
        delegate: TipElement {
            required property string modelData
            look: overlay.elements[modelData] || ({})
            unit: overlay.unit
        }
    }
}
