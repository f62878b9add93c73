import QtQuick
import QtQuick.Controls
import Plakio
import QtQuick.Dialogs
import "private"
import "catalogue"
import "export"
import "tips"

// The application's single window: a navigation stack whose first screen is the gallery, with the
// new-project picker, the progress overlay and the alerts above every screen. The screens fill the window
// (the device class follows its size); with a device named on the command line they keep that device's
// size, centred in the window and scaled to fit it. The desktop window places the window and shows it.
ApplicationWindow {
    id: window

    required property DeviceProfile device
    required property GalleryModel gallery
    required property QmlAlertService alerts
    required property QmlProgressOverlay overlay
    required property QmlImagePicker picker
    required property QmlSaveDialog saveDialog
    required property DesktopWindow desktop
    required property QmlPrintDialog printDialog
    required property SwipeHintBridge swipeHint
    required property FormatsBridge formats

    minimumWidth: device.minimumWindowWidth
    minimumHeight: device.minimumWindowHeight
    visible: false
    title: qsTr("Plakio")
    color: Theme.background

    // Closes whatever floats over the screens (the demo run and tests use it).
    function closeOverlays() {
        sizePicker.close()
    }

    Component {
        id: editorPage
        EditorPage {}
    }

    Connections {
        target: window.gallery
        function onNewProjectRequested() {
            sizePicker.open()
        }
        function onPickerCloseRequested() {
            sizePicker.close()
        }
        function onEditorRequested(drawingID, width, height, pushed) {
            const page = stack.push(editorPage, {
                "drawingID": drawingID,
                "projectWidth": width,
                "projectHeight": height,
                "device": window.device,
                "alerts": window.alerts,
                "contentSteps": true
            })
            if (!page)
                return
            // A sheet over the page has the keys, not the page's shortcuts.
            page.covered = Qt.binding(() => photoLibrary.active || printSheet.open || window.formats.open)
            // "All Formats…" of the editor's menu (or Ctrl+Shift+R) opens the sheet on the design it shows.
            page.editor.allFormatsChosen.connect(() => window.formats.openEditor(page.editor))
            // The gallery knows its open editor by the page, not by a setting.
            window.gallery.editorOpened(page.editor)
            page.saved.connect(window.gallery.editorSaved)
            page.cancelled.connect(window.gallery.editorCancelled)
            page.deleted.connect(window.gallery.editorDeleted)
            page.newProjectRequested.connect(window.gallery.newProject)
        }
        function onEditorDismissRequested() {
            if (stack.depth > 1)
                stack.pop(null)
        }
        function onScrollToTopRequested(milliseconds) {
            galleryPage.scrollToTop(milliseconds)
        }
    }

    // The photo library for imports: pictures from the user's folders.
    // Where exports are saved; replacing a file is asked about by the export itself.
    FileDialog {
        id: exportDialog
        objectName: "exportDialog"
        title: qsTr("Export")
        fileMode: FileDialog.SaveFile
        options: FileDialog.DontConfirmOverwrite
        acceptLabel: window.saveDialog.acceptLabel
        currentFolder: window.saveDialog.folder
        onAccepted: window.saveDialog.accept(selectedFile)
        onRejected: window.saveDialog.cancel()
    }
    Connections {
        target: window.saveDialog
        function onOpenRequested(proposedFile, nameFilters) {
            exportDialog.nameFilters = nameFilters
            exportDialog.currentFolder = window.saveDialog.folder
            exportDialog.selectedFile = proposedFile
            exportDialog.open()
            if (!exportDialog.visible)
                window.saveDialog.cancel()
        }
    }

    // Enter presses the button the keyboard is on, as Space does (Tab and Shift+Tab go from one to the
    // next); a button focused by a click leaves Enter to the screen's own keys.
    Shortcut {
        sequences: ["Return", "Enter"]
        context: Qt.WindowShortcut
        readonly property Item target: window.activeFocusItem
        enabled: target !== null && target.visualFocus === true && typeof target.clicked === "function"
                 && target.enabled
        onActivated: target.clicked()
    }

    Shortcut {
        sequences: ["F11"]
        context: Qt.ApplicationShortcut
        onActivated: window.desktop.toggleFullScreen()
    }

    // Every screen, the size of the window or of the device named on the command line.
    Item {
        id: stage
        objectName: "stage"
        anchors.centerIn: parent
        width: window.device.forced ? window.device.width : parent.width
        height: window.device.forced ? window.device.height : parent.height
        scale: window.device.forced ? Math.min(parent.width / width, parent.height / height) : 1

        StackView {
            id: stack
            objectName: "navigationStack"
            anchors.fill: parent
            focus: !sizePicker.opened && !alertBox.visible && !window.formats.open
            initialItem: GalleryPage {
                id: galleryPage
                device: window.device
                gallery: window.gallery
                formats: window.formats
                onCarouselLaidOut: {
                    const target = swipeHintTarget()
                    const c = target.mapToItem(stage, target.width / 2, target.height / 2)
                    window.swipeHint.carouselDidLayout(Qt.size(stage.width, stage.height), c)
                }
                StackView.onDeactivating: window.swipeHint.stop()
            }
        }

        // The gallery's swipe hint, once, over the whole window.
        TipOverlay {
            objectName: "swipeHintOverlay"
            z: 80
            anchors.fill: parent
            running: window.swipeHint.running
            keys: window.swipeHint.keys
            elements: window.swipeHint.elements
        }
        Connections {
            target: window.swipeHint
            function onScrollToFirstRequested(milliseconds) {
                galleryPage.scrollToTop(milliseconds)
            }
        }

        SizePicker {
            id: sizePicker
            objectName: "sizePicker"
            anchors.fill: parent
            device: window.device
            formats: window.gallery.newProjectFormats
            fadeDuration: window.gallery.pickerFadeMilliseconds
            onFormatChosen: (operation) => window.gallery.chooseFormat(operation)
            onCloseRequested: window.gallery.closePicker()
            onCustomChosen: window.gallery.chooseCustomSize()
        }

        FormatsSheet {
            id: formatsSheet
            anchors.fill: parent
            bridge: window.formats
            device: window.device
        }

        ProgressHud {
            objectName: "progressHud"
            anchors.fill: parent
            overlay: window.overlay
        }

        PrintSheet {
            id: printSheet
            anchors.fill: parent
            dialog: window.printDialog
        }

        // The photo library for imports: pictures from the user's folders.
        // Made when asked for and let go when it closes: a folder's thumbnails are not kept in memory.
        Loader {
            id: photoLibrary
            anchors.fill: parent
            z: 95
            active: false
            sourceComponent: PhotoLibrary {
                picker: window.picker
                onShownChanged: if (!shown) Qt.callLater(() => { photoLibrary.active = false })
            }
        }
        Connections {
            target: window.picker
            function onPresentRequested() {
                photoLibrary.active = true
                photoLibrary.item.show()
            }
        }

        AlertBox {
            id: alertBox
            objectName: "alertBox"
            anchors.fill: parent
            service: window.alerts
            device: window.device
        }

        // The proportions of the size being typed for a new project, above the dialog.
        Rectangle {
            objectName: "customPreview"
            readonly property size box: window.gallery.customPreview
            readonly property bool shown: box.width > 0
            z: 101
            width: Math.max(box.width, 1)
            height: Math.max(box.height, 1)
            x: (stage.width - width) / 2
            y: shown ? window.gallery.customPreviewCenterY - height / 2 : -height
            opacity: shown ? 1 : 0
            color: Theme.card
            border.color: Theme.accent
            border.width: 4
            Behavior on width { NumberAnimation { duration: 600 } }
            Behavior on height { NumberAnimation { duration: 600 } }
            Behavior on y { NumberAnimation { duration: 300 } }
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }
    }
}
