import QtQuick 2.15
import controls 1.0
import theme 1.0

// What the mix, mute-group, view-group and masters selectors share: a
// panel beside the selection column, shown while asked for
// (visibilityRequested), over a backdrop that closes it when pressed
// (except the column itself, which opens the selectors). The column's
// press-and-drag areas track the finger over its cells (hoverAt) and choose
// the cell under it on release (chooseAt).
Item {
    id: selector

    property bool visibilityRequested: false
    // Shown whatever is asked (the desktop's fixed selector).
    property bool alwaysShown: false
    property bool allowed: true
    // The part of the area at the right that the backdrop leaves free.
    property real rightInset: 52
    property real panelWidth: 180
    property real panelX: width - rightInset - panelWidth - 4
    property real panelY: 30
    property real panelHeight: height - 60
    property string title: ""
    default property alias content: body.data
    readonly property alias panel: panel
    // The cell the finger is over while tracking.
    property var hoverCell: null

    visible: alwaysShown || (visibilityRequested && allowed)
    // Open over the views as a popover is, and closed by Escape as one
    // (the desktop's fixed selector stays).
    readonly property bool shown: visibilityRequested && allowed && !alwaysShown

    function close() {
        visibilityRequested = false
        hoverCell = null
    }
    function cancel() { close() }
    // The selector cell under a point of an item, or null.
    function cellAt(item, x, y) {
        var p = item.mapToItem(body, x, y)
        return findCell(body, p.x, p.y)
    }
    function findCell(parentItem, x, y) {
        var kids = parentItem.children
        for (var i = kids.length - 1; i >= 0; --i) {
            var kid = kids[i]
            if (!kid.visible)
                continue
            var p = parentItem.mapToItem(kid, x, y)
            if (p.x < 0 || p.y < 0 || p.x > kid.width || p.y > kid.height)
                continue
            if (kid.isSelectorCell === true && kid.enabled)
                return kid
            var inner = findCell(kid, p.x, p.y)
            if (inner)
                return inner
        }
        return null
    }
    function hoverAt(item, x, y) {
        if (!visible)
            return
        hoverCell = cellAt(item, x, y)
    }
    function chooseAt(item, x, y) {
        var cell = visible ? cellAt(item, x, y) : null
        hoverCell = null
        if (cell)
            cell.chosen()
    }

    MouseArea {
        objectName: "selectorBackdrop"
        x: 0
        y: 0
        width: parent.width - selector.rightInset
        height: parent.height
        enabled: !selector.alwaysShown
        onPressed: selector.close()
    }

    Rectangle {
        id: panel
        objectName: "selectorPanel"
        x: selector.panelX
        y: selector.panelY
        width: selector.panelWidth
        height: selector.panelHeight
        radius: Theme.radiusLarge
        color: Theme.selectorPanel
        border.width: Theme.borderNormal
        border.color: Theme.selectorPanelBorder
        PanelCore { color: panel.color; radius: panel.radius; border: panel.border.width }
        // Presses on the panel stay on it.
        MouseArea { anchors.fill: parent }
        Text {
            id: titleText
            textFormat: Text.PlainText
            visible: selector.title !== ""
            x: Theme.spacingNormal
            y: Theme.spacingSmall
            height: visible ? 22 : 0
            text: selector.title
            color: Theme.selectionHeader
            font.pixelSize: Theme.fontNormal
            font.bold: true
            font.letterSpacing: 1
            verticalAlignment: Text.AlignVCenter
        }
        Item {
            id: body
            x: Theme.spacingNormal
            y: titleText.y + titleText.height + Theme.spacingSmall
            width: parent.width - 2 * Theme.spacingNormal
            height: parent.height - y - Theme.spacingNormal
        }
    }
}
