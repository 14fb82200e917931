import QtQuick 2.15
import controls 1.0
import theme 1.0
import "Stepped.js" as Stepped

// A vintage switch of fixed steps over a continuous parameter: it shows the
// step nearest to the parameter's value (a value exactly between two steps
// shows the higher); choosing a step points the readout at the parameter
// and writes the step's value.
Column {
    id: choice

    property var device: null

    property string title: ""
    property var parameter: null
    property var names: []
    property var values: []
    readonly property int selection: parameter ? Stepped.nearestIndex(values, parameter.value) : -1
    readonly property var presenter: device ? device.presenter : null

    spacing: Theme.spacingSmall
    width: 200
    visible: parameter !== null

    Text {
        textFormat: Text.PlainText
        width: choice.width
        horizontalAlignment: Text.AlignHCenter
        text: choice.title
        color: Theme.vintageLabel
        font.pixelSize: Theme.fontMedium
        font.bold: true
        font.letterSpacing: 1
    }
    HorizontalButtonGroup {
        id: group
        objectName: "stepped_" + choice.title
        width: choice.width
        textScale: 0.65
        vintageStyle: true
        disableNameReset: true
        buttonNames: choice.names
        selection: choice.selection
        onSelectedButtonAtIndex: {
            if (!choice.parameter)
                return
            if (choice.presenter)
                choice.presenter.setSelectedChannelFromParameter(choice.parameter)
            choice.parameter.value = choice.values[newIndex]
        }
    }
}
