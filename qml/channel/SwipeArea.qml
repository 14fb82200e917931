import QtQuick 2.15

// Passes swipes to its delegate (usually _channelPresenter): at most one
// swipe per press, fired when the pointer moves more than 8 pixels between
// two consecutive events (left, right, up, down, tested in that order).
// It takes every wheel event, so trackpad scrolling reaches nothing below.
Item {
    id: area
    objectName: "swipeArea"

    property var delegate: null
    readonly property real threshold: 8
    property bool pressed: false
    property bool fired: false
    property point last: Qt.point(0, 0)

    signal clicked()

    function begin(x, y) {
        last = Qt.point(x, y)
        fired = false
        pressed = true
    }
    function moveTo(x, y) {
        var dx = x - last.x
        var dy = y - last.y
        last = Qt.point(x, y)
        if (!pressed || fired || !delegate)
            return
        if (dx < -threshold) {
            fired = true
            delegate.didSwipeLeft()
        } else if (dx > threshold) {
            fired = true
            delegate.didSwipeRight()
        } else if (dy < -threshold) {
            fired = true
            delegate.didSwipeUp()
        } else if (dy > threshold) {
            fired = true
            delegate.didSwipeDown()
        }
    }
    function end() {
        if (pressed) {
            pressed = false
            clicked()
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: area.enabled
        onPressed: area.begin(mouse.x, mouse.y)
        onPositionChanged: area.moveTo(mouse.x, mouse.y)
        onReleased: area.end()
        onCanceled: area.pressed = false
        onWheel: wheel.accepted = true

        MultiPointTouchArea {
            anchors.fill: parent
            enabled: area.enabled && !_tolvanUtils.isRunningOnMacOS()
            maximumTouchPoints: 1
            onPressed: area.begin(touchPoints[0].x, touchPoints[0].y)
            onUpdated: area.moveTo(touchPoints[0].x, touchPoints[0].y)
            onReleased: area.end()
            onCanceled: area.pressed = false
        }
    }
}
