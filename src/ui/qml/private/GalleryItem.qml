import QtQuick
import QtQuick.Controls
import Plakio

// One item of the gallery: a colour band with the project's flat copy in front, or the new-project
// picture. A project whose flat copy is missing or damaged shows a placeholder.
Item {
    id: galleryItem

    required property int index
    required property bool isNewProject
    required property string identifier
    required property url thumbnail
    required property bool hasThumbnail
    required property color bandColor
    required property string caption
    // The gallery, whose rules say what a press, a movement and a wheel event are.
    property GalleryModel gallery: null
    property int side: 200
    property real newProjectScale: 0.8
    property bool focused: false
    // The delete button of a left swipe shows beside this item.
    property bool deleteShown: false
    property int deleteMilliseconds: 500
    // Milliseconds before the picture is filled in (items asked for right after start-up come late).
    property int fillDelay: 0
    property bool filled: fillDelay <= 0
    signal activated()
    // A finished horizontal drag (points, milliseconds) and sideways scrolling (points, event time).
    signal dragged(real dx, real dy, real milliseconds)
    signal scrolled(real dx, real dy, real time)
    signal deleteClicked()
    // A right click or a long press at (x, y): the project's context menu.
    signal contextRequested(real x, real y)

    objectName: isNewProject ? "newProjectItem" : "projectItem_" + identifier
    Accessible.role: Accessible.Button
    Accessible.name: isNewProject ? caption : qsTr("Project %1").arg(index)
    // A screen reader's press opens it, as a tap does.
    Accessible.onPressAction: activated()

    Timer {
        running: galleryItem.fillDelay > 0
        interval: Math.max(1, galleryItem.fillDelay)
        onTriggered: galleryItem.filled = true
    }

    Rectangle {
        anchors.fill: parent
        color: galleryItem.bandColor
    }

    Item {
        id: frame
        anchors.centerIn: parent
        width: galleryItem.side
        height: galleryItem.side
        scale: pointer.pressed ? 0.96 : (hover.hovered ? 1.02 : 1)
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

        Loader {
            anchors.fill: parent
            active: galleryItem.filled
            sourceComponent: galleryItem.isNewProject ? newCard
                                                      : (galleryItem.hasThumbnail ? projectCard : placeholderCard)
        }
    }

    // Keyboard focus ring around the picture.
    Rectangle {
        anchors.centerIn: frame
        width: galleryItem.side + 16
        height: galleryItem.side + 16
        radius: 14
        color: "transparent"
        border.color: Theme.card
        border.width: 3
        visible: galleryItem.focused
    }

    Component {
        id: newCard
        Item {
            // Drawn in place of the picture when the artwork is not there.
            NewProjectCard {
                anchors.fill: parent
                visible: blueprint.status === Image.Error || blueprint.status === Image.Null
                caption: galleryItem.caption
            }
            Image {
                id: blueprint
                objectName: "thumbnail"
                anchors.centerIn: parent
                width: parent.width * galleryItem.newProjectScale
                height: parent.height * galleryItem.newProjectScale
                source: galleryItem.thumbnail
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                smooth: true
                mipmap: true
                sourceSize: Qt.size(width * 2, height * 2)
            }
        }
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
                width: picture.status === Image.Ready ? picture.paintedWidth + 8 : parent.width * 0.8
                height: picture.status === Image.Ready ? picture.paintedHeight + 8 : parent.height * 0.8
                radius: 3
                color: picture.status === Image.Error ? "transparent" : Theme.card
            }
            Image {
                id: picture
                objectName: "thumbnail"
                anchors.fill: parent
                anchors.margins: 4
                source: galleryItem.thumbnail
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                smooth: true
                mipmap: true
                sourceSize: Qt.size(galleryItem.side * 2, galleryItem.side * 2)
            }
            // A picture that exists but cannot be decoded.
            Loader {
                anchors.fill: parent
                active: picture.status === Image.Error
                sourceComponent: placeholderCard
            }
        }
    }

    Component {
        id: placeholderCard
        Item {
            objectName: "placeholder"
            Rectangle {
                id: card
                anchors.centerIn: parent
                width: parent.width * 0.86
                height: parent.height * 0.62
                radius: 10
                color: Theme.glassFill
                border.color: Theme.glassEdge
                border.width: 2

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 24
                    spacing: 6
                    // A picture frame with a slash: no picture.
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 44; height: 34
                        Rectangle {
                            anchors.fill: parent
                            radius: 5
                            color: "transparent"
                            border.color: Theme.onAccent
                            border.width: 3
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 52; height: 3; radius: 1.5
                            rotation: -35
                            color: Theme.onAccent
                            antialiasing: true
                        }
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("Picture missing")
                        color: Theme.onAccent
                        font.pixelSize: Math.max(14, galleryItem.side * 0.075)
                        font.bold: true
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTr("This project can't be opened")
                        color: Theme.glassText
                        font.pixelSize: Math.max(12, galleryItem.side * 0.058)
                    }
                }
            }
        }
    }

    // The delete button, beyond the right edge until a left swipe brings it in.
    Button {
        id: deleteButton
        objectName: galleryItem.deleteShown ? "galleryDeleteButton" : ""
        z: 3
        width: Math.max(96, galleryItem.width * 0.26)
        height: Math.min(galleryItem.height * 0.5, 64)
        anchors.verticalCenter: parent.verticalCenter
        x: galleryItem.deleteShown ? galleryItem.width - width - 16 : galleryItem.width + 8
        visible: x < galleryItem.width
        enabled: galleryItem.deleteShown
        focus: galleryItem.deleteShown
        text: qsTr("Delete")
        Accessible.name: qsTr("Delete Project")
        FocusRing {}
        Behavior on x { NumberAnimation { duration: galleryItem.deleteMilliseconds; easing.type: Easing.OutCubic } }
        contentItem: Text {
            text: deleteButton.text
            color: Theme.onAccent
            font.pixelSize: 17
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 10
            color: deleteButton.down ? Qt.darker(Theme.destructive, 1.15) : Theme.destructive
            border.color: Theme.onAccent
            border.width: deleteButton.activeFocus ? 3 : 0
        }
        onClicked: galleryItem.deleteClicked()
    }

    // Presses on the item: a tap opens it, a sideways drag of a finger or the mouse is a swipe (the list
    // takes vertical drags away), and sideways scrolling of a touchpad or a tilted wheel is one too.
    MouseArea {
        id: pointer
        anchors.fill: parent
        property point pressedAt
        property real pressedTime: 0
        // A long press opened the context menu: its release opens nothing.
        property bool held: false
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (mouse) => {
            held = false
            if (mouse.button === Qt.RightButton) {
                galleryItem.contextRequested(mouse.x, mouse.y)
                return
            }
            pressedAt = Qt.point(mouse.x, mouse.y)
            pressedTime = Date.now()
        }
        onPressAndHold: (mouse) => {
            if (mouse.button !== Qt.LeftButton || !galleryItem.gallery
                    || !galleryItem.gallery.isTap(mouse.x - pressedAt.x, mouse.y - pressedAt.y))
                return
            held = true
            galleryItem.contextRequested(mouse.x, mouse.y)
        }
        // A movement mostly sideways is ours: the list, which only scrolls up and down, may not take it
        // away when it drifts a few points off the horizontal (a quick flick always does).
        onPositionChanged: (mouse) => {
            if (!preventStealing && galleryItem.gallery
                    && galleryItem.gallery.claimsSideways(mouse.x - pressedAt.x, mouse.y - pressedAt.y))
                preventStealing = true
        }
        onCanceled: preventStealing = false
        onReleased: (mouse) => {
            preventStealing = false
            if (mouse.button === Qt.RightButton || held)
                return
            const dx = mouse.x - pressedAt.x
            const dy = mouse.y - pressedAt.y
            if (!galleryItem.gallery || galleryItem.gallery.isTap(dx, dy)) {
                if (containsMouse)
                    galleryItem.activated()
                return
            }
            if (!galleryItem.isNewProject)
                galleryItem.dragged(dx, dy, Date.now() - pressedTime)
        }
        onWheel: (wheel) => {
            // Sideways scrolling is ours (the list only scrolls up and down); the rest goes on to the list.
            const d = galleryItem.gallery ? galleryItem.gallery.wheel(wheel.pixelDelta, wheel.angleDelta)
                                          : { "sideways": false }
            wheel.accepted = d.sideways
            if (wheel.accepted && !galleryItem.isNewProject)
                galleryItem.scrolled(d.dx, d.dy, Date.now())
        }
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
}
