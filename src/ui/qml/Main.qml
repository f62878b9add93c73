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
            window.overlay.dismiss()
            sizePicker.open()
        }
        function onProjectRequested(identifier, thumbnail, pixelSize) {
            stack.push(projectPage, {
                "identifier": identifier,
                "thumbnail": thumbnail,
                "pixelSize": pixelSize
            })
        }
    }

    SizePicker {
        id: sizePicker
        objectName: "sizePicker"
        anchors.fill: parent
        device: window.device
        formats: window.gallery.newProjectFormats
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
