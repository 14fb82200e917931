import QtQuick 2.15
import controls 1.0

// The analyser's display: "RTA" (bars) or "Spectrum" (spectrogram). The
// window's one instance keeps the choice for every page that shows the
// analyser.
PointyPopover {
    id: popover
    objectName: "rtaPopover"

    property bool spectrumMode: false
    // Fixed while the popover is open, so the mark does not move as it closes.
    property int checkedIndex: 0

    popoverWidth: 180 * _pointX
    popoverHeight: 80 * _pointY
    onVisibleChanged: if (visible) checkedIndex = spectrumMode ? 1 : 0

    Column {
        parent: popover.layoutGuide
        width: parent.width
        Repeater {
            model: ["RTA", "Spectrum"]
            delegate: PopoverTableViewCell {
                objectName: "rtaChoice_" + modelData
                width: popover.popoverWidth
                text: modelData
                checked: index === popover.checkedIndex
                hasDividerAtTopOfCell: index > 0
                onClicked: {
                    popover.spectrumMode = index === 1
                    popover.shown = false
                }
            }
        }
    }
}
