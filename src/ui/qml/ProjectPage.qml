import QtQuick
import QtQuick.Controls
import Plakio
import "private"

// A project opened from the gallery while the application has no editor screen: its flat copy, large.
Page {
    id: page
    objectName: "projectPage"

    required property DeviceProfile device
    property string identifier
    property size pixelSize

    background: Rectangle { color: Theme.background }
    header: TitleBar {
        device: page.device
        title: page.identifier.length > 0 ? qsTr("Project") : qsTr("New Project")
        showBack: true
        onBackClicked: page.StackView.view.pop()
    }

    focus: true
    Keys.onEscapePressed: page.StackView.view.pop()
    Keys.onBackPressed: page.StackView.view.pop()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Backspace) {
            page.StackView.view.pop()
            event.accepted = true
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 18

        Item {
            width: parent.width
            height: Math.min(page.height * 0.6, width)
            Shadow { target: paper; radius: 2 }
            Rectangle {
                id: paper
                anchors.centerIn: parent
                readonly property real k: page.pixelSize.width > 0
                                          ? Math.min(parent.width / page.pixelSize.width, parent.height / page.pixelSize.height) : 0
                width: page.pixelSize.width * k
                height: page.pixelSize.height * k
                color: "white"
            }
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: page.pixelSize.width > 0
            text: qsTr("%1 x %2 pixels").arg(page.pixelSize.width).arg(page.pixelSize.height)
            color: Theme.ink
            font.pixelSize: 17
            font.bold: true
        }
    }
}
