import QtQuick
import QtQuick.Controls
import Plakio

// The catalogue band of the editor: a bar with the alternating title, the strip of thumbnails that
// scrolls sideways (and, with four formats, swipes between the format rows), and for wallpapers the side
// panel with the colour, transparent-background and import buttons. Every number comes from the
// catalogue logic through `bridge`; this file draws it and passes touches back.
Item {
    id: strip
    objectName: "catalogueStrip"

    // Item units per point of the editor's screen (1 when the window is sized like the device).
    property real unit: 1
    readonly property CatalogueBridge bridge: catalogueBridge

    implicitHeight: catalogueBridge.frame.height * unit
    // Where the band starts on the editor's page.
    readonly property real bandTop: catalogueBridge.frame.y * unit
    height: implicitHeight
    width: parent ? parent.width : 0
    visible: catalogueBridge.open

    CatalogueBridge { id: catalogueBridge }

    Rectangle {
        anchors.fill: parent
        color: Theme.card
    }

    // --- The bar with its title ------------------------------------------------------------------------
    Rectangle {
        id: bar
        objectName: "catalogueBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: catalogueBridge.barHeight * strip.unit
        color: Theme.card
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 2 * strip.unit; color: Theme.background }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 2 * strip.unit; color: Theme.background }

        // The title fades between its two texts.
        Item {
            id: titleView
            anchors.centerIn: parent
            width: 400 * strip.unit
            height: parent.height
            scale: catalogueBridge.titleScale
            property bool front: true
            // 0 to 1 over a fade: the leaving text goes in the first half and the coming one shows in the
            // second, so that two texts of different lines are never drawn over each other.
            property real mix: 1
            readonly property real coming: Math.max(0, 2 * mix - 1)
            readonly property real leaving: Math.max(0, 1 - 2 * mix)
            property int serial: -1
            NumberAnimation {
                id: mixAnimation
                target: titleView; property: "mix"; from: 0; to: 1
                duration: catalogueBridge.titleFadeMilliseconds
            }
            function show(text, serial) {
                // A new catalogue takes its title at once; the same one fades between its texts.
                const instant = serial !== titleView.serial
                titleView.serial = serial
                if (text === (front ? titleA.text : titleB.text)) return
                if (front) titleB.text = text; else titleA.text = text
                front = !front
                if (instant) {
                    mixAnimation.stop()
                    mix = 1
                    if (front) titleB.text = ""; else titleA.text = ""
                } else {
                    mixAnimation.restart()
                }
            }
            Component.onCompleted: show(catalogueBridge.title, catalogueBridge.serial)
            Connections {
                target: catalogueBridge
                function onChanged() { titleView.show(catalogueBridge.title, catalogueBridge.serial) }
            }
            Label {
                id: titleA
                objectName: titleView.front ? "catalogueTitle" : ""
                anchors.fill: parent
                opacity: titleView.front ? titleView.coming : titleView.leaving
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 2
                color: catalogueBridge.titleColor
                font.pixelSize: catalogueBridge.titleFontSize * strip.unit
                font.bold: true
            }
            Label {
                id: titleB
                objectName: titleView.front ? "" : "catalogueTitle"
                anchors.fill: parent
                opacity: titleView.front ? titleView.leaving : titleView.coming
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 2
                color: catalogueBridge.titleColor
                font.pixelSize: titleA.font.pixelSize
                font.bold: true
            }
        }
    }

    // --- The strip ----------------------------------------------------------------------------------------
    Item {
        id: stripArea
        objectName: "catalogueStripArea"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true

        Flickable {
            id: flick
            objectName: "catalogueFlickable"
            anchors.fill: parent
            contentWidth: catalogueBridge.stripLength * strip.unit
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            leftMargin: -catalogueBridge.restingAlongOffset * strip.unit
            opacity: catalogueBridge.stripAlpha
            pixelAligned: true

            // The logic moves the strip (its entrance, a tab change); the user scrolls it otherwise.
            Binding {
                target: flick
                property: "contentX"
                value: catalogueBridge.alongOffset * strip.unit
                when: catalogueBridge.stripAnimating || !(flick.moving || flick.dragging)
                restoreMode: Binding.RestoreNone
            }
            onContentXChanged: if (flick.moving || flick.dragging) catalogueBridge.scrollTo(contentX / strip.unit)

            Item {
                id: rows
                width: flick.contentWidth
                height: flick.height
                y: -catalogueBridge.crossOffset * strip.unit

                Repeater {
                    model: catalogueBridge.thumbnails
                    delegate: Item {
                        id: cell
                        required property int index
                        required property int tag
                        required property rect box
                        required property rect frame
                        required property bool ready
                        required property url source
                        objectName: "thumbnail_" + tag
                        // A button to the keyboard and to a screen reader, as to a finger.
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Design %1").arg(index + 1)
                        Accessible.onPressAction: catalogueBridge.press(cell.tag)
                        activeFocusOnTab: cell.opacity > 0
                        Keys.onSpacePressed: catalogueBridge.press(cell.tag)
                        Keys.onReturnPressed: catalogueBridge.press(cell.tag)
                        Keys.onEnterPressed: catalogueBridge.press(cell.tag)
                        FocusRing { controlRadius: 5 * strip.unit }
                        x: frame.x * strip.unit
                        y: frame.y * strip.unit
                        width: frame.width * strip.unit
                        height: frame.height * strip.unit
                        // The four-format rows in a band taller than the device's: the row above the one
                        // shown would peek in cut in half at the strip's top edge, so it waits out of sight.
                        readonly property bool cutAtTheTop: catalogueBridge.fourFormats && y + rows.y < -strip.unit
                        opacity: cutAtTheTop ? 0 : 1
                        Behavior on opacity { NumberAnimation { duration: 120 } }

                        // The frame view: 2 points larger than the button, white with a light border.
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -2 * strip.unit
                            radius: 5 * strip.unit
                            color: Theme.card
                            border.color: Theme.background
                            border.width: 2.5 * strip.unit
                            scale: press.pressed ? 0.95 : 1
                            Behavior on scale { NumberAnimation { duration: 90 } }
                        }
                        // A box still waiting for its preview.
                        Rectangle {
                            anchors.fill: parent
                            visible: !cell.ready || picture.status !== Image.Ready
                            radius: 5 * strip.unit
                            color: Theme.background
                        }
                        Image {
                            id: picture
                            anchors.fill: parent
                            visible: cell.ready
                            source: cell.ready ? cell.source : ""
                            asynchronous: true
                            cache: false
                            smooth: true
                            fillMode: Image.Stretch
                            scale: press.pressed ? 0.95 : 1
                            Behavior on scale { NumberAnimation { duration: 90 } }
                            layer.enabled: false
                        }
                        TapHandler {
                            id: press
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: catalogueBridge.press(cell.tag)
                        }
                    }
                }
            }
        }

        // Four formats: a swipe across the rows moves to the next format.
        DragHandler {
            id: rowSwipe
            target: null
            enabled: catalogueBridge.fourFormats
            xAxis.enabled: false
            onActiveChanged: {
                if (active) return
                catalogueBridge.rowDragEnded((centroid.scenePosition.y - centroid.scenePressPosition.y) / strip.unit)
            }
        }
    }

    // --- The side panel (wallpapers) ----------------------------------------------------------------------
    Rectangle {
        id: sidePanel
        objectName: "catalogueSidePanel"
        visible: catalogueBridge.sidePanelShown
        x: catalogueBridge.sidePanel.x * strip.unit
        y: catalogueBridge.sidePanel.y * strip.unit
        width: catalogueBridge.sidePanel.width * strip.unit
        height: catalogueBridge.sidePanel.height * strip.unit
        color: Theme.background
        radius: 0

        // Its right edge casts a soft line over the strip.
        Rectangle {
            anchors { left: parent.right; top: parent.top; bottom: parent.bottom }
            width: 3 * strip.unit
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.hairline }
                GradientStop { position: 1; color: Qt.rgba(Theme.hairline.r, Theme.hairline.g, Theme.hairline.b, 0) }
            }
        }

        Repeater {
            model: catalogueBridge.sidePanelButtons
            delegate: AbstractButton {
                id: sideButton
                required property var modelData
                required property int index
                objectName: ["sideColorButton", "sideClearButton", "sideImportButton"][index]
                x: modelData.frame.x * strip.unit
                y: modelData.frame.y * strip.unit
                width: modelData.frame.width * strip.unit
                height: modelData.frame.height * strip.unit
                Accessible.name: [qsTr("Background Colour"), qsTr("Transparent Background"), qsTr("Import Photo")][index]
                FocusRing {}
                onClicked: catalogueBridge.pressSidePanel(index)
                background: Rectangle {
                    radius: 8 * strip.unit
                    color: sideButton.pressed ? Qt.darker(Theme.card, 1.08) : Theme.card
                    border.color: Theme.background
                    border.width: 1
                }
                contentItem: Image {
                    source: sideButton.modelData.icon
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(sideButton.width * 2, sideButton.height * 2)
                    smooth: true
                    anchors.margins: 6 * strip.unit
                }
            }
        }
    }
}
