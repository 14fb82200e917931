import QtQuick 2.15
import controls 1.0

// The channel menu: name, picture, colour, quick assign, link, presets and
// copy and paste of one channel. Opened by id from the strips
// (showForChannel); "<" and ">" step it along the strips of the row.
NavStackPopover {
    id: popover
    objectName: "channelPopover"

    property var device: null
    property var channel: null
    // The strip of the channel the menu points at.
    property var anchorItem: null
    readonly property var pictureChannel: channel ? (channel.isLinked ? channel.leftChannel() : channel) : null

    // Moved to another strip of the row (step -1 or +1).
    signal steppedTo(var channel, int step)

    title: !channel ? "" : channel.isLinked ? channel.linkedDefaultName() : channel.defaultName()
    popoverWidth: 300
    pointDirection: "Bottom"

    function showForChannel(newChannel, item) {
        channel = newChannel
        anchorItem = item
        if (item) {
            var p = item.mapToItem(popover, item.width / 2, 0)
            pointDirection = p.y > popover.height / 2 ? "Bottom" : "Top"
            pointLocation = pointDirection === "Bottom" ? p : item.mapToItem(popover, item.width / 2, item.height)
        }
        currentDepth = 0
        childComponents = ["qrc:/qml/mixer/ChannelTableView.qml"]
        shown = true
    }
    function close() { shown = false }
    // The neighbour of the channel in the current strip order, or the
    // channel itself at either end.
    function neighbour(step) {
        var layout = device && device.presenter ? device.presenter.channelLayout : null
        if (!layout || !channel)
            return channel
        return step < 0 ? layout.previousChannelInCurrentLayout(channel) : layout.nextChannelInCurrentLayout(channel)
    }
    function step(by) {
        var next = neighbour(by)
        if (!next || next === channel)
            return
        channel = next
        device.presenter.selectedChannel = next
        steppedTo(next, by)
    }
}
