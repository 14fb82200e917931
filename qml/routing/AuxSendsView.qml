import QtQuick 2.15
import channel 1.0
import controls 1.0
import theme 1.0

// The sends of an input-side channel: one level per send master the
// channel feeds (auxes, then FX sends), a linked pair of auxes once, a
// master hidden by an access limit not at all. They fill one column (three
// in desktop mode) and go onto numbered pages when they do not fit; once
// the sends have been touched, Page Up and Page Down turn the pages. The
// desktop's narrow layout shows it as a page of the channel view of its
// own.
ChannelDetailView {
    id: view
    objectName: "auxSendsView"

    property var device: null

    property int columns: WindowValues.isDesktop ? 3 : 1

    readonly property var channelModel: device ? device.channelModel : null
    // Bumped when a limit or a link changes which masters are shown.
    property int revision: 0
    Connections {
        target: _accessLimits
        function onChannelLimitDidChange() { view.revision++ }
    }
    readonly property var masters: {
        revision
        var list = []
        if (!channel || !channelModel)
            return list
        var count = channelModel.numberOfInputRoutingSends()
        for (var i = 0; i < count; ++i) {
            var master = channelModel.inputRoutingSendMaster(i)
            if (!master || !channel.sendFaderParameterForMasterChannel(master))
                continue
            if (master.isLinked && master.isRightChannel())
                continue
            if (_channelAccess._isChannelLimited(master))
                continue
            list.push(master)
        }
        return list
    }
    // The masters' link state changes which are shown.
    Repeater {
        model: view.channelModel ? view.channelModel.numberOfInputRoutingSends() : 0
        Item {
            readonly property var master: view.channelModel ? view.channelModel.inputRoutingSendMaster(index) : null
            readonly property bool linked: master ? master.isLinked : false
            onLinkedChanged: view.revision++
        }
    }

    readonly property real rowHeight: 48
    readonly property real headerHeight: 32
    readonly property int rowsPerColumn: Math.max(1, Math.floor((height - headerHeight - 2 * Theme.spacingNormal) / rowHeight))
    readonly property int perPage: rowsPerColumn * columns
    readonly property int pageCount: Math.max(1, Math.ceil(masters.length / perPage))
    property int page: 0
    onPageCountChanged: if (page >= pageCount) page = pageCount - 1
    onChannelChanged: page = 0

    color: Theme.routingPanel
    radius: Theme.radiusNormal
    border.color: Theme.routingPanelBorder

    // The channel view keeps the keyboard until the sends are touched;
    // the arrows still reach it from here.
    activeFocusOnTab: true
    Connections {
        target: view.swipeArea
        function onClicked() { view.forceActiveFocus() }
    }
    Keys.onPressed: {
        if (event.key === Qt.Key_PageDown && page < pageCount - 1) {
            page++
            event.accepted = true
        } else if (event.key === Qt.Key_PageUp && page > 0) {
            page--
            event.accepted = true
        }
    }

    Item {
        id: header
        x: Theme.spacingNormal
        y: Theme.spacingNormal
        width: parent.width - 2 * x
        height: view.headerHeight
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Sends"
            color: Theme.routingTitle
            font.pixelSize: Theme.fontMedium
            font.bold: true
        }
        Text {
            objectName: "noSendsText"
            visible: view.masters.length === 0
            anchors.centerIn: parent
            text: "No sends to show"
            color: Theme.routingLabel
            font.pixelSize: Theme.fontNormal
        }
        // Page choice: "1", "2", ...
        HorizontalButtonGroup {
            objectName: "sendPages"
            visible: view.pageCount > 1
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 44 * view.pageCount
            height: WindowValues.gButtonHeight
            darkStyle: true
            textScale: 0.7
            buttonNames: {
                var names = []
                for (var i = 0; i < view.pageCount; ++i)
                    names.push(String(i + 1))
                return names
            }
            selection: view.page
            onSelectedButtonAtIndex: {
                view.page = newIndex
                view.forceActiveFocus()
            }
        }
    }

    Grid {
        id: grid
        x: Theme.spacingNormal
        anchors.top: header.bottom
        anchors.topMargin: Theme.spacingNormal
        width: parent.width - 2 * x
        columns: view.columns
        flow: Grid.TopToBottom
        rows: view.rowsPerColumn
        columnSpacing: Theme.spacingLarge
        Repeater {
            model: view.masters.slice(view.page * view.perPage, (view.page + 1) * view.perPage)
            RoutingAuxSend {
                device: view.device
                width: (grid.width - (view.columns - 1) * grid.columnSpacing) / view.columns
                height: view.rowHeight
                channel: view.channel
                masterChannel: modelData
            }
        }
    }
}
