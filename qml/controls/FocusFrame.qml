import QtQuick 2.15
import theme 1.0

// The ring round an item of a dialog or alert that has the keyboard (Return
// or Space presses it): drawn just outside its target (its parent) while
// that has the active focus.
Rectangle {
    id: frame
    objectName: "focusFrame"
    // The item it rings: its parent, or a child of an item of its parent (a
    // button of a row), drawn over what lies over that item (a neighbour).
    property Item target: parent
    readonly property bool ownParent: target === parent
    // The target's corner radius, which the ring follows.
    property real targetRadius: 0
    // Inside the parent's edge, for items that fill their panel's width (a
    // table's cells), where a ring outside would be cut.
    property bool inset: false
    // How far the ring's outer edge lies outside the parent's (negative: inside).
    readonly property real reach: inset ? -Theme.focusFrameGap : Theme.focusFrameGap + Theme.focusFrameWidth

    visible: target !== null && target.activeFocus
    x: (target && !ownParent ? target.x + target.parent.x : 0) - reach
    y: (target && !ownParent ? target.y + target.parent.y : 0) - reach
    width: target ? target.width + 2 * reach : 0
    height: target ? target.height + 2 * reach : 0
    radius: targetRadius > 0 ? Math.max(0, targetRadius + reach) : 0
    antialiasing: radius > 0
    color: Theme.transparent
    border.width: Theme.focusFrameWidth
    border.color: Theme.focusFrame
}
