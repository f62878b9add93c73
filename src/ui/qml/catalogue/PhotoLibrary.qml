import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Plakio

// The photo library an import opens, over a dimmed window: the photos of a folder as thumbnails, its
// folders first. A tap on a folder opens it; a tap picks a photo and a second tap (a double click, Open
// or Enter) brings it in. Backspace or "Up" goes to the folder above, Escape or Cancel ends the request.
// The picker says where it opens, which files are photos and how the grid is laid out; whoever makes the
// library calls `show()` when the picker asks for it.
Item {
    id: library

    required property QmlImagePicker picker
    property bool shown: false
    // The folder shown. Kept here: the folder model tells of a new folder only once it has listed it.
    property url folder
    readonly property url parentFolder: picker.parentOf(folder)
    // A photo the user picked (by tap or arrow keys), ready for Open.
    property bool picked: false
    readonly property bool photoPicked: picked && grid.currentItem !== null && !grid.currentItem.isFolder

    visible: shown
    z: 95

    function show() {
        folder = picker.folder
        picked = false
        shown = true
        grid.forceActiveFocus()
    }
    function enter(inside) {
        folder = inside
        picked = false
        grid.currentIndex = -1
    }
    function goUp() {
        if (parentFolder.toString() !== "")
            enter(parentFolder)
    }
    function activate(index) {
        if (index < 0 || index >= folders.count)
            return
        if (folders.isFolder(index)) {
            enter(folders.get(index, "fileUrl"))
            return
        }
        shown = false
        picker.choose(folders.get(index, "fileUrl"))
    }
    function cancel() {
        shown = false
        picker.cancel()
    }

    Connections {
        target: library.picker
        function onDismissRequested() { library.shown = false }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
    }
    MouseArea {
        anchors.fill: parent
        onClicked: {}
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        id: card
        objectName: "photoLibrary"
        anchors.centerIn: parent
        width: Math.min(parent.width - 24, 960)
        height: Math.min(parent.height - 48, 760)
        radius: 14
        color: Theme.card
        clip: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10

            Label {
                objectName: "photoLibraryTitle"
                Layout.fillWidth: true
                text: qsTr("Choose a Photo")
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font.pixelSize: 20
                font.bold: true
                color: Theme.ink
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    objectName: "photoLibraryUp"
                    text: qsTr("Up")
                    flat: true
                    enabled: library.parentFolder.toString() !== ""
                    Accessible.name: qsTr("Folder above")
                    FocusRing {}
                    onClicked: library.goUp()
                }
                Label {
                    objectName: "photoLibraryFolder"
                    Layout.fillWidth: true
                    text: library.picker.displayPath(library.folder)
                    elide: Text.ElideLeft
                    color: Theme.mutedInk
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.hairline
            }

            GridView {
                id: grid
                objectName: "photoLibraryGrid"
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Photos")
                Layout.fillWidth: true
                Layout.fillHeight: true
                readonly property size layout: library.picker.gridFor(width)
                cellWidth: layout.height
                cellHeight: layout.height
                clip: true
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                currentIndex: -1
                ScrollBar.vertical: ScrollBar {}
                model: FolderListModel {
                    id: folders
                    folder: library.folder
                    nameFilters: library.picker.nameFilters
                    caseSensitive: false
                    showDirsFirst: true
                    showDotAndDotDot: false
                    sortCaseSensitive: false
                }

                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Backspace || (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier))) {
                        library.goUp()
                        event.accepted = true
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        library.activate(grid.currentIndex < 0 ? 0 : grid.currentIndex)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right
                               || event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        library.picked = true
                        if (grid.currentIndex < 0 && folders.count > 0) {
                            grid.currentIndex = 0
                            event.accepted = true
                        }
                    }
                }

                delegate: Item {
                    id: cell
                    objectName: "photoLibraryEntry" + index
                    required property int index
                    required property string fileName
                    required property url fileUrl
                    required property bool fileIsDir
                    readonly property bool isFolder: fileIsDir
                    readonly property bool highlighted: library.picked && GridView.isCurrentItem
                    width: grid.cellWidth
                    height: grid.cellHeight

                    Accessible.role: Accessible.ListItem
                    Accessible.name: fileName

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 3
                        radius: 8
                        color: cell.highlighted ? Theme.accentWash : "transparent"
                        border.color: cell.highlighted ? Theme.accent : "transparent"
                        border.width: 2
                    }
                    Item {
                        id: picture
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
                        height: width - name.height

                        Image {
                            anchors.fill: parent
                            visible: !cell.fileIsDir
                            source: cell.fileIsDir ? "" : cell.fileUrl
                            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            autoTransform: true
                            clip: true
                        }
                        // A folder: a tab over a body, in the accent's colours.
                        Item {
                            visible: cell.fileIsDir
                            anchors.centerIn: parent
                            width: parent.width * 0.7
                            height: width * 0.72
                            Rectangle {
                                width: parent.width * 0.42
                                height: parent.height * 0.3
                                radius: 4
                                color: Theme.accent
                            }
                            Rectangle {
                                y: parent.height * 0.14
                                width: parent.width
                                height: parent.height * 0.86
                                radius: 6
                                color: Theme.accentWash
                                border.color: Theme.accent
                                border.width: 2
                            }
                        }
                    }
                    Label {
                        id: name
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
                        text: cell.fileName
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideMiddle
                        color: Theme.ink
                        font.pixelSize: 12
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            grid.forceActiveFocus()
                            if (cell.fileIsDir) {
                                library.enter(cell.fileUrl)
                            } else if (cell.highlighted) {
                                library.activate(cell.index)
                            } else {
                                grid.currentIndex = cell.index
                                library.picked = true
                            }
                        }
                        onDoubleClicked: if (!cell.fileIsDir) library.activate(cell.index)
                    }
                }

                Label {
                    objectName: "photoLibraryEmpty"
                    anchors.centerIn: parent
                    width: parent.width - 32
                    visible: folders.status === FolderListModel.Ready && folders.count === 0
                    text: qsTr("No photos in this folder")
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: Theme.mutedInk
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 10
                Button {
                    objectName: "photoLibraryCancel"
                    text: qsTr("Cancel")
                    flat: true
                    onClicked: library.cancel()
                }
                Button {
                    objectName: "photoLibraryOpen"
                    text: qsTr("Open")
                    highlighted: true
                    enabled: library.photoPicked
                    onClicked: library.activate(grid.currentIndex)
                }
            }
        }
    }

    Shortcut {
        sequences: ["Escape"]
        enabled: library.shown
        onActivated: library.cancel()
    }
}
