import QtQuick
import QtQuick.Controls
import Plakio

// The layers panel: a side sheet from the right edge, below the title bar, over a shield that takes the
// taps beside it. One row per layer, front-most first: the layer drawn alone, its name, the eye and the
// active mark; a tap makes the row's layer active. At the bottom, "Edit"/"Done" and the add button; in
// edit mode each row offers its delete button and a handle to drag it (finger or mouse) to another place.
// Every decision is the panel's (LayersBridge); this file places what it reports and passes presses on.
Item {
    id: root
    objectName: "layersPanel"

    property LayersBridge bridge: null
    property real unit: 1

    readonly property bool open: bridge !== null && bridge.open
    visible: open

    onOpenChanged: if (open) slideIn.restart()

    // The shield: a tap beside the sheet closes it, except in edit mode.
    Rectangle {
        objectName: "layersShield"
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.35
        MouseArea {
            anchors.fill: parent
            onPressed: root.bridge.tapOutside()
            // The canvas beneath takes no wheel either (Ctrl+wheel would scale a layer).
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Rectangle {
        id: sheet
        objectName: "layersSheet"
        readonly property real restingX: root.bridge ? root.bridge.sheetX * root.unit : 0
        x: restingX
        y: root.bridge ? root.bridge.sheetY * root.unit : 0
        width: root.bridge ? root.bridge.sheetWidth * root.unit : 0
        height: root.bridge ? root.bridge.sheetHeight * root.unit : 0
        color: Theme.card
        clip: true

        // Eats the touches and wheels that miss the controls.
        MouseArea {
            anchors.fill: parent
            onWheel: (wheel) => wheel.accepted = true
        }

        Rectangle {
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: 3
            z: 3
            color: root.bridge ? root.bridge.borderColor : Theme.background
        }

        Item {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 3 }
            height: (root.bridge ? root.bridge.headerHeight : 46) * root.unit

            Label {
                objectName: "layersTitle"
                anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                text: root.bridge ? root.bridge.title : ""
                color: Theme.ink
                font.pixelSize: 18
                font.bold: true
            }
            AbstractButton {
                id: closeButton
                objectName: "layersCloseButton"
                anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                width: 40
                height: 40
                Accessible.name: qsTr("Close")
                FocusRing {}
                onClicked: root.bridge.close()
                background: Rectangle {
                    radius: width / 2
                    color: Theme.background
                    opacity: closeButton.pressed ? 1 : 0
                }
                contentItem: Item {
                    Image {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        sourceSize: Qt.size(44, 44)
                        source: "image://editoricon/close/" + Theme.mutedInk.toString().substring(1)
                    }
                }
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: root.bridge ? root.bridge.borderColor : Theme.background
            }
        }

        ListView {
            id: list
            objectName: "layersList"
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Layers")
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: bar.top; leftMargin: 3 }
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.bridge ? root.bridge.rows : []
            // A row being dragged moves on its own; the list holds still under it.
            interactive: !dragging
            property bool dragging: false

            delegate: Item {
                id: row
                required property int index
                required property var modelData
                objectName: "layerRow_" + index
                // A list row to a screen reader and to the keyboard: pressing it makes its layer active.
                Accessible.role: Accessible.ListItem
                Accessible.name: row.modelData.name
                Accessible.selected: row.modelData.active === true
                Accessible.onPressAction: root.bridge.select(row.index)
                activeFocusOnTab: true
                Keys.onSpacePressed: root.bridge.select(row.index)
                Keys.onReturnPressed: root.bridge.select(row.index)
                Keys.onEnterPressed: root.bridge.select(row.index)
                FocusRing {}
                width: ListView.view.width
                height: (root.bridge ? root.bridge.rowHeight : 100) * root.unit
                z: handleArea.drag.active || handleArea.pressed ? 2 : 1

                readonly property bool controls: root.bridge ? root.bridge.rowControlsShown : true
                readonly property bool editing: root.bridge ? root.bridge.editing : false
                property real dragOffset: 0

                Rectangle {
                    id: card
                    width: parent.width
                    height: parent.height
                    y: row.dragOffset
                    color: Theme.card
                    border.width: 1
                    border.color: root.bridge ? root.bridge.rowBorderColor : Theme.background

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 1
                        color: root.bridge ? root.bridge.rowColor : Theme.background
                    }

                    // A tap anywhere else on the row makes its layer active.
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.bridge.select(row.index)
                    }

                    Image {
                        objectName: "layerActiveMark_" + row.index
                        anchors { fill: parent; leftMargin: 2 }
                        visible: row.modelData.active && row.controls
                        opacity: 0.75
                        source: "image://editoricon/activeLayerIndicator"
                        sourceSize: Qt.size(width * 2, height * 2)
                    }

                    AbstractButton {
                        id: removeButton
                        objectName: "layerDelete_" + row.index
                        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                        width: row.editing ? 32 : 0
                        height: 32
                        visible: root.bridge !== null && root.bridge.canDelete
                        Accessible.name: qsTr("Delete") + " " + row.modelData.name
                        FocusRing {}
                        onClicked: root.bridge.remove(row.index)
                        contentItem: Item {
                            Image {
                                anchors.centerIn: parent
                                width: 26
                                height: 26
                                sourceSize: Qt.size(52, 52)
                                source: "image://editoricon/remove/" + Theme.destructive.toString().substring(1)
                            }
                        }
                    }

                    Rectangle {
                        id: previewCell
                        objectName: "layerPreview_" + row.index
                        anchors { left: removeButton.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
                        width: (root.bridge ? root.bridge.previewWidth : 59) * root.unit
                        height: (root.bridge ? root.bridge.previewHeight : 91) * root.unit
                        color: Theme.card
                        clip: true
                        border.width: 1
                        border.color: Theme.background
                        Image {
                            objectName: "layerPreviewImage_" + row.index
                            anchors { fill: parent; margins: 2 }
                            fillMode: Image.PreserveAspectFit
                            cache: false
                            asynchronous: false
                            source: row.modelData.preview
                        }
                    }

                    Label {
                        objectName: "layerName_" + row.index
                        anchors {
                            left: previewCell.right; leftMargin: 12
                            right: eye.left; rightMargin: 8
                            verticalCenter: parent.verticalCenter
                        }
                        visible: row.controls
                        text: row.modelData.name
                        elide: Text.ElideRight
                        color: root.bridge ? root.bridge.nameColor : Theme.ink
                        font.pixelSize: (root.bridge ? root.bridge.nameFontSize : 16) * root.unit
                        font.bold: true
                    }

                    AbstractButton {
                        id: eye
                        objectName: "layerEye_" + row.index
                        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                        width: (root.bridge ? root.bridge.eyeSize : 40) * root.unit
                        height: width
                        visible: row.controls
                        Accessible.name: (row.modelData.visible ? qsTr("Hide") : qsTr("Show")) + " " + row.modelData.name
                        FocusRing {}
                        onClicked: root.bridge.toggleVisibility(row.index)
                        background: Rectangle {
                            radius: width / 2
                            color: Theme.card
                            opacity: eye.pressed ? 1 : 0.6
                        }
                        contentItem: Item {
                            Image {
                                anchors.centerIn: parent
                                width: parent.width * 0.7
                                height: width
                                sourceSize: Qt.size(width * 2, height * 2)
                                source: "image://editoricon/" + row.modelData.eyeIcon
                            }
                        }
                    }

                    // The handle: drag it up or down to give the layer another place.
                    Item {
                        id: handle
                        objectName: "layerHandle_" + row.index
                        anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                        width: 44
                        height: 44
                        visible: root.bridge !== null && root.bridge.canMove
                        Image {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            sourceSize: Qt.size(48, 48)
                            source: "image://editoricon/drag/" + Theme.mutedInk.toString().substring(1)
                        }
                        MouseArea {
                            id: handleArea
                            anchors.fill: parent
                            cursorShape: Qt.SizeVerCursor
                            preventStealing: true
                            property real startY: 0
                            onPressed: (mouse) => {
                                startY = mapToItem(list, mouse.x, mouse.y).y
                                list.dragging = true
                            }
                            onPositionChanged: (mouse) => row.dragOffset = mapToItem(list, mouse.x, mouse.y).y - startY
                            onReleased: {
                                const to = root.bridge.dropRow(row.index, row.dragOffset / root.unit)
                                const from = row.index
                                row.dragOffset = 0
                                list.dragging = false
                                if (to !== from)
                                    root.bridge.move(from, to)
                            }
                            onCanceled: {
                                row.dragOffset = 0
                                list.dragging = false
                            }
                        }
                    }
                }
            }
        }

        // The bar with "Edit"/"Done" and the add button, at the foot of the rows.
        Rectangle {
            id: bar
            objectName: "layersBar"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 3 }
            height: (root.bridge ? root.bridge.barHeight : 50) * root.unit
            color: Theme.card
            opacity: 0.9
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: 3
                color: root.bridge ? root.bridge.borderColor : Theme.background
            }

            AbstractButton {
                id: editButton
                objectName: "layersEditButton"
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter; verticalCenterOffset: 1 }
                height: 34
                width: editLabel.implicitWidth + 32
                enabled: root.bridge !== null && root.bridge.editEnabled
                opacity: enabled ? 1 : 0.35
                Accessible.name: editLabel.text
                FocusRing {}
                onClicked: root.bridge.edit()
                background: Rectangle {
                    radius: height / 2
                    color: editButton.pressed ? Qt.darker(Theme.accent, 1.15) : Theme.accent
                }
                contentItem: Item {
                    Label {
                        id: editLabel
                        anchors.centerIn: parent
                        text: root.bridge ? root.bridge.editTitle : ""
                        color: Theme.titleText
                        font.pixelSize: 15
                        font.bold: true
                    }
                }
            }

            AbstractButton {
                id: addButton
                objectName: "layersAddButton"
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter; verticalCenterOffset: 1 }
                width: 38
                height: 38
                enabled: root.bridge !== null && root.bridge.addEnabled
                opacity: enabled ? 1 : 0.35
                Accessible.name: qsTr("Add Layer")
                FocusRing {}
                onClicked: root.bridge.add()
                background: Rectangle {
                    radius: width / 2
                    color: addButton.pressed ? Qt.darker(Theme.accent, 1.15) : Theme.accent
                }
                contentItem: Item {
                    Image {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        sourceSize: Qt.size(44, 44)
                        source: "image://editoricon/plus/ffffff"
                    }
                }
            }
        }

        ParallelAnimation {
            id: slideIn
            NumberAnimation {
                target: sheet
                property: "x"
                from: root.width
                to: sheet.restingX
                duration: root.bridge ? root.bridge.entranceMilliseconds : 250
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: sheet
                property: "opacity"
                from: root.bridge ? root.bridge.entranceOpacity : 1
                to: 1
                duration: root.bridge ? root.bridge.entranceMilliseconds : 250
            }
            // Laid out anew (a resize) the sheet goes straight to its place.
            onStopped: sheet.x = Qt.binding(() => sheet.restingX)
        }
    }
}
