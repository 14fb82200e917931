import QtQuick 2.15
import controls 1.0
import theme 1.0

// An assignment of a channel to a master (a group or bus): toggles the
// channel's assignment parameter towards the master and is lit while it is
// on. Hidden where the mixer has no such assignment or for the right
// channel of a linked pair; disabled while the master (or the partner of a
// linked master) is hidden by an access limit.
StandardButton {
    id: button
    objectName: "assignChannelButton"

    // The channel assigned (input side) and the master it is assigned to.
    property var channel: null
    property var masterChannel: null
    // Master's short name unless the view shows the channel's.
    property bool labelIsChannel: false

    readonly property var parameter: channel && masterChannel ? channel.assignParameterForMasterChannel(masterChannel) : null
    readonly property bool assigned: parameter !== null && parameter.value === true
    readonly property bool masterLimited: {
        if (!masterChannel)
            return false
        var limit = _channelAccess.getAccessLimitForChannel(masterChannel)
        if (limit && limit.enabled)
            return true
        if (masterChannel.isLinked) {
            var partner = _channelAccess.getAccessLimitForChannel(masterChannel.linkChannel())
            return partner !== null && partner.enabled
        }
        return false
    }

    visible: parameter !== null && !(channel.isLinked && channel.isRightChannel())
    enabled: visible && !masterLimited
    text: labelIsChannel ? (channel ? channel.shortName : "") : (masterChannel ? masterChannel.shortName : "")
    darkStyle: true
    selected: assigned
    selectedColor: {
        var index = masterChannel ? masterChannel.colorIndexParameter() : null
        if (index)
            index.value
        return masterChannel && index && index.value !== -1 ? masterChannel.getBackgroundColor() : Theme.greenButton
    }
    selectedTextColor: _tolvanUtils.optimumTextColor(selectedColor)

    onClicked: if (parameter) parameter.value = !parameter.value
}
