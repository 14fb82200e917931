import QtQuick 2.15

// A press on a section of the selection column shows its selector; moving
// the finger more than 20 points tracks it over the selector's cells and
// releasing over one chooses it. A plain tap leaves the selector open for a
// second tap.
MouseArea {
    id: area

    property var selector: null
    readonly property real trackThreshold: 20
    property point start: Qt.point(0, 0)
    property bool tracking: false

    // Before the selector shows (the column closes the others).
    signal opening()

    preventStealing: true

    onPressed: {
        start = Qt.point(mouse.x, mouse.y)
        tracking = false
        opening()
        if (selector)
            selector.visibilityRequested = true
    }
    onPositionChanged: {
        if (!tracking && (Math.abs(mouse.x - start.x) > trackThreshold || Math.abs(mouse.y - start.y) > trackThreshold))
            tracking = true
        if (tracking && selector)
            selector.hoverAt(area, mouse.x, mouse.y)
    }
    onReleased: {
        if (tracking && selector)
            selector.chooseAt(area, mouse.x, mouse.y)
        tracking = false
    }
    onCanceled: tracking = false
}
