import QtQuick 2.15
import FxPageModel 1.0
import controls 1.0
import theme 1.0

// One row of the effects view: its name and its control, a slider through
// the row's taper with the value's text beside it, two buttons writing the
// formatter's two values, or the sweep filter's five types.
Item {
    id: row

    property var parameter: null
    property string name: ""
    property int control: FxPageModel.SliderControl
    property var taper: null
    property var buttonNames: []
    property var buttonValues: []
    property color fillColor: Theme.sliderFill
    property real nameWidth: 116
    readonly property var controlItem: controlLoader.item

    signal touched()

    implicitHeight: Theme.fxRowHeight
    implicitWidth: 480

    Text {
        objectName: "fxRowName"
        textFormat: Text.PlainText
        width: row.nameWidth
        height: row.height
        text: row.name
        color: Theme.fxRowName
        font.pixelSize: Theme.fontMedium
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    Loader {
        id: controlLoader
        x: row.nameWidth + Theme.spacingLarge
        width: row.width - x
        height: row.height
        sourceComponent: row.control === FxPageModel.ButtonsControl ? buttonsComponent
                       : row.control === FxPageModel.SweepTypeControl ? sweepComponent
                       : sliderComponent
    }

    Component {
        id: sliderComponent
        HorizontalParameterSlider {
            objectName: "fxSlider"
            parameter: row.parameter
            taper: row.taper
            hasParameterReadout: true
            fillColor: row.fillColor
            onTouched: row.touched()
        }
    }
    Component {
        id: buttonsComponent
        HorizontalButtonGroup {
            objectName: "fxButtons"
            buttonNames: row.buttonNames
            disableNameReset: true
            darkStyle: true
            textScale: height > 0 ? Theme.fxButtonFont / (height * 0.6) : 1
            selection: row.parameter ? _parameterFormatter.selectionForParameter(row.parameter, row.parameter.value) : -1
            onSelectedButtonAtIndex: {
                row.touched()
                if (row.parameter)
                    row.parameter.value = row.buttonValues[newIndex]
            }
        }
    }
    Component {
        id: sweepComponent
        FxSweepTypeSelector {
            parameter: row.parameter
            onTouched: row.touched()
        }
    }
}
