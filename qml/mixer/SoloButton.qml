import QtQuick 2.15
import controls 1.0
import theme 1.0

// The solo of a strip: lit amber while soloed, a darker amber while a VCA
// it belongs to is soloed. Hidden while the "Channel Solo" limit is on.
StandardButton {
    id: button
    objectName: "soloButton"

    property var channel: null
    property bool small: false

    readonly property var device: channel ? channel.getDevice() : null
    readonly property var parameter: channel ? channel.soloParameter() : null
    readonly property bool hardSoloed: parameter !== null && parameter.value === true
    readonly property bool softSoloed: {
        if (!channel || !device)
            return false
        var model = device.channelModel
        var vcas = Math.min(model.numberOfVcas(), channel.numberOfVcaAssignParameters())
        for (var v = 0; v < vcas; ++v) {
            var assign = channel.vcaAssignParameter(v)
            var solo = model.vca(v).soloParameter()
            if (assign && assign.value === true && solo && solo.value === true)
                return true
        }
        return false
    }

    visible: parameter !== null && !_accessLimits.channelSolo().enabled
    enabled: visible
    text: small ? "S" : "Solo"
    darkStyle: true
    selected: hardSoloed || softSoloed
    selectedColor: hardSoloed ? Theme.soloHard : Theme.soloSoft
    selectedTextColor: Theme.black
    textScale: 0.8

    // Whoever shows whether any solo is on asks again.
    onSelectedChanged: if (device) device.channelModel.anySoloEnabledChanged()
    onClicked: if (parameter) parameter.value = !parameter.value
}
