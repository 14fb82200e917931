import QtQuick 2.15
import FxPageModel 1.0
import controls 1.0
import theme 1.0

// The sweep filter's type as five positions standing for the values 1, 0,
// 2, 8 and 3 (HPF, LPF, PEQ, Bandpass, Shelf). A value that is none of them
// shows the first position.
HorizontalButtonGroup {
    id: selector
    objectName: "fxSweepType"

    property var parameter: null

    signal touched()

    FxPageModel { id: positions }

    buttonNames: positions.sweepTypeNames()
    disableNameReset: true
    darkStyle: true
    // Five names in a row's width: one size that fits "Bandpass".
    textScale: height > 0 ? (Theme.fxButtonFont - 1) / (height * 0.6) : 1
    selection: parameter ? positions.sweepTypePosition(Number(parameter.value)) : 0
    onSelectedButtonAtIndex: {
        selector.touched()
        if (parameter)
            parameter.value = positions.sweepTypeValue(newIndex)
    }
}
