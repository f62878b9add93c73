import QtQuick
import QtQuick.Controls
import Plakio
import "private"
import "export"

// The home screen: a vertical carousel of projects on colour bands, behind the new-project item. A window
// wider than the device shows several projects side by side, each band at the device class's size.
Page {
    id: page
    objectName: "galleryPage"
    Accessible.name: qsTr("Gallery")

    required property DeviceProfile device
    required property GalleryModel gallery
    // The "All Formats…" sheet, opened on a project from its context menu or Ctrl+Shift+R.
    property FormatsBridge formats: null
    // True once the opening animation has come to rest.
    property bool settled: false
    // The carousel, and a signal each time it was laid out anew with the projects (the first time once
    // the opening animation has come to rest, then every time the gallery comes back into view).
    readonly property Item carousel: list
    signal carouselLaidOut()

    // What the swipe hint is shown on: the first project when it is laid out (the list may stand several
    // projects side by side), else the carousel.
    function swipeHintTarget() {
        const first = page.gallery.projectCount > 0 ? list.itemAtIndex(1) : null
        return first ? first : list
    }
    // Arrow keys show which item Enter would open; a touch or click hides the ring again.
    property bool keyboardMode: false

    function scrollToTop(milliseconds) {
        scrollAnimation.duration = milliseconds
        scrollAnimation.from = list.contentY
        scrollAnimation.to = list.originY
        scrollAnimation.restart()
    }

    background: Rectangle { color: Theme.background }

    header: TitleBar {
        objectName: "galleryTitleBar"
        device: page.device
        title: qsTr("Plakio")
    }

    // The list is rebuilt every time the gallery comes into view.
    StackView.onActivated: {
        gallery.reload()
        if (page.settled)
            page.carouselLaidOut()
    }
    onSettledChanged: if (settled) page.carouselLaidOut()

    Binding {
        target: page.gallery
        property: "listWidth"
        value: list.width
    }
    Binding {
        target: page.gallery
        property: "listHeight"
        value: list.height
    }

    Item {
        id: stage
        anchors.fill: parent
        clip: true

        GridView {
            id: list
            objectName: "galleryList"
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Projects")
            anchors.fill: parent
            cellWidth: Math.floor(width / page.gallery.columns)
            cellHeight: page.gallery.bandHeight
            model: page.gallery
            focus: true
            opacity: 0
            boundsBehavior: Flickable.DragAndOvershootBounds
            // Sideways drags are the items' swipes, never the list's.
            flickableDirection: Flickable.VerticalFlick
            flickDeceleration: 2400
            highlightMoveDuration: 250
            keyNavigationEnabled: true
            cacheBuffer: page.gallery.bandHeight * 2
            transform: Translate { id: rise }

            delegate: GalleryItem {
                width: GridView.view.cellWidth
                height: GridView.view.cellHeight
                side: page.gallery.thumbnailSide
                newProjectScale: page.gallery.newProjectImageScale
                fillDelay: page.gallery.itemBuildDelay()
                focused: page.keyboardMode && GridView.isCurrentItem && list.activeFocus
                deleteShown: page.gallery.deleteButtonIndex === index
                deleteMilliseconds: page.gallery.deleteButtonMilliseconds
                gallery: page.gallery
                onActivated: {
                    page.keyboardMode = false
                    // A tap while a delete button shows only puts it away.
                    if (page.gallery.deleteButtonIndex >= 0) {
                        page.gallery.hideDeleteButton()
                        return
                    }
                    list.currentIndex = index
                    page.gallery.activate(index)
                }
                onDragged: (dx, dy, ms) => page.gallery.dragEnded(index, dx, dy, ms)
                onScrolled: (dx, dy, time) => page.gallery.scrolled(index, dx, dy, time)
                onDeleteClicked: page.gallery.deleteButtonTapped()
                onContextRequested: (x, y) => {
                    if (isNewProject || !page.formats)
                        return
                    list.currentIndex = index
                    projectMenu.index = index
                    const at = mapToItem(page, x, y)
                    projectMenu.popup(page, at.x, at.y)
                }
            }

            footer: Item {
                width: GridView.view.width
                height: page.gallery.projectCount === 0 ? Math.max(160, list.height - page.gallery.bandHeight) : 24

                Column {
                    visible: page.gallery.projectCount === 0
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 64, page.device.tablet ? 440 : 360)
                    spacing: 10

                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTr("No projects yet")
                        color: Theme.ink
                        font.pixelSize: page.device.tablet ? 26 : 20
                        font.bold: true
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTr("Tap New Project to make your first ad banner, brand poster or logo.")
                        color: Theme.mutedInk
                        font.pixelSize: page.device.tablet ? 19 : 15
                        lineHeight: 1.15
                    }
                }
            }

            onMovementStarted: page.gallery.hideDeleteButton()

            // The gallery's key rule acts; the list follows its answer.
            Keys.onPressed: (event) => {
                const answer = page.gallery.pressKey(event.key, list.currentIndex, list.count)
                if (answer.showsFocus)
                    page.keyboardMode = true
                if (answer.focusTo >= 0)
                    list.currentIndex = answer.focusTo
                event.accepted = answer.taken
            }

            ScrollIndicator.vertical: ScrollIndicator {}
        }

        NumberAnimation {
            id: scrollAnimation
            target: list
            property: "contentY"
            easing.type: Easing.InOutQuad
        }

        // Once per screen: the list rises from below the window, overshoots and settles. The timings and
        // distances are the gallery's.
        SequentialAnimation {
            id: opening
            property var plan: page.gallery.takeOpeningAnimation()
            running: plan.steps !== undefined
            PauseAnimation { duration: opening.plan.delay || 0 }
            ScriptAction {
                script: {
                    rise.y = stage.height * opening.plan.startFactor
                    list.opacity = 1
                }
            }
            NumberAnimation {
                target: rise; property: "y"; easing.type: Easing.OutCubic
                to: opening.plan.steps ? opening.plan.steps[0].offset : 0
                duration: opening.plan.steps ? opening.plan.steps[0].duration : 0
            }
            NumberAnimation {
                target: rise; property: "y"; easing.type: Easing.InOutQuad
                to: opening.plan.steps ? opening.plan.steps[1].offset : 0
                duration: opening.plan.steps ? opening.plan.steps[1].duration : 0
            }
            NumberAnimation {
                target: rise; property: "y"; easing.type: Easing.OutQuad
                to: opening.plan.steps ? opening.plan.steps[2].offset : 0
                duration: opening.plan.steps ? opening.plan.steps[2].duration : 0
            }
            ScriptAction { script: page.settled = true }
        }
        Component.onCompleted: {
            // A second gallery in the same run (none today) comes in without the animation.
            if (opening.plan.steps === undefined) {
                list.opacity = 1
                page.settled = true
            }
        }
    }

    Connections {
        target: page.gallery
        function onScrollToItemRequested(index, milliseconds) {
            scrollAnimation.duration = milliseconds
            scrollAnimation.from = list.contentY
            list.positionViewAtIndex(index, GridView.Contain)
            scrollAnimation.to = list.contentY
            list.contentY = scrollAnimation.from
            scrollAnimation.restart()
            list.currentIndex = index
        }
    }

    // The export chooser of a project swiped right (or Ctrl+E), over the carousel without a veil.
    ExportBridge {
        id: exports
        gallery: page.gallery
    }
    ExportChooser {
        objectName: "galleryExportChooser"
        anchors.fill: parent
        bridge: exports
        center: Qt.point(stage.x + stage.width / 2, stage.y + exports.galleryCentreY)
        veiled: false
        namePrefix: "gallery"
    }
    // A picture dropped from the file manager becomes a new project with it as the background.
    DropArea {
        objectName: "galleryDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: (drop) => {
            if (page.gallery.dropPictures(drop.urls))
                drop.accept(Qt.CopyAction)
        }
    }
    Shortcut {
        sequences: ["Ctrl+N"]
        enabled: page.StackView.status === StackView.Active
        onActivated: page.gallery.newProject()
    }
    // A project's context menu: a right click or a long press on it.
    Menu {
        id: projectMenu
        objectName: "projectMenu"
        property int index: -1
        MenuItem {
            objectName: "allFormatsAction"
            text: qsTr("All Formats\u2026")
            onTriggered: page.formats.openProject(page.gallery.identifierAt(projectMenu.index))
        }
    }
    Shortcut {
        sequences: ["Ctrl+Shift+R"]
        enabled: page.StackView.status === StackView.Active && list.currentIndex >= 1 && page.formats !== null
                 && !page.formats.open
        onActivated: page.formats.openProject(page.gallery.identifierAt(list.currentIndex))
    }
    Shortcut {
        sequences: ["Ctrl+E"]
        enabled: page.StackView.status === StackView.Active && list.currentIndex >= 1
        onActivated: page.gallery.swipeRight(list.currentIndex)
    }

    // A pointer anywhere on the page leaves keyboard mode.
    TapHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchScreen
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        gesturePolicy: TapHandler.DragThreshold
        onPressedChanged: if (pressed) page.keyboardMode = false
    }
}
