import QtQuick
import QtQuick.Controls
import Plakio

// The editor's four content tabs left of "Next": wallpapers, brand designs, text and save, with the open
// one highlighted. The pictures and the open tab are the content steps'.
Item {
    id: tabs
    objectName: "catalogueTabBar"

    required property CatalogueBridge bridge
    // A tab can be shown dimmed while its part of the application cannot be used.
    property var available: [true, true, true, true]

    // Narrow windows share the toolbar with the layers button: the tabs shrink to fit.
    readonly property real buttonSize: Math.max(0, Math.min(48, tabs.height - 6, (tabs.width - 12) / 4))

    Row {
        anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
        spacing: Math.max(0, Math.min(14, (tabs.width - 12 - 4 * tabs.buttonSize) / 3))
        Repeater {
            model: 4
            delegate: AbstractButton {
                id: tab
                required property int index
                objectName: "tab_" + index
                readonly property url picture: tabs.bridge && tabs.bridge.tabImages.length > index ? tabs.bridge.tabImages[index] : ""
                width: tabs.buttonSize
                height: width
                enabled: tabs.available[index]
                opacity: enabled ? 1 : 0.35
                Accessible.role: Accessible.PageTab
                Accessible.name: [qsTr("Wallpapers"), qsTr("Brand Designs"), qsTr("Text"), qsTr("Save")][index]
                // Qt 6.4 leaves a screen reader's press of a control unanswered: it is a click here.
                Accessible.onPressAction: if (enabled) tab.clicked()
                FocusRing { controlRadius: tab.width / 2 }
                onClicked: tabs.bridge.showTab(index)
                background: Rectangle {
                    radius: width / 2
                    color: tab.pressed ? Theme.tabPressed : "transparent"
                }
                contentItem: Image {
                    source: tab.picture
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(tab.width * 2, tab.height * 2)
                    smooth: true
                }
            }
        }
    }
}
