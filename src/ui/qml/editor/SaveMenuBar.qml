import QtQuick
import QtQuick.Controls
import Plakio

// The save step's menu: four buttons (Save, Share, Print, Email) on a band that slides up from below
// into the place of the catalogue while the menu is open. The buttons and what they do are the editor's.
Item {
    id: bar

    property bool open: false
    property var buttons: []
    property int slideMilliseconds: 500
    property real unit: 1
    signal chosen(string key)

    clip: true
    visible: open || band.y < height

    Rectangle {
        id: band
        width: parent.width
        height: parent.height
        y: bar.open ? 0 : bar.height
        color: Theme.card
        Behavior on y { NumberAnimation { duration: bar.slideMilliseconds; easing.type: Easing.OutCubic } }

        Row {
            anchors.centerIn: parent
            spacing: Math.max(8, (bar.width - 4 * buttonWidth) / 5)
            readonly property real buttonWidth: Math.min(96 * bar.unit, bar.width / 4.6)

            Repeater {
                model: bar.buttons
                AbstractButton {
                    id: button
                    required property var modelData
                    objectName: "saveMenu_" + modelData.key
                    width: parent.buttonWidth
                    height: band.height * 0.86
                    enabled: bar.open
                    hoverEnabled: true
                    Accessible.name: modelData.title
                    FocusRing {}
                    background: Rectangle {
                        radius: 10
                        color: button.down ? Qt.darker(Theme.background, 1.08) : Theme.background
                        border.color: button.hovered || button.activeFocus ? Theme.accent : "transparent"
                        border.width: 2
                    }
                    contentItem: Column {
                        spacing: 4
                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(button.height * 0.5, 40 * bar.unit)
                            height: width
                            source: "image://editoricon/" + button.modelData.icon
                            sourceSize: Qt.size(width * 2, height * 2)
                            fillMode: Image.PreserveAspectFit
                        }
                        Text {
                            width: button.width
                            horizontalAlignment: Text.AlignHCenter
                            text: button.modelData.title
                            color: Theme.ink
                            font.pixelSize: Math.max(11, 14 * bar.unit)
                            elide: Text.ElideRight
                        }
                    }
                    onClicked: bar.chosen(modelData.key)
                }
            }
        }
    }
}
