import QtQuick 2.15

// A popover listing texts as table cells.
PointyPopover {
    id: popover

    property var labels: []

    signal clickedCellAtIndex(int index)

    popoverHeight: (labels ? labels.length : 0) * 40 * _pointY

    Column {
        parent: popover.layoutGuide
        width: parent.width
        Repeater {
            model: popover.labels
            delegate: PopoverTableViewCell {
                objectName: "tableCell_" + modelData
                width: popover.popoverWidth
                text: modelData
                hasDividerAtTopOfCell: index > 0
                onClicked: popover.clickedCellAtIndex(index)
            }
        }
    }
}
