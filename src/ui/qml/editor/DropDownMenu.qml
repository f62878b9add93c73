import QtQuick
import QtQuick.Controls
import Plakio

// The menu under the menu button: a card of items (icon and title), folding open downwards.
Item {
    id: menu

    property bool open: false
    property real duration: 0.2
    property var items: []
    // Whether each item is dimmed, in the order of `items`.
    property var dimmed: []
    signal itemChosen(int itemId)

    readonly property real rowHeight: 44
    readonly property real fullHeight: items.length * rowHeight + 8

    height: open ? fullHeight : 0
    visible: height > 0.5
    clip: true
    Behavior on height { NumberAnimation { duration: menu.duration * 1000; easing.type: Easing.InOutQuad } }

    Rectangle {
        id: card
        width: parent.width
        height: menu.fullHeight
        radius: 10
        color: Theme.card
        border.color: Theme.hairline

        Column {
            anchors { fill: parent; topMargin: 4; bottomMargin: 4 }
            Repeater {
                model: menu.items
                ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "menuItem_" + modelData.key
                    width: card.width
                    height: menu.rowHeight
                    leftPadding: 5 + 10
                    readonly property bool dimmed: menu.dimmed[index] === true
                    // Read out by a screen reader; the row draws the title itself.
                    text: modelData.title
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData.title
                    // Qt 6.4 leaves a screen reader's press of a control unanswered: it is a click here.
                    Accessible.onPressAction: clicked()
                    FocusRing {}
                    onClicked: menu.itemChosen(modelData.id)
                    background: Rectangle {
                        color: row.pressed ? Theme.accentWash : "transparent"
                    }
                    contentItem: Row {
                        spacing: 12
                        opacity: row.dimmed ? 0.4 : 1
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            sourceSize: Qt.size(44, 44)
                            source: "image://editoricon/" + row.modelData.icon
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.title
                            color: row.modelData.destructive ? Theme.destructive : Theme.ink
                            font.pixelSize: 16
                        }
                    }
                    Rectangle {
                        visible: row.index > 0
                        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 49 }
                        height: 1
                        color: Theme.background
                    }
                }
            }
        }
    }
}
