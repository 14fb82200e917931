import QtQuick 2.15
import controls 1.0

// The equaliser model list: "Modern" or "Vintage", checked at the
// parameter's value.
PointyPopover {
    id: popover
    objectName: "modernVintagePopover"

    property var parameter: null
    property int checkedIndex: 0

    popoverWidth: 180 * _pointX
    popoverHeight: 80 * _pointY
    onVisibleChanged: if (visible) checkedIndex = parameter ? parameter.value : 0

    Column {
        parent: popover.layoutGuide
        width: parent.width
        Repeater {
            model: ["Modern", "Vintage"]
            delegate: PopoverTableViewCell {
                objectName: "modelChoice_" + modelData
                width: popover.popoverWidth
                text: modelData
                checked: index === popover.checkedIndex
                hasDividerAtTopOfCell: index > 0
                onClicked: {
                    _channelPresenter.viewFlippingEnabled = true
                    if (popover.parameter)
                        popover.parameter.value = index
                    _channelPresenter.viewFlippingEnabled = false
                    popover.shown = false
                }
            }
        }
    }
}
