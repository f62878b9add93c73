import QtQuick
import QtQuick.Controls
import Plakio

// Three bars that turn into a cross while the menu is open.
AbstractButton {
    id: button

    property bool open: false
    Accessible.name: open ? qsTr("Close Menu") : qsTr("Menu")
    // Qt 6.4 leaves a screen reader's press of a control unanswered: it is a click here.
    Accessible.onPressAction: clicked()
    FocusRing {}

    background: Rectangle {
        radius: width / 2
        color: Theme.onAccent
        opacity: button.pressed ? 0.25 : 0
    }

    contentItem: Item {
        Repeater {
            model: 3
            Rectangle {
                required property int index
                width: 22
                height: 2.5
                radius: 1.25
                color: Theme.titleText
                antialiasing: true
                x: (button.width - width) / 2
                y: button.height / 2 - 1.25 + (button.open ? 0 : (index - 1) * 7)
                opacity: button.open && index === 1 ? 0 : 1
                rotation: button.open ? (index === 0 ? 45 : (index === 2 ? -45 : 0)) : 0
                Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                Behavior on rotation { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }
        }
    }
}
