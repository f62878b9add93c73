import QtQuick
import Plakio

// The ring around the control the keyboard is on: Tab and Shift+Tab move it through the controls in
// view, Space and Enter press what it surrounds. Placed inside a control, it shows only for focus the
// keyboard gave (a control's `visualFocus`; an item's active focus, which only the keyboard gives it),
// never after a tap or a click.
Rectangle {
    id: ring
    // Rounded as the control is, a ring's width outside it.
    property real controlRadius: 0
    readonly property Item control: parent
    readonly property bool shown: control !== null
                                  && (control.visualFocus !== undefined ? control.visualFocus : control.activeFocus)

    anchors.fill: parent
    anchors.margins: -Theme.focusRingWidth
    z: 1000
    visible: shown
    radius: controlRadius > 0 ? controlRadius + Theme.focusRingWidth : 0
    color: "transparent"
    border.color: Theme.focusRing
    border.width: Theme.focusRingWidth
    antialiasing: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.focusRingWidth
        radius: ring.controlRadius
        color: "transparent"
        border.color: Theme.focusHalo
        border.width: 1
        antialiasing: true
    }
}
