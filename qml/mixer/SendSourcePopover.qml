import QtQuick 2.15
import controls 1.0
import theme 1.0

// Where an aux or effects send takes its signal: "Pre DSP", "Pre Fader" or
// "Post Fader", and whether its sends follow the main mute and (linked
// auxes) the main pan. Opened by id from the strips (showForChannel).
PointyPopover {
    id: popover
    objectName: "sendSourcePopover"

    property var channel: null
    readonly property var sourceParameter: channel ? channel.sendSourceParameter() : null
    readonly property int source: sourceParameter ? sourceParameter.value : -1
    readonly property var useLrMute: channel ? channel.useLrMuteParameter() : null
    readonly property var useLrPan: channel ? channel.useLrPanParameter() : null
    readonly property var choices: {
        var list = []
        if (channel && !channel.isFx() && !WindowValues.showPhoneUI)
            list.push({ text: "Pre DSP", value: 2 })
        list.push({ text: "Pre Fader", value: 1 })
        list.push({ text: "Post Fader", value: 0 })
        return list
    }
    readonly property bool showsLrMute: !WindowValues.showPhoneUI && useLrMute !== null
    readonly property bool showsLrPan: useLrPan !== null && channel !== null && channel.isAux() && channel.isLinked
    readonly property real rowHeight: 40 * _pointY

    popoverWidth: 220
    popoverHeight: (choices.length + (showsLrMute ? 1 : 0) + (showsLrPan ? 1 : 0)) * rowHeight
    pointDirection: "Top"

    function showForChannel(newChannel, item) {
        channel = newChannel
        if (item) {
            var p = item.mapToItem(popover, item.width / 2, item.height)
            pointDirection = p.y + popoverHeight + 40 < popover.height ? "Top" : "Bottom"
            pointLocation = pointDirection === "Top" ? p : item.mapToItem(popover, item.width / 2, 0)
        }
        shown = true
    }

    Column {
        parent: popover.layoutGuide
        width: parent.width
        Repeater {
            model: popover.choices
            PopoverTableViewCell {
                objectName: "sendSourceCell_" + modelData.text
                width: popover.popoverWidth
                height: popover.rowHeight
                text: modelData.text
                checked: popover.source === modelData.value
                hasDividerAtTopOfCell: index > 0
                onClicked: {
                    if (popover.sourceParameter)
                        popover.sourceParameter.value = modelData.value
                    popover.shown = false
                }
            }
        }
        PopoverTableViewCell {
            objectName: "useLrMuteCell"
            visible: popover.showsLrMute
            width: popover.popoverWidth
            height: popover.rowHeight
            text: "Use LR Mute"
            // Post-fader sends follow the main mute whatever this says.
            readonly property bool available: popover.source !== 0
            textColor: available ? Theme.ink : Theme.inkDisabled
            checked: popover.useLrMute !== null && popover.useLrMute.value === true
            onClicked: {
                if (!available)
                    return
                popover.useLrMute.value = !popover.useLrMute.value
                popover.shown = false
            }
        }
        PopoverTableViewCell {
            objectName: "useLrPanCell"
            visible: popover.showsLrPan
            width: popover.popoverWidth
            height: popover.rowHeight
            text: "Use LR Pan"
            checked: popover.useLrPan !== null && popover.useLrPan.value === true
            onClicked: {
                popover.useLrPan.value = !popover.useLrPan.value
                popover.shown = false
            }
        }
    }
}
