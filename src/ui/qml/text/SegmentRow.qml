import QtQuick
import QtQuick.Layouts

// A row of one segment's own controls: when its segment goes it slides out to the right and then hides;
// when its segment comes it slides in from there.
RowLayout {
    id: row

    property bool shown: true
    property int slideMilliseconds: 200
    property real travel: 400
    // How far the row stands right of its place (0 at rest).
    readonly property real slide: shift.x

    visible: shown || leaving.running
    transform: Translate { id: shift }

    onShownChanged: {
        if (shown) {
            leaving.stop()
            shift.x = row.travel
            coming.restart()
        } else {
            coming.stop()
            leaving.restart()
        }
    }

    NumberAnimation {
        id: leaving
        target: shift; property: "x"; to: row.travel
        duration: row.slideMilliseconds
        easing.type: Easing.InCubic
    }
    NumberAnimation {
        id: coming
        target: shift; property: "x"; to: 0
        duration: row.slideMilliseconds
        easing.type: Easing.OutCubic
    }
}
