import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plakio

// The print dialog: which printer, how many copies, which pages and whether both sides of the paper
// (along the long edge), over a dimmed window. The printers and the job come from the print dialog
// bridge; "Print" hands the job to the printing system.
Item {
    id: sheet

    required property QmlPrintDialog dialog
    property real unit: 1
    readonly property bool open: dialog.presented

    visible: open
    z: 110

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
    }
    MouseArea {
        anchors.fill: parent
        onClicked: {}
    }

    Rectangle {
        id: card
        objectName: "printSheet"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        height: content.implicitHeight + 40
        radius: 14
        color: Theme.card

        ColumnLayout {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 12

            Label {
                text: qsTr("Print")
                font.pixelSize: 22
                font.bold: true
                color: Theme.ink
            }
            Label {
                text: qsTr("Printer")
                color: Theme.mutedInk
            }
            ComboBox {
                id: printer
                objectName: "printPrinter"
                Layout.fillWidth: true
                model: sheet.dialog.printers
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: qsTr("Copies")
                    color: Theme.ink
                    Layout.fillWidth: true
                }
                SpinBox {
                    id: copies
                    objectName: "printCopies"
                    Layout.preferredWidth: 132
                    from: 1
                    to: 99
                    value: 1
                    editable: true
                }
            }
            ButtonGroup { id: pageChoice }
            ColumnLayout {
                visible: sheet.dialog.showsPageRange
                Layout.fillWidth: true
                spacing: 2
                RadioButton {
                    id: allPages
                    objectName: "printAllPages"
                    ButtonGroup.group: pageChoice
                    text: qsTr("All pages")
                    checked: true
                }
                RadioButton {
                    id: somePages
                    objectName: "printSomePages"
                    ButtonGroup.group: pageChoice
                    text: qsTr("Pages")
                }
                RowLayout {
                    enabled: somePages.checked
                    Layout.leftMargin: 32
                    SpinBox {
                        id: fromPage
                        Layout.preferredWidth: 112
                        from: 1
                        to: 999
                        value: 1
                    }
                    Label {
                        text: qsTr("to")
                        color: Theme.ink
                    }
                    SpinBox {
                        id: toPage
                        Layout.preferredWidth: 112
                        from: 1
                        to: 999
                        value: 1
                    }
                }
            }
            CheckBox {
                id: duplex
                Layout.fillWidth: true
                objectName: "printDuplex"
                text: qsTr("Both sides (long edge)")
                checked: sheet.dialog.duplexLongEdge
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 10
                Button {
                    objectName: "printCancel"
                    text: qsTr("Cancel")
                    flat: true
                    onClicked: sheet.dialog.cancel()
                }
                Button {
                    objectName: "printConfirm"
                    text: qsTr("Print")
                    highlighted: true
                    enabled: printer.count > 0
                    onClicked: sheet.dialog.print(printer.currentText, copies.value, allPages.checked,
                                                  fromPage.value, toPage.value, duplex.checked)
                }
            }
        }
    }

    // Every opening starts from the usual choices.
    onOpenChanged: {
        if (!open)
            return
        printer.currentIndex = 0
        copies.value = 1
        allPages.checked = true
        fromPage.value = 1
        toPage.value = 1
        duplex.checked = sheet.dialog.duplexLongEdge
    }

    Shortcut {
        sequences: ["Escape"]
        enabled: sheet.open
        onActivated: sheet.dialog.cancel()
    }
}
