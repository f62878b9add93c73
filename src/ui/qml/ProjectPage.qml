import QtQuick
import QtQuick.Controls
import Plakio
import "private"

// A project opened from the gallery: its flat copy, large, until editing arrives.
Page {
    id: page
    objectName: "projectPage"

    required property DeviceProfile device
    property string identifier
    property url thumbnail
    property size pixelSize

    background: Rectangle { color: Theme.background }
    header: TitleBar {
        device: page.device
        title: qsTr("Project")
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
                width: picture.paintedWidth
                height: picture.paintedHeight
                color: "white"
            }
            Image {
                id: picture
                anchors.fill: parent
                source: page.thumbnail
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                mipmap: true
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
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Editing, sharing and export open here in a coming update.")
            color: Theme.mutedInk
            font.pixelSize: 15
        }
    }
}
