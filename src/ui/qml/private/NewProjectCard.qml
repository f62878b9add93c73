import QtQuick
import QtQuick.Controls
import Plakio

// The first item of the gallery: a card that starts a new project.
Item {
    id: card
    property string caption

    Shadow { target: face; radius: face.radius }

    Rectangle {
        id: face
        anchors.centerIn: parent
        width: parent.width * 0.8
        height: width
        radius: width * 0.09
        color: Theme.card

        Rectangle {
            id: disc
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height * 0.2
            width: parent.width * 0.38
            height: width
            radius: width / 2
            color: Theme.accent

            Rectangle {
                anchors.centerIn: parent
                width: parent.width * 0.46; height: Math.max(3, parent.width * 0.09)
                radius: height / 2
                color: Theme.onAccent
            }
            Rectangle {
                anchors.centerIn: parent
                width: Math.max(3, parent.width * 0.09); height: parent.width * 0.46
                radius: width / 2
                color: Theme.onAccent
            }
        }

        Label {
            anchors { top: disc.bottom; topMargin: parent.height * 0.08; horizontalCenter: parent.horizontalCenter }
            text: card.caption
            color: Theme.ink
            font.pixelSize: Math.max(13, face.width * 0.1)
            font.bold: true
        }
    }
}
