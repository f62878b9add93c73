import QtQuick

// One view of a tip as the logic shows it now (`look`: frame in points, rotation, scale, opacity, and a
// colour, a picture or a text). A new picture cross-fades from the old one over the time the look gives.
Item {
    id: element

    property var look: ({})
    property real unit: 1

    readonly property string picture: look.picture !== undefined ? look.picture : ""

    x: (look.x || 0) * unit
    y: (look.y || 0) * unit
    width: Math.max(0, (look.width || 0) * unit)
    height: Math.max(0, (look.height || 0) * unit)
    rotation: look.rotation || 0
    scale: look.scale !== undefined ? look.scale : 1
    opacity: look.opacity !== undefined ? look.opacity : 1
    visible: look.visible !== false
    z: look.z || 0

    Rectangle {
        anchors.fill: parent
        visible: element.look.color !== undefined
        color: element.look.color !== undefined ? element.look.color : "transparent"
    }

    Image {
        id: previous
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        mirror: element.look.mirrored === true
        smooth: true
        opacity: 0
        NumberAnimation on opacity { id: fading; running: false; to: 0 }
    }
    Image {
        id: current
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        mirror: element.look.mirrored === true
        smooth: true
        sourceSize: Qt.size(Math.max(1, element.width * 2), Math.max(1, element.height * 2))
        source: element.picture !== "" ? "image://editoricon/" + element.picture : ""
    }
    // The picture shown before the current one, for the cross-fade.
    property string shownPicture: ""
    onPictureChanged: {
        const fade = look.fade || 0
        if (fade > 0 && shownPicture !== "") {
            previous.source = "image://editoricon/" + shownPicture
            previous.opacity = 1
            fading.duration = fade
            fading.restart()
        }
        shownPicture = picture
    }
    Component.onCompleted: shownPicture = picture

    Text {
        anchors.fill: parent
        visible: element.look.text !== undefined
        text: element.look.text || ""
        color: element.look.textColor !== undefined ? element.look.textColor : "transparent"
        font.bold: true
        font.pixelSize: Math.max(1, (element.look.fontSize || 12) * element.unit)
        fontSizeMode: Text.Fit
        minimumPixelSize: 8
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
