import QtQuick
import QtQuick.Controls
import Plakio

// One item of the gallery: a colour band with the project's flat copy, or the new-project card.
Item {
    id: galleryItem

    required property int index
    required property bool isNewProject
    required property string identifier
    required property url thumbnail
    required property color bandColor
    required property string caption
    property int side: 200
    property bool focused: false
    signal activated()

    objectName: isNewProject ? "newProjectItem" : "projectItem_" + identifier
    Accessible.role: Accessible.Button
    Accessible.name: isNewProject ? caption : qsTr("Project %1").arg(index)

    Rectangle {
        anchors.fill: parent
        color: galleryItem.bandColor
    }

    Item {
        id: frame
        anchors.centerIn: parent
        width: galleryItem.side
        height: galleryItem.side
        scale: tap.pressed ? 0.96 : (hover.hovered ? 1.02 : 1)
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

        Loader {
            anchors.fill: parent
            sourceComponent: galleryItem.isNewProject ? newCard : projectCard
        }
    }

    // Keyboard focus ring around the picture.
    Rectangle {
        anchors.centerIn: frame
        width: galleryItem.side + 16
        height: galleryItem.side + 16
        radius: 14
        color: "transparent"
        border.color: "white"
        border.width: 3
        visible: galleryItem.focused
    }

    Component {
        id: newCard
        NewProjectCard { caption: galleryItem.caption }
    }

    Component {
        id: projectCard
        Item {
            Shadow {
                target: paper
                radius: 3
                visible: picture.status === Image.Ready
            }
            Rectangle {
                id: paper
                anchors.centerIn: parent
                width: picture.status === Image.Ready ? picture.paintedWidth : parent.width * 0.8
                height: picture.status === Image.Ready ? picture.paintedHeight : parent.height * 0.8
                radius: picture.status === Image.Ready ? 2 : 12
                color: picture.status === Image.Ready ? "white" : Qt.rgba(1, 1, 1, 0.35)
                border.color: picture.status === Image.Ready ? "transparent" : Qt.rgba(1, 1, 1, 0.7)
                border.width: 2

                Label {
                    anchors.centerIn: parent
                    visible: picture.status !== Image.Ready && picture.status !== Image.Loading
                    text: qsTr("No preview")
                    color: "white"
                    font.pixelSize: 15
                }
            }
            Image {
                id: picture
                objectName: "thumbnail"
                anchors.fill: parent
                source: galleryItem.thumbnail
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                smooth: true
                mipmap: true
                sourceSize: Qt.size(galleryItem.side * 2, galleryItem.side * 2)
            }
        }
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler {
        id: tap
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: galleryItem.activated()
    }
}
