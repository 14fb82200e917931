import QtQuick 2.15
import ParameterControl 1.0
import theme 1.0

// Pan or balance of a channel, -1 to 1: its own pan while the master uses
// the main pan, else its send pan towards the master. Offered only where a
// move pans the mix shown: the channel's own pan when it is the master or
// the master is the main output or a hybrid channel, its send pan when the
// master is a stereo pair. A mono mix has no pan to move. The strip hands
// in the channel, the master shown, the main output (its colour tints the
// main pan) and whether pan is locked by the access limits.
Item {
    id: pan
    objectName: "panSlider"

    property var channel: null
    property var masterChannel: null
    property var mainout: null
    property bool panLocked: false
    property bool isAuxSendsView: false
    property bool hideCap: false
    property real capGrowAmount: 0
    property var flickable: null

    signal touched()

    ParameterControl {
        id: binding
        parameter: pan.parameter
        onTouched: pan.touched()
    }

    readonly property var useMainPanParameter: masterChannel ? masterChannel.useLrPanParameter() : null
    readonly property bool usesMainPan: !useMainPanParameter || useMainPanParameter.value === true
    readonly property bool masterIsMatrix: masterChannel ? masterChannel.isMatrix() : false
    readonly property var parameter: {
        if (!channel)
            return null
        if (usesMainPan && !masterIsMatrix)
            return channel.panOrBalParameter()
        return channel.sendPanOrBalParameterForMasterChannel(masterChannel)
    }
    readonly property bool allowed: {
        if (!channel || !masterChannel || panLocked)
            return false
        if (channel.panOrBalParameter() !== null
                && (channel === masterChannel || masterChannel.isMainout() || masterChannel.isHybridChannel()))
            return true
        return masterChannel.isLinked && channel.sendPanOrBalParameterForMasterChannel(masterChannel) !== null
    }
    readonly property color tint: Theme.stripColour(usesMainPan ? mainout : masterChannel, Theme.sliderFill)

    visible: allowed && parameter !== null
    height: 32
    width: 200

    HorizontalSlider {
        id: body
        objectName: "panBody"
        anchors.fill: parent
        type: "CenterFill"
        min: 0
        max: 1
        value: pan.parameter ? binding.position : 0.5
        fillColor: pan.tint
        hideCap: pan.hideCap
        capGrowAmount: pan.capGrowAmount
        onPressed: binding.touch()
        // -1 + 2p; the parameter clamps.
        onValueUpdated: binding.value = -1 + 2 * newValue
        onResetSlider: binding.reset()
    }
    Rectangle {
        // The centre mark.
        anchors.horizontalCenter: parent.horizontalCenter
        width: Theme.hairline
        height: parent.height
        color: Theme.unnamedText
        z: -0.5
    }
}
