import QtQuick
import Plakio

// A soft drop shadow behind `target`, made of stacked translucent rounded rectangles (no effects
// module needed, and it renders the same offscreen).
Item {
    id: shadow
    required property Item target
    property real radius: 0
    property int depth: 6

    x: target.x
    y: target.y
    width: target.width
    height: target.height
    visible: target.visible && target.width > 0

    Repeater {
        model: shadow.depth
        Rectangle {
            required property int index
            readonly property real spread: (shadow.depth - index) * 1.6
            x: -spread
            y: -spread + 2 + shadow.depth * 0.4
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.radius + spread
            color: Qt.rgba(Theme.cardShadowTint.r, Theme.cardShadowTint.g, Theme.cardShadowTint.b, 0.02 + index * 0.009)
            antialiasing: true
        }
    }
}
