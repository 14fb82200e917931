import QtQuick 2.15
import ChannelStripModel 1.0
import RootPresenter 1.0
import controls 1.0
import theme 1.0

// The mixer view: a row of channel strips that scrolls sideways and, at
// the right edge, the strip of the master whose mix the row shows (in
// masters mode the row shows the masters and that strip goes). Strips on
// screen are built at once and the others in the background; a strip off
// screen draws nothing.
Item {
    id: view
    objectName: "mixerView"

    property var device: null
    readonly property var presenter: device ? device.presenter : null
    readonly property var layout: presenter ? presenter.channelLayout : null
    readonly property var masterChannel: presenter ? presenter.masterChannel : null
    readonly property bool isMastersMode: layout !== null && layout.isMastersMode
    readonly property real stripWidth: WindowValues.showPhoneUI ? Theme.mixStripWidthPhone
                                                   : WindowValues.isDesktop ? Theme.mixStripWidthDesktop : Theme.mixStripWidthTablet
    // In the phone layout the menu decides whether this view takes input.
    property bool acceptsInput: true
    readonly property alias row: row
    readonly property int stripCount: strips.count
    // The strips on screen, by index.
    readonly property int firstOnScreen: Math.max(0, Math.floor(row.contentX / stripWidth))
    readonly property int lastOnScreen: Math.floor((row.contentX + row.width - 1) / stripWidth)

    enabled: acceptsInput

    ChannelStripModel {
        id: strips
        layout: view.layout
    }

    // Scrolls the row by whole strips (the channel popover stepping along).
    function scrollByStrips(count) {
        var target = Math.max(0, Math.min(row.contentWidth - row.width, row.contentX + count * stripWidth))
        scroll.stop()
        scroll.to = target
        scroll.start()
    }

    NumberAnimation {
        id: scroll
        target: row
        property: "contentX"
        duration: Theme.durationFast
        easing.type: Easing.Linear
    }

    Connections {
        target: channelPopover
        function onSteppedTo(channel, step) { view.scrollByStrips(step) }
    }

    KleptophobicFlickable {
        id: row
        objectName: "stripRow"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: scrollBar.visible ? scrollBar.top : parent.bottom
        anchors.right: masterStrip.visible ? masterStrip.left : parent.right
        flickableDirection: Flickable.HorizontalFlick
        contentWidth: strips.count * view.stripWidth
        contentHeight: height

        Repeater {
            model: strips
            // A strip still building in the background stops before its
            // slot goes (a mixer switch, another view group): the slot's
            // context is cleared at once, the building would find it gone.
            onItemRemoved: function (index, item) { item.removed = true }
            delegate: Item {
                id: slot
                objectName: "stripSlot"
                readonly property bool onScreen: index >= view.firstOnScreen && index <= view.lastOnScreen
                property bool removed: false
                x: index * view.stripWidth
                width: view.stripWidth
                height: row.height
                Loader {
                    id: loader
                    anchors.fill: parent
                    // On screen at once; off screen once the window's ready
                    // frame is shown, without holding up a frame.
                    active: !slot.removed && (slot.onScreen || readyFrameShown)
                    asynchronous: !slot.onScreen
                    visible: slot.onScreen && status === Loader.Ready
                    sourceComponent: ChannelStrip {
                        device: view.device
                        channel: model.channel
                        drawing: slot.onScreen
                        flickable: row
                    }
                }
            }
        }
    }

    ChannelStrip {
        id: masterStrip
        objectName: "masterStrip"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: view.stripWidth
        visible: !view.isMastersMode && view.masterChannel !== null
        device: view.device
        channel: view.masterChannel
        isMasterStrip: true
    }

    // Desktop: a scroll bar under the row that can be dragged.
    Rectangle {
        id: scrollBar
        objectName: "stripScrollBar"
        visible: WindowValues.isDesktop
        anchors.left: parent.left
        anchors.right: row.right
        anchors.bottom: parent.bottom
        height: 24
        color: Theme.panelDarker
        Rectangle {
            id: thumb
            readonly property real fraction: row.contentWidth > 0 ? Math.min(1, row.width / row.contentWidth) : 1
            width: Math.max(40, scrollBar.width * fraction)
            height: parent.height - 6
            y: 3
            x: row.contentWidth > row.width ? (scrollBar.width - width) * row.contentX / (row.contentWidth - row.width) : 0
            radius: height / 2
            color: thumbArea.pressed ? Theme.buttonPressed : Theme.separatorDark
        }
        MouseArea {
            id: thumbArea
            anchors.fill: parent
            preventStealing: true
            function scrollTo(x) {
                var free = scrollBar.width - thumb.width
                if (free <= 0)
                    return
                var f = Math.max(0, Math.min(1, (x - thumb.width / 2) / free))
                row.contentX = f * (row.contentWidth - row.width)
            }
            onPressed: scrollTo(mouse.x)
            onPositionChanged: scrollTo(mouse.x)
        }
    }
}
