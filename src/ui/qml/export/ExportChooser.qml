import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Plakio

// The export chooser: a dark veil over the screen below its title and a ring of round buttons around the
// middle of the working area, with a close button in the centre. Which buttons there are, the ring's size
// and what a choice does come from the export bridge. A click on the veil or Escape closes it. From the
// keyboard, arrows and Tab move the highlight round the ring and Enter (or Space) chooses.
FocusScope {
    id: chooser

    required property ExportBridge bridge
    property real unit: 1
    // The ring's centre, in this item's coordinates.
    property point center: Qt.point(width / 2, height / 2)
    readonly property bool open: bridge.chooserOpen
    // The editor darkens what is behind the ring; the gallery does not.
    property bool veiled: true
    // Object names of the buttons: the gallery's chooser stays in the window below an open editor.
    property string namePrefix: "export"

    visible: veil.opacity > 0.01
    z: 20

    // Where the veil begins, in this item's coordinates: it leaves the title bar uncovered.
    property real veilTop: 0

    // The keys are the chooser's while it is open, then go back where they were.
    property Item focusBefore: null
    onOpenChanged: {
        if (open) {
            focusBefore = Window.activeFocusItem
            forceActiveFocus()
        } else if (activeFocus) {
            if (focusBefore)
                focusBefore.forceActiveFocus()
            else
                focus = false
            focusBefore = null
        }
    }
    Keys.onPressed: (event) => {
        if (!chooser.open)
            return
        switch (event.key) {
        case Qt.Key_Right: case Qt.Key_Down: case Qt.Key_Tab:
            chooser.bridge.moveHighlight(1); break
        case Qt.Key_Left: case Qt.Key_Up: case Qt.Key_Backtab:
            chooser.bridge.moveHighlight(-1); break
        case Qt.Key_Return: case Qt.Key_Enter: case Qt.Key_Space:
            chooser.bridge.chooseHighlighted(); break
        default:
            return
        }
        event.accepted = true
    }

    Rectangle {
        id: veil
        x: 0
        width: parent.width
        y: chooser.veilTop
        height: parent.height - chooser.veilTop
        color: chooser.veiled ? Theme.scrim : "transparent"
        opacity: chooser.open ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    MouseArea {
        anchors.fill: parent
        enabled: chooser.open
        onClicked: chooser.bridge.closeChooser()
    }

    Repeater {
        model: chooser.bridge.bubbles
        AbstractButton {
            id: bubble
            required property var modelData
            required property int index
            objectName: chooser.namePrefix + "Bubble_" + modelData.id
            property real reach: chooser.open ? chooser.bridge.ringRadius * chooser.unit : 0
            Behavior on reach { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
            width: 2 * chooser.bridge.bubbleRadius * chooser.unit
            height: width
            x: chooser.center.x + reach * modelData.dx - width / 2
            y: chooser.center.y + reach * modelData.dy - height / 2
            opacity: veil.opacity
            enabled: chooser.open
            // The keyboard's highlight lives in the bridge; the buttons take no focus of their own.
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            Accessible.name: modelData.title
            FocusRing {}
            ToolTip.visible: hovered
            ToolTip.text: modelData.title
            background: Rectangle {
                radius: width / 2
                color: Theme.background
                border.color: bubble.hovered || bubble.index === chooser.bridge.highlighted ? Theme.accent : "transparent"
                border.width: bubble.index === chooser.bridge.highlighted ? 4 : 2
            }
            contentItem: Image {
                source: "image://editoricon/" + bubble.modelData.icon
                sourceSize: Qt.size(bubble.width * 2, bubble.height * 2)
                fillMode: Image.PreserveAspectFit
            }
            onClicked: chooser.bridge.choose(modelData.id)
        }
    }

    AbstractButton {
        id: close
        objectName: chooser.namePrefix + "ChooserClose"
        width: (chooser.open ? 2 * chooser.bridge.bubbleRadius : 2) * chooser.unit
        height: width
        Behavior on width { NumberAnimation { duration: 200 } }
        x: chooser.center.x - width / 2
        y: chooser.center.y - height / 2
        opacity: veil.opacity
        enabled: chooser.open
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTr("Close")
        FocusRing {}
        background: Rectangle {
            radius: width / 2
            color: Theme.card
        }
        contentItem: Text {
            text: "\u2715"
            color: Theme.ink
            font.pixelSize: close.height * 0.45
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: chooser.bridge.closeChooser()
    }

    Shortcut {
        sequences: ["Escape"]
        enabled: chooser.open
        onActivated: chooser.bridge.closeChooser()
    }
}
