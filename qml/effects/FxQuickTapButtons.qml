import QtQuick 2.15
import theme 1.0

// The quick access panel's tap buttons of one FX return, shown while it
// holds a delay: the first feeds its row 2, the second its row 3; "Tap" for
// the mono and tape echo delays (which have one), "Tap L" and "Tap R" for
// the stereo and ping pong delays, "Tap 1" and "Tap 2" for the multitap.
Row {
    id: taps
    objectName: "fxQuickTaps_" + fxReturn.fxIndex

    property alias fxIndex: fxReturn.fxIndex
    property alias device: fxReturn.device
    readonly property alias fxType: fxReturn.fxType
    readonly property var labels: labelsFor(fxReturn.fxType)

    function labelsFor(type) {
        var table = { 11: ["Tap"], 12: ["Tap"], 13: ["Tap L", "Tap R"], 14: ["Tap L", "Tap R"], 15: ["Tap 1", "Tap 2"] }
        return table[type] || []
    }

    spacing: Theme.spacingSmall

    FxReturnState { id: fxReturn }

    Repeater {
        model: taps.labels.length
        FxTapButton {
            objectName: "quickTap_" + taps.fxIndex + "_" + index
            parameter: fxReturn.fxModel ? fxReturn.fxModel.parameterAt(taps.fxIndex, fxReturn.fxType, 2 + index) : null
            label: taps.labels[index]
            selectedColor: fxReturn.colour
            normalColor: Theme.fxTapIdle
            width: 64
            height: WindowValues.gButtonHeight
        }
    }
}
