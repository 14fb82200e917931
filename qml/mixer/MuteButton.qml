import QtQuick 2.15
import controls 1.0
import theme 1.0

// The mute of a strip under the master whose mix is shown. It works on the
// channel's own mute while the master follows the main mute (no send mute
// towards it, "Use LR Mute" on, or a post-fader send), else on the
// channel's send mute to that master. Lit red while muted: hard by its own
// switch, soft through an enabled mute group or a muted VCA it belongs to
// (own mute only); the hard colour wins.
StandardButton {
    id: button
    objectName: "muteButton"

    property var channel: null
    property var masterChannel: null
    // "M" / "AM" instead of the words.
    property bool small: false

    readonly property var device: channel ? channel.getDevice() : null
    readonly property var sendMute: channel && masterChannel && masterChannel !== channel
                                    ? channel.sendMuteParameterForMasterChannel(masterChannel) : null
    readonly property var useLrMute: masterChannel ? masterChannel.useLrMuteParameter() : null
    readonly property var sendSource: masterChannel ? masterChannel.sendSourceParameter() : null
    readonly property bool worksOnOwnMute: sendMute === null
                                           || (useLrMute !== null && useLrMute.value === true)
                                           || (sendSource !== null && sendSource.value === 0 /* post-fader */)
    readonly property var parameter: !channel ? null : worksOnOwnMute ? channel.muteParameter() : sendMute
    readonly property bool hardMuted: parameter !== null && parameter.value === true
    readonly property bool softMuted: {
        if (!worksOnOwnMute || !channel || !device)
            return false
        var model = device.channelModel
        var parameters = device.parameterModel
        var groups = Math.min(model.numberOfMuteGroups(), channel.numberOfMuteGroupAssignParameters())
        for (var g = 0; g < groups; ++g) {
            var assign = channel.muteGroupAssignParameter(g)
            var enable = parameters.mutegroupEnable(g)
            if (assign && assign.value === true && enable && enable.value === true)
                return true
        }
        var vcas = Math.min(model.numberOfVcas(), channel.numberOfVcaAssignParameters())
        for (var v = 0; v < vcas; ++v) {
            var vcaAssign = channel.vcaAssignParameter(v)
            var vcaMute = model.vca(v).muteParameter()
            if (vcaAssign && vcaAssign.value === true && vcaMute && vcaMute.value === true)
                return true
        }
        return false
    }
    readonly property bool worksOnSendMute: !worksOnOwnMute
    readonly property bool sendToFx: worksOnSendMute && masterChannel && masterChannel.isFxSend()
    // A send mute is not the user's to change while "Channel Mute" is on.
    readonly property bool limited: worksOnSendMute && _accessLimits.channelMute().enabled

    visible: parameter !== null && !limited
    enabled: visible
    text: small ? (worksOnSendMute ? "AM" : "M") : (!worksOnSendMute ? "Mute" : sendToFx ? "FX Mute" : "Aux Mute")
    darkStyle: true
    selected: hardMuted || softMuted
    selectedColor: hardMuted ? Theme.muteHard : Theme.muteSoft
    textScale: 0.8

    onClicked: if (parameter) parameter.value = !parameter.value
}
