import QtQuick
import QtQuick.Controls
import Plakio
import "catalogue"
import "editor"
import "export"
import "text"
import "tips"

// The editor screen of one project: the canvas drawn by the editor's own renderer, the blue title bar
// with the tool button and title, the menu button and its drop-down menu, the bottom toolbar with the
// layers button and "Next", the zoom buttons, the resize frame's OK and delete buttons, the background
// colour panel and the layers panel (the toolbar's button or L). Every decision is the editor's
// (EditorBridge); this file only places what it reports and passes presses on.
//
// The page makes its content steps too: the catalogue strip in "catalogueSlot" (the band above the
// toolbar) and its tabs in "tabBarSlot" (the toolbar left of "Next"); they reach the editor's session once
// the editor has loaded.
Item {
    id: page
    objectName: "editorPage"

    property DeviceProfile device: null
    // Set by the gallery before the page loads: the project's identifier (empty for a new project) and
    // its pixel size.
    property string drawingID
    property int projectWidth
    property int projectHeight
    // Optional: the alert service, so that shortcuts rest while an alert is up.
    property QmlAlertService alerts: null

    // With its content steps (the window's editor); without, the editor alone (as some tests drive it).
    property bool contentSteps: false
    readonly property Item catalogue: contentSteps ? strip : null
    readonly property Item tabBar: contentSteps ? tabs : null

    readonly property EditorBridge editor: bridge
    readonly property TourBridge tour: tourBridge
    readonly property bool loaded: bridge.loaded
    // Item units per point of the editor's screen view (1 when the window is sized like the device).
    readonly property real unit: bridge.screenWidth > 0 ? width / bridge.screenWidth : 1
    readonly property bool active: visible && (page.StackView.view === null || page.StackView.status === StackView.Active)
    // Which shortcut acts is the editor's rule (`keysTaken`): the page only says whether it has the keys.
    // A sheet of the window's (the photo library, the print dialog) lies over the page.
    property bool covered: false

    signal saved()
    signal cancelled()
    signal deleted()
    // Left with Ctrl+N: the window offers the new project's formats.
    signal newProjectRequested()

    focus: true

    EditorBridge {
        id: bridge
        drawingID: page.drawingID
        projectWidth: page.projectWidth
        projectHeight: page.projectHeight
        // The screen is laid out for the page's size: the bars at their size, the canvas takes the rest.
        viewSize: Qt.size(page.width, page.height)
        pageHasKeys: page.active && !(page.alerts && page.alerts.active) && !page.covered
        onSaved: page.saved()
        onCancelled: page.cancelled()
        onDeleted: page.deleted()
        onNewProjectRequested: page.newProjectRequested()
    }

    Component.onCompleted: {
        const loaded = bridge.load()
        if (loaded && page.StackView.view === null)
            bridge.appear()
        // The content steps take over the editor's catalogue, tabs and "Next" once its screen is there.
        if (loaded && page.contentSteps)
            strip.bridge.editor = bridge
    }

    CatalogueStrip {
        id: strip
        unit: page.unit
        visible: page.contentSteps && strip.bridge.open
    }
    CatalogueTabBar {
        id: tabs
        bridge: strip.bridge
        visible: page.contentSteps
    }
    StackView.onActivated: bridge.appear()
    StackView.onDeactivating: bridge.disappear()

    CanvasItem {
        id: canvas
        objectName: "editorCanvas"
        anchors.fill: parent
        editor: bridge
    }
    // Pictures dragged in from the file manager or a browser land where they are dropped.
    DropArea {
        objectName: "editorDropArea"
        anchors.fill: canvas
        keys: ["text/uri-list"]
        onDropped: (drop) => {
            if (bridge.dropFiles(drop.urls, drop.x / page.unit, drop.y / page.unit) > 0)
                drop.accept(Qt.CopyAction)
        }
    }

    // A tap outside the open menu folds it (and goes nowhere else).
    MouseArea {
        anchors.fill: parent
        visible: bridge.menuOpen
        z: 5
        onPressed: bridge.setMenuOpen(false)
    }

    EditorTitleBar {
        id: titleBar
        objectName: "editorTitleBar"
        z: 6
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: bridge.titleBarHeight * page.unit
        device: page.device
        title: bridge.title
        menuOpen: bridge.menuOpen
        menuEnabled: bridge.menuEnabled
        titleHidden: bridge.titleHidden
        toolTitle: bridge.toolTitle
        toolIcon: bridge.toolButtonIcon
        toolColor: bridge.canvasColor
        onMenuClicked: bridge.toggleMenu()
        onToolClicked: bridge.pressToolButton()
    }

    DropDownMenu {
        id: menu
        objectName: "dropDownMenu"
        z: 7
        anchors { right: parent.right; top: titleBar.bottom; rightMargin: 6; topMargin: 2 }
        width: bridge.menuWidth * page.unit
        open: bridge.menuOpen
        duration: bridge.menuDuration
        items: bridge.menuItems
        dimmed: bridge.menuItemsDimmed
        onItemChosen: (itemId) => bridge.selectMenuItem(itemId)
    }

    Item {
        id: catalogueSlot
        objectName: "catalogueSlot"
        z: 2
        anchors { left: parent.left; right: parent.right }
        // Where the content steps put the band: right below the working area; a raised toolbar stands in
        // front of its foot.
        y: page.catalogue ? page.catalogue.bandTop : toolbar.y
        height: page.catalogue ? page.catalogue.height : 0
        readonly property Item catalogue: page.catalogue
        onCatalogueChanged: if (catalogue) catalogue.parent = catalogueSlot
    }

    SaveMenuBar {
        objectName: "saveMenuBar"
        z: 2
        anchors { left: parent.left; right: parent.right; bottom: toolbar.top }
        height: Math.max(96 * page.unit, page.height * 0.14)
        unit: page.unit
        open: bridge.saveMenuOpen
        buttons: bridge.saveMenuButtons
        slideMilliseconds: bridge.saveMenuSlideMilliseconds
        onChosen: (key) => bridge.saveMenuAction(key)
    }

    EditorToolbar {
        id: toolbar
        objectName: "editorToolbar"
        z: 3
        anchors { left: parent.left; right: parent.right }
        y: bridge.toolbarTop * page.unit
        height: bridge.toolbarHeight * page.unit
        // The toolbar's colour runs on to the bottom edge below a raised toolbar.
        extension: page.height - (y + height)
        nextTitle: bridge.nextTitle
        nextEnabled: bridge.nextEnabled
        tabBar: page.tabBar
        layersEnabled: layers.available
        layersOpen: layers.open
        onNextClicked: bridge.next()
        onLayersClicked: layers.toggle()
    }

    FloatingButton {
        objectName: "zoomPlusButton"
        z: 8
        geometry: bridge.zoomPlusButton
        unit: page.unit
        iconName: "zoomPlus"
        accessibleName: qsTr("Zoom In")
        onPressed: bridge.zoomPress(true)
        onReleased: bridge.zoomRelease()
        onCanceled: bridge.zoomRelease()
    }
    FloatingButton {
        objectName: "zoomMinusButton"
        z: 8
        geometry: bridge.zoomMinusButton
        unit: page.unit
        iconName: "zoomMinus"
        accessibleName: qsTr("Zoom Out")
        onPressed: bridge.zoomPress(false)
        onReleased: bridge.zoomRelease()
        onCanceled: bridge.zoomRelease()
    }
    FloatingButton {
        objectName: "resizeOkButton"
        z: 8
        geometry: bridge.okButton
        unit: page.unit
        iconName: "ok"
        tint: Theme.success
        accessibleName: qsTr("Done")
        onClicked: bridge.confirmLayer()
    }
    FloatingButton {
        objectName: "resizeDeleteButton"
        z: 8
        geometry: bridge.deleteButton
        unit: page.unit
        iconName: "delete"
        tint: Theme.destructive
        accessibleName: qsTr("Delete Layer")
        onClicked: bridge.deleteLayer()
    }

    ColorPanel {
        id: colorPanel
        objectName: "colorPanel"
        z: 9
        geometry: bridge.panel
        unit: page.unit
        pickerColor: bridge.panelColor
        onColorPicked: (c) => bridge.pickPanelColor(c)
        onTransparentClicked: bridge.transparentBackground()
        onCloseClicked: bridge.closeColorPanel()
        onHeaderDragged: (fromY, toY) => bridge.dragOnPanelHeader(fromY / page.unit, toY / page.unit)
    }

    // Each shortcut acts only while the editor's rule gives it its key; otherwise the key goes on to
    // whoever has the focus (a label's text field keeps Delete, Escape and Ctrl+Z).
    Shortcut {
        sequences: ["Ctrl+S"]
        enabled: bridge.keysTaken.indexOf("Save") >= 0
        onActivated: bridge.pressKey("Save")
    }
    Shortcut {
        sequences: ["Ctrl+Z"]
        enabled: bridge.keysTaken.indexOf("Undo") >= 0
        onActivated: bridge.pressKey("Undo")
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Z", "Ctrl+Y"]
        enabled: bridge.keysTaken.indexOf("Redo") >= 0
        onActivated: bridge.pressKey("Redo")
    }
    Shortcut {
        sequences: ["Delete"]
        enabled: bridge.keysTaken.indexOf("Delete") >= 0
        onActivated: bridge.pressKey("Delete")
    }
    Shortcut {
        sequences: ["Ctrl+Shift+R"]
        enabled: bridge.keysTaken.indexOf("AllFormats") >= 0
        onActivated: bridge.pressKey("AllFormats")
    }
    Shortcut {
        sequences: ["L"]
        enabled: bridge.keysTaken.indexOf("Layers") >= 0
        onActivated: bridge.pressKey("Layers")
    }
    Shortcut {
        sequences: ["Escape"]
        enabled: bridge.keysTaken.indexOf("Escape") >= 0
        onActivated: bridge.pressKey("Escape")
    }
    Shortcut {
        sequences: ["Ctrl+D"]
        enabled: bridge.keysTaken.indexOf("Duplicate") >= 0
        onActivated: bridge.pressKey("Duplicate")
    }
    Shortcut {
        sequences: ["Ctrl+]"]
        enabled: bridge.keysTaken.indexOf("Forward") >= 0
        onActivated: bridge.pressKey("Forward")
    }
    Shortcut {
        sequences: ["Ctrl+["]
        enabled: bridge.keysTaken.indexOf("Backward") >= 0
        onActivated: bridge.pressKey("Backward")
    }
    Shortcut {
        sequences: ["Ctrl+Shift+E"]
        enabled: bridge.keysTaken.indexOf("Export") >= 0
        onActivated: bridge.pressKey("Export")
    }
    Shortcut {
        sequences: ["Ctrl+N"]
        enabled: bridge.keysTaken.indexOf("New") >= 0
        onActivated: bridge.pressKey("New")
    }
    Shortcut {
        sequences: [StandardKey.Copy]
        enabled: bridge.keysTaken.indexOf("Copy") >= 0
        onActivated: bridge.pressKey("Copy")
    }
    Shortcut {
        sequences: [StandardKey.Cut]
        enabled: bridge.keysTaken.indexOf("Cut") >= 0
        onActivated: bridge.pressKey("Cut")
    }
    Shortcut {
        sequences: [StandardKey.Paste]
        enabled: bridge.keysTaken.indexOf("Paste") >= 0
        onActivated: bridge.pressKey("Paste")
    }
    // The arrow keys nudge the picked layer a pixel, with Shift ten.
    Instantiator {
        model: [[-1, 0, "Left"], [1, 0, "Right"], [0, -1, "Up"], [0, 1, "Down"]]
        delegate: QtObject {
            required property var modelData
            property Shortcut near: Shortcut {
                sequences: [modelData[2]]
                enabled: bridge.keysTaken.indexOf("Nudge") >= 0
                onActivated: bridge.nudge(modelData[0], modelData[1], false)
            }
            property Shortcut far: Shortcut {
                sequences: ["Shift+" + modelData[2]]
                enabled: bridge.keysTaken.indexOf("Nudge") >= 0
                onActivated: bridge.nudge(modelData[0], modelData[1], true)
            }
        }
    }
    TextBridge {
        id: texts
        objectName: "textBridge"
        editor: bridge
    }
    TextPanel {
        id: textPanel
        z: 4
        anchors.fill: parent
        bridge: texts
        unit: page.unit
        toolbarTop: toolbar.y
        titleBottom: titleBar.y + titleBar.height
    }
    TypingBar {
        id: typingBar
        z: 10
        anchors { left: parent.left; right: parent.right }
        y: toolbar.y - height
        bridge: texts
        unit: page.unit
    }

    LayersBridge {
        id: layers
        objectName: "layersBridge"
        editor: bridge
    }
    LayersPanel {
        id: layersPanel
        z: 11
        anchors.fill: parent
        bridge: layers
        unit: page.unit
    }

    ExportBridge {
        id: exports
        editor: bridge
    }
    ExportChooser {
        id: exportChooser
        objectName: "exportChooser"
        anchors.fill: parent
        bridge: exports
        unit: page.unit
        center: Qt.point(exports.ringCentre.x * page.unit, exports.ringCentre.y * page.unit)
        veilTop: exports.veilTop * page.unit
    }

    // The first-use tour: over everything of the page while it runs, taking every press as a tap.
    TourBridge {
        id: tourBridge
        objectName: "tourBridge"
        editor: bridge
    }
    TipOverlay {
        objectName: "tourOverlay"
        z: 50
        anchors.fill: parent
        running: tourBridge.running
        keys: tourBridge.keys
        elements: tourBridge.elements
        unit: page.unit
        onPressed: tourBridge.tap()
    }
}
