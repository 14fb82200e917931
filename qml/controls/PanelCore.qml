import QtQuick 2.15
import theme 1.0

// The middle of a rounded panel, in the panel's colour, square-cornered: the
// first child of the panel, under everything the panel holds. The software
// renderer counts a rounded rectangle as see-through, so a meter moving
// behind the panel was redrawn there and the panel painted over it again,
// through the lines drawn on the panel (a line falling between screen pixels
// at a scale below 1 is not redrawn with them). This square middle hides
// what lies behind it from the renderer: nothing behind it is redrawn.
Item {
    id: core

    property color color
    property real radius: 0
    // The panel's border, left to the panel.
    property real border: 0
    // Off the panel's edges, which keep their own (antialiased) pixels.
    readonly property real inset: border + Theme.hairline

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        anchors.margins: core.inset
        anchors.topMargin: Math.max(core.radius, core.inset)
        anchors.bottomMargin: Math.max(core.radius, core.inset)
        color: core.color
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: core.inset
        anchors.leftMargin: Math.max(core.radius, core.inset)
        anchors.rightMargin: Math.max(core.radius, core.inset)
        color: core.color
    }
}
