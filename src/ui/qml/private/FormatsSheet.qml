import QtQuick
import QtQuick.Controls
import Plakio

// "All Formats…": the design re-laid in each of the other formats, as live previews with a check box
// each, and "Custom size…" for any size; "Create" makes one new project per checked size. What is listed,
// the size rules and what is made are the bridge's.
Item {
    id: sheet

    required property FormatsBridge bridge
    required property DeviceProfile device
    readonly property bool open: bridge.open

    visible: veil.opacity > 0
    onOpenChanged: if (open) panel.forceActiveFocus()

    Rectangle {
        id: veil
        anchors.fill: parent
        color: Theme.scrim
        opacity: sheet.open ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
    // Taps beside the sheet close it.
    MouseArea {
        anchors.fill: parent
        enabled: sheet.open
        onClicked: sheet.bridge.close()
    }

    FocusScope {
        id: panel
        objectName: "formatsSheet"
        width: Math.min(parent.width - 24, sheet.device.tablet ? 760 : 460)
        height: Math.min(parent.height - 24, content.implicitHeight + 40)
        anchors.horizontalCenter: parent.horizontalCenter
        y: sheet.open ? (parent.height - height) / 2 : parent.height + 40
        opacity: sheet.open ? 1 : 0
        Behavior on y { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 250 } }

        Keys.onEscapePressed: sheet.bridge.close()

        // Swallows taps meant for the sheet while it is open; leaving, it lets them through.
        MouseArea {
            anchors.fill: parent
            enabled: sheet.open
        }

        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Theme.background
        }

        Flickable {
            anchors.fill: parent
            anchors.margins: 20
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: content
                width: parent.width
                spacing: 12

                Label {
                    width: parent.width
                    text: qsTr("All Formats")
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.ink
                    font.pixelSize: 22
                    font.bold: true
                }
                Label {
                    width: parent.width
                    visible: text.length > 0
                    text: sheet.bridge.designTitle
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    color: Theme.mutedInk
                    font.pixelSize: 15
                }

                Flow {
                    id: cards
                    width: parent.width
                    spacing: 12
                    readonly property int columns: sheet.device.tablet ? 3 : 2
                    readonly property real cardWidth: (width - spacing * (columns - 1)) / columns

                    Repeater {
                        model: sheet.bridge.entries
                        delegate: AbstractButton {
                            id: card
                            required property var modelData
                            required property int index
                            objectName: "formatCard_" + modelData.size.replace(/ /g, "")
                            width: cards.cardWidth
                            height: frame.height + caption.height + 16
                            checkable: true
                            checked: modelData.checked
                            hoverEnabled: true
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: modelData.name + " " + modelData.size
                            Accessible.checked: modelData.checked
                            onClicked: sheet.bridge.toggle(index)

                            background: Rectangle {
                                radius: 12
                                color: Theme.card
                                border.color: card.modelData.checked ? Theme.accent : Theme.hairline
                                border.width: card.modelData.checked ? 3 : 1
                            }
                            Item {
                                id: frame
                                x: 8; y: 8
                                width: parent.width - 16
                                height: width * 0.7
                                Image {
                                    objectName: "formatPreview"
                                    anchors.centerIn: parent
                                    width: Math.min(parent.width, parent.height * card.modelData.aspect)
                                    height: width / card.modelData.aspect
                                    source: card.modelData.preview
                                    fillMode: Image.PreserveAspectFit
                                    smooth: true
                                    mipmap: true
                                    asynchronous: true
                                }
                            }
                            // The check box over the preview's corner, the name and size under it.
                            CheckBox {
                                id: check
                                objectName: "formatCheck"
                                x: 2; y: 2
                                checked: card.modelData.checked
                                onClicked: sheet.bridge.toggle(card.index)
                            }
                            Column {
                                id: caption
                                anchors {
                                    left: parent.left; leftMargin: 10; right: parent.right; rightMargin: 10
                                    top: frame.bottom; topMargin: 4
                                }
                                Label {
                                    width: parent.width
                                    text: card.modelData.name
                                    elide: Text.ElideRight
                                    color: Theme.ink
                                    font.pixelSize: 15
                                    font.bold: true
                                }
                                Label {
                                    width: parent.width
                                    text: card.modelData.size
                                    elide: Text.ElideRight
                                    color: Theme.mutedInk
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                }

                Button {
                    id: customButton
                    objectName: "formatsCustomSize"
                    width: parent.width
                    height: 46
                    enabled: !sheet.bridge.busy
                    text: qsTr("Custom size\u2026")
                    onClicked: sheet.bridge.addCustomSize()
                    contentItem: Label {
                        text: customButton.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.accent
                        font.pixelSize: 15
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    background: Rectangle {
                        radius: 23
                        color: customButton.pressed ? Theme.accentWash : Theme.card
                        border.color: Theme.accent
                        border.width: 2
                    }
                }
                Row {
                    width: parent.width
                    spacing: 10
                    readonly property real buttonWidth: (width - spacing) / 2

                    Button {
                        id: cancelButton
                        objectName: "formatsCancel"
                        width: parent.buttonWidth
                        height: 46
                        enabled: !sheet.bridge.busy
                        text: qsTr("Cancel")
                        onClicked: sheet.bridge.close()
                        contentItem: Label {
                            text: cancelButton.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.ink
                            font.pixelSize: 15
                            font.bold: true
                        }
                        background: Rectangle {
                            radius: 23
                            color: cancelButton.pressed ? Theme.accentWash : Theme.card
                        }
                    }
                    Button {
                        id: createButton
                        objectName: "formatsCreate"
                        width: parent.buttonWidth
                        height: 46
                        enabled: sheet.bridge.canCreate
                        text: qsTr("Create")
                        onClicked: sheet.bridge.create()
                        contentItem: Label {
                            text: createButton.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.onAccent
                            font.pixelSize: 15
                            font.bold: true
                        }
                        background: Rectangle {
                            radius: 23
                            opacity: createButton.enabled ? 1 : 0.45
                            color: createButton.pressed ? Qt.darker(Theme.accent, 1.15) : Theme.accent
                        }
                    }
                }
            }
        }
    }
}
