import QtQuick 2.15
import Preset 1.0
import controls 1.0

// The preset menu of one channel block (the window's presetPopover): recall,
// store, rename, replace, delete, copy, paste, reset and export presets of
// one type. Its pages are made anew each time it opens, so the lists are
// read from the libraries at every opening.
//
// Opened by the views that show a block:
//   presetPopover.openForChannel(channel, Preset.PresetTypeGate, button)
// or, from the channel menu, as pages of the channel popover:
//   presetPopover.openInChannelPopover(channel, Preset.PresetTypeInputChannel)
NavStackPopover {
    id: popover
    objectName: "presetPopover"

    readonly property string firstPage: "qrc:/qml/presets/PresetsTableView.qml"
    property int type: Preset.PresetTypeFirst
    // The preset whose page is open.
    property var preset: null
    property bool delegateToChannelPopover: false
    property var device: null
    property var channel: null

    title: "Preset"
    pointDirection: "Top"
    popoverWidth: 320
    // Pages exist only while the popover is shown.
    childComponents: []

    // Shows the menu for the channel's block of the type, pointing at item:
    // down at it from above when it sits in the lower half of the window,
    // else up at it from below.
    function openForChannel(newChannel, newType, item) {
        channel = newChannel
        type = newType
        preset = null
        delegateToChannelPopover = false
        var top = item.mapToItem(popover, item.width / 2, 0)
        var bottom = item.mapToItem(popover, item.width / 2, item.height)
        if (top.y > popover.height / 2) {
            pointDirection = "Bottom"
            pointLocation = top
        } else {
            pointDirection = "Top"
            pointLocation = bottom
        }
        shown = true
    }

    // Pushes the first page into the open channel popover instead.
    function openInChannelPopover(newChannel, newType) {
        channel = newChannel
        type = newType
        preset = null
        delegateToChannelPopover = true
        channelPopover.push(firstPage)
    }

    // A page goes where the preset pages are shown: the channel popover
    // while it is open, else this popover.
    function pushPage(page) {
        if (channelPopover.shown)
            channelPopover.push(page)
        else
            push(page)
    }
    // Closes the preset pages wherever they are.
    function closeAll() {
        shown = false
        channelPopover.shown = false
    }

    onShownChanged: {
        currentDepth = 0
        // Made anew each time: the first page reads the lists again.
        childComponents = shown ? [firstPage] : []
        delegateToChannelPopover = false
    }
    onCurrentDepthChanged: if (currentDepth === 0) delegateToChannelPopover = false

    // The channel popover hosting the pages: back on its own first page, or
    // closed, it no longer hosts them.
    Connections {
        target: channelPopover
        ignoreUnknownSignals: true
        function onShownChanged() {
            if (!channelPopover.shown)
                popover.delegateToChannelPopover = false
        }
        function onCurrentDepthChanged() {
            if (channelPopover.currentDepth === 0)
                popover.delegateToChannelPopover = false
        }
    }
}
