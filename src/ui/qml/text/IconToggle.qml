import QtQuick
import QtQuick.Controls
import Plakio

// A square button showing one of the text controls' images (the active choice plain, the others
// "_inactive"), as the text tool names them.
AbstractButton {
    id: toggle
    property real unit: 1
    property string iconName
    property string accessibleName
    implicitWidth: 40 * unit
    implicitHeight: 40 * unit
    Accessible.name: accessibleName
    FocusRing {}
    background: Rectangle {
        radius: 6 * toggle.unit
        color: Theme.card
        opacity: toggle.pressed ? 0.6 : 1
    }
    contentItem: Image {
        source: toggle.iconName ? "image://editoricon/" + toggle.iconName : ""
        sourceSize: Qt.size(toggle.width * 2, toggle.height * 2)
        fillMode: Image.PreserveAspectFit
    }
}
