import QtQuick 2.15
import RootPresenter 1.0

// A horizontal slider bound to a parameter, through a taper or linearly,
// with an optional readout beside or below it.
Item {
    id: control
    objectName: "horizontalParameterSlider"

    property var parameter: null
    property var taper: null
    property bool hasParameterReadout: isDesktop
    property bool readoutBelow: false
    property real stepValue: 0
    property alias defaultValueOnDoublePress: body.defaultValueOnDoublePress
    property alias type: body.type
    property alias fillColor: body.fillColor
    property color color: "#111111"
    property real radius: 4
    property alias hideCap: body.hideCap
    property alias fillInset: body.fillInset
    property real borderWidth: 0
    property color borderColor: "black"
    property var flickable: null
    property alias slider: body

    readonly property real readoutWidth: hasParameterReadout && !readoutBelow ? Math.max(70, width * 0.2) : 0

    height: 32
    width: 240

    function positionOf(value) {
        if (!parameter)
            return 0
        if (taper)
            return taper.percentFromValue(value)
        return parameter.max > parameter.min ? (value - parameter.min) / (parameter.max - parameter.min) : 0
    }
    function setPosition(position) {
        if (!parameter) {
            console.warn("** warning: HorizontalParameterSlider parameter is null!")
            return
        }
        position = Math.max(0, Math.min(1, position))
        if (taper) {
            parameter.value = taper.valueFromPercent(position)
            return
        }
        var v = parameter.min + (parameter.max - parameter.min) * position
        if (stepValue > 0)
            v = stepValue * Math.floor(v / stepValue)
        parameter.value = v
    }

    HorizontalSlider {
        id: body
        objectName: "sliderBody"
        width: control.width - control.readoutWidth - (control.readoutWidth > 0 ? 8 : 0)
        height: control.hasParameterReadout && control.readoutBelow ? control.height / 2 : control.height
        min: 0
        max: 1
        value: control.parameter ? control.positionOf(control.parameter.value) : 0
        onPressed: {
            if (_rootPresenter.currentSlideover === RootPresenter.SLIDEOVER_EFFECTS)
                return
            var presenter = _mixers.currentDevice ? _mixers.currentDevice.presenter : null
            if (control.parameter && presenter && typeof presenter.setSelectedChannelFromParameter === "function")
                presenter.setSelectedChannelFromParameter(control.parameter)
        }
        onValueUpdated: control.setPosition(newValue)
        onResetSlider: if (control.parameter) control.parameter.value = control.parameter.defaultValue
    }
    Loader {
        active: control.hasParameterReadout
        x: control.readoutBelow ? 0 : body.width + 8
        y: control.readoutBelow ? body.height : 0
        width: control.readoutBelow ? control.width : control.readoutWidth
        height: control.readoutBelow ? control.height / 2 : control.height
        sourceComponent: Rectangle {
            color: "#1E1F22"
            radius: 3
            Text {
                objectName: "sliderReadout"
                anchors.centerIn: parent
                color: "white"
                font.pixelSize: Math.min(14, parent.height * 0.6)
                text: {
                    if (!control.parameter)
                        return ""
                    var f = typeof _parameterFormatter !== "undefined" && _parameterFormatter
                            && typeof _parameterFormatter.formatParameter === "function"
                            ? _parameterFormatter.formatParameter(control.parameter) : ""
                    return f !== "" ? f : Number(control.parameter.value).toFixed(1)
                }
            }
        }
    }
}
