import QtQuick 2.15
import controls 1.0
import theme 1.0
import "Stepped.js" as Stepped

// One stepped frequency of a vintage EQ column: lit when it is the entry
// of the column nearest to the parameter's value (and the filter is on,
// where the column has an enable); a press writes its frequency (switching
// the filter on).
StandardButton {
    id: button

    property var device: null
    property var parameter: null
    property var enableParameter: null
    // The column's frequencies, ascending, and this button's place in them.
    property var values: []
    property int entry: 0

    readonly property var presenter: device ? device.presenter : null
    readonly property bool filterOn: enableParameter === null || enableParameter.value === true

    objectName: "vintageFrequency_" + text
    vintageStyle: true
    selectedColor: Theme.vintageButtonLit
    selectedTextColor: Theme.needleInk
    width: 84
    textScale: 0.7
    selected: parameter !== null && filterOn && Stepped.nearestIndex(values, parameter.value) === entry
    onClicked: {
        if (!parameter)
            return
        if (presenter)
            presenter.setSelectedChannelFromParameter(parameter)
        if (enableParameter && enableParameter.value !== true)
            enableParameter.value = true
        parameter.value = values[entry]
    }
}
