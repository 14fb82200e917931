import QtQuick 2.15
import RootPresenter 1.0
import theme 1.0

// The mixes to choose from: one button per master of the mixer (the left
// channel of a linked pair; none for masters hidden by an access limit), in
// two columns. The current master is filled with its colour.
SelectorPanel {
    id: selector
    objectName: "mixSelector"

    property var device: null
    readonly property var presenter: device ? device.presenter : null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property int columns: WindowValues.showPhoneUI && !WindowValues.isPortrait ? (device ? device.phoneMixSelectorColumns : 4) : 2

    title: "MIX"
    panelWidth: WindowValues.tabletMixSelectorWidth
    // At least one master is not hidden by an access limit; read again when
    // a limit or the mixer changes.
    property int limitRevision: 0
    readonly property bool anyMasterAllowed: {
        limitRevision
        device
        return !_channelAccess._allMastersChannelsLimited()
    }
    allowed: anyMasterAllowed
    Connections {
        target: _accessLimits
        function onChannelLimitDidChange() { selector.limitRevision++ }
    }

    function limited(channel) {
        var limit = _channelAccess.getAccessLimitForChannel(channel)
        if (limit && limit.enabled)
            return true
        if (channel.isLinked && channel.isLeftChannel()) {
            var partner = _channelAccess.getAccessLimitForChannel(channel.rightChannel())
            return partner !== null && partner.enabled
        }
        return false
    }
    function choose(channel) {
        if (!presenter)
            return
        var wasSelected = presenter.selectedChannel
        presenter.masterChannel = channel
        if (channel.isMatrix() && wasSelected !== channel)
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
        if (!alwaysShown)
            close()
    }

    Grid {
        id: grid
        width: parent.width
        columns: selector.columns
        spacing: Theme.spacingSmall
        readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
        Repeater {
            model: selector.channelModel ? selector.channelModel.numberOfMasterChannels() : 0
            ChannelButton {
                readonly property var master: selector.channelModel.masterChannelAtIndex(index)
                channel: master
                owner: selector
                width: grid.cellWidth
                visible: master !== null && !(master.isLinked && master.isRightChannel()) && !selector.limited(master)
                selected: selector.presenter !== null && selector.presenter.masterChannel === master
                onChosen: selector.choose(master)
            }
        }
    }
}
