import QtQuick
import QtQuick.Controls
import Plakio
import "private"

// The application's single window: a navigation stack whose first screen is the gallery, with the
// new-project picker, the progress overlay and the alerts above every screen.
ApplicationWindow {
    id: window

    required property DeviceProfile device
    required property GalleryModel gallery
    required property QmlAlertService alerts
    required property QmlProgressOverlay overlay
    // The editor screen, when the application has one; until then a project opens as a preview.
    property url editorPage: ""

    width: device.width
    height: device.height
    visible: true
    title: qsTr("Plakio")
    color: Theme.background

    // Closes whatever floats over the screens (the demo run and tests use it).
    function closeOverlays() {
        sizePicker.close()
    }

    StackView {
        id: stack
        objectName: "navigationStack"
        anchors.fill: parent
        focus: !sizePicker.opened && !alertBox.visible
        initialItem: GalleryPage {
            id: galleryPage
            device: window.device
            gallery: window.gallery
        }
    }

    Component {
        id: projectPage
        ProjectPage {
            device: window.device
        }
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
            if (window.editorPage.toString() !== "") {
                const page = stack.push(window.editorPage, {
                    "drawingID": drawingID,
                    "projectWidth": width,
                    "projectHeight": height
                })
                if (page) {
                    page.saved.connect(window.gallery.editorSaved)
                    page.cancelled.connect(window.gallery.editorCancelled)
                    page.deleted.connect(window.gallery.editorDeleted)
                    return
                }
            }
            stack.push(projectPage, {
                "identifier": drawingID,
                "pixelSize": Qt.size(width, height)
            })
            window.overlay.dismiss()
        }
        function onEditorDismissRequested() {
            if (stack.depth > 1)
                stack.pop(null)
        }
        function onScrollToTopRequested(milliseconds) {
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
    }

    ProgressHud {
        objectName: "progressHud"
        anchors.fill: parent
        overlay: window.overlay
    }

    AlertBox {
        id: alertBox
        objectName: "alertBox"
        anchors.fill: parent
        service: window.alerts
        device: window.device
    }
}
