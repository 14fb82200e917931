import QtQuick 2.15
import controls 1.0
import theme 1.0

// The 31 bands of a graphic EQ as vertical sliders over the analyser, with
// their frequencies below and the scale at both sides. In draw mode a drag
// across the sliders sets every band under the finger to the finger's
// height, and bands the finger skipped (up to 9) on the straight line
// between the two it touched.
Item {
    id: geq
    objectName: "graphicEqualizer"

    property var device: null
    property var channel: null
    property bool drawMode: false
    property bool analyserOn: false
    property bool spectrumMode: false
    // The double-width form keeps the bars in spectrum mode.
    property bool barsInSpectrumMode: false

    readonly property var presenter: device ? device.presenter : null
    readonly property var enableParameter: channel ? channel.geqEnableParameter() : null
    readonly property bool geqOn: enableParameter ? enableParameter.value === true : false
    readonly property var names: ["20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250",
        "315", "400", "500", "630", "800", "1k", "1k25", "1k6", "2k", "2k5", "3k15", "4k", "5k", "6k3", "8k",
        "10k", "12k5", "16k", "20k"]
    readonly property var scaleTexts: ["+12", "+8", "+4", "0", "-4", "-8", "-12"]
    readonly property real scaleWidth: 30
    readonly property real labelHeight: 22
    readonly property real knobHeight: 20
    readonly property real bandWidth: screen.width / 31
    // The bands skipped between two touched bands that are filled in.
    readonly property int maximumSkipped: 9

    // The stroke: the band and value touched last, -1 before the first.
    property int lastBand: -1
    property real lastValue: 0

    function parameterOf(band) {
        return channel ? channel.geqGainParameter(band) : null
    }
    function bandAt(x) {
        return Math.max(0, Math.min(30, Math.floor(x / bandWidth)))
    }
    // The value a slider of the screen's height shows at height y.
    function valueAt(parameter, y) {
        var f = (y - knobHeight / 2) / (screen.height - knobHeight)
        f = Math.max(0, Math.min(1, f))
        return parameter.max - (parameter.max - parameter.min) * f
    }
    function drawTo(x, y) {
        var band = bandAt(x)
        var parameter = parameterOf(band)
        if (!parameter)
            return
        var value = valueAt(parameter, y)
        if (lastBand >= 0 && band !== lastBand) {
            var skipped = Math.abs(band - lastBand) - 1
            if (skipped > 0 && skipped <= maximumSkipped) {
                var step = band > lastBand ? 1 : -1
                for (var i = 1; i <= skipped; ++i) {
                    var between = parameterOf(lastBand + i * step)
                    if (between)
                        between.value = lastValue + i / (skipped + 1) * (value - lastValue)
                }
            }
        }
        if (band !== lastBand && presenter)
            presenter.setSelectedChannelFromParameter(parameter)
        parameter.value = value
        lastBand = band
        lastValue = value
    }
    function endStroke() {
        lastBand = -1
    }

    // Scale at both sides.
    Repeater {
        model: geq.scaleTexts.length * 2
        delegate: Text {
            textFormat: Text.PlainText
            readonly property int row: index % geq.scaleTexts.length
            readonly property bool atRight: index >= geq.scaleTexts.length
            x: atRight ? screen.x + screen.width + 2 : 0
            width: geq.scaleWidth - 2
            y: screen.y + geq.knobHeight / 2 + (screen.height - geq.knobHeight) * row / (geq.scaleTexts.length - 1) - height / 2
            horizontalAlignment: atRight ? Text.AlignLeft : Text.AlignRight
            text: geq.scaleTexts[row]
            color: Theme.faderScaleText
            font.pixelSize: Theme.fontSmall
        }
    }

    Rectangle {
        id: screen
        objectName: "geqScreen"
        x: geq.scaleWidth
        width: geq.width - 2 * geq.scaleWidth
        height: geq.height - geq.labelHeight
        color: Theme.geqScreen
        radius: Theme.radiusSmall
        clip: true

        // Scale lines behind everything.
        Repeater {
            model: geq.scaleTexts.length
            delegate: Rectangle {
                x: 0
                width: screen.width
                height: Theme.hairline
                y: geq.knobHeight / 2 + (screen.height - geq.knobHeight) * index / (geq.scaleTexts.length - 1)
                color: index === 3 ? Theme.geqZeroLine : Theme.geqScaleLine
            }
        }
        RtaBars {
            device: geq.device
            anchors.fill: parent
            visible: geq.analyserOn && (!geq.spectrumMode || geq.barsInSpectrumMode)
        }
        Loader {
            anchors.fill: parent
            active: geq.analyserOn && geq.spectrumMode && !geq.barsInSpectrumMode
            sourceComponent: Spectrogram {
                rtaManager: geq.device ? geq.device.rtaManager : null
                opacity: 0.85
            }
        }

        Repeater {
            id: sliders
            model: geq.channel ? 31 : 0
            delegate: GeqSlider {
                objectName: "geqBand" + index
                x: geq.bandWidth * index + (geq.bandWidth - width) / 2
                width: Math.min(geq.bandWidth - 2, 26)
                height: screen.height
                parameter: geq.parameterOf(index)
                greyedOut: !geq.geqOn
                touchEnabled: !geq.drawMode
                onTouched: if (geq.presenter && parameter) geq.presenter.setSelectedChannelFromParameter(parameter)
            }
        }

        MouseArea {
            objectName: "geqDrawArea"
            anchors.fill: parent
            enabled: geq.drawMode
            preventStealing: true
            onPressed: geq.drawTo(mouse.x, mouse.y)
            onPositionChanged: if (pressed) geq.drawTo(mouse.x, mouse.y)
            onReleased: geq.endStroke()
            onCanceled: geq.endStroke()
        }
    }

    Repeater {
        model: geq.names
        delegate: Text {
            textFormat: Text.PlainText
            x: screen.x + geq.bandWidth * index
            y: screen.y + screen.height + 2
            width: geq.bandWidth
            horizontalAlignment: Text.AlignHCenter
            text: modelData
            color: Theme.faderScaleText
            font.pixelSize: Math.min(Theme.fontSmall, geq.bandWidth * 0.4)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
        }
    }
}
