import QtQuick 2.15
import EqualizerWidget 1.0
import theme 1.0

// The parametric EQ editor: the curve on the EQ screen with its scales, the
// six band handles and, when the EQ view asks for it, the analyser behind.
Image {
    id: editor
    objectName: "parametricEqualizer"

    property var device: null
    property var channel: null
    property alias widget: curve
    // The current mixer's analyser: the bars (or, in spectrum mode, the
    // spectrogram) show while it is on for the channel on view.
    readonly property var rtaManager: device ? device.rtaManager : null
    property bool analyserOn: rtaManager ? rtaManager.rtaEnabled : false
    property bool spectrumMode: false
    // Handle indexes, bottom first; the last touched is on top.
    property var stackOrder: [5, 4, 3, 2, 1, 0]
    property int selectedIndex: -1
    property real pressOffsetX: 0
    property real pressOffsetY: 0
    readonly property real handleSize: 30

    height: 220
    source: "qrc:/images/backgrounds/eq_screen-opaque.jpg"
    fillMode: Image.Stretch

    readonly property var presenter: device ? device.presenter : null
    readonly property var readout: device ? device.readoutViewModel : null

    function setEqGraphTouch(on) {
        if (readout)
            readout.isEqGraphTouch = on
    }
    function selectChannelOf(parameter) {
        if (presenter)
            presenter.setSelectedChannelFromParameter(parameter)
    }
    function handleVisible(i) {
        if (!channel)
            return false
        if (i === 0)
            return channel.hasHighPassFilter()
        if (i === 5)
            return channel.hasLowPassFilter()
        return true
    }
    function handleCentre(i) {
        var knob = curve.knobAtIndex(i)
        var f = knob && knob.frequencyParameter ? knob.frequencyParameter.value : 20
        var g = knob && knob.gainParameter ? knob.gainParameter.value : 0
        return Qt.point(curve.frequency2point(f), curve.gain2point(g))
    }
    // The topmost visible handle under a point of the curve item, or -1.
    function handleAt(x, y) {
        for (var n = stackOrder.length - 1; n >= 0; --n) {
            var i = stackOrder[n]
            if (!handleVisible(i))
                continue
            var c = handleCentre(i)
            var r = handleSize / 2 * (i === selectedIndex ? 1.8 : 1)
            if (Math.abs(x - c.x) <= r && Math.abs(y - c.y) <= r)
                return i
        }
        return -1
    }
    function bringToTop(i) {
        var order = stackOrder.filter(function (k) { return k !== i })
        order.push(i)
        stackOrder = order
    }
    function changeQ(i, up) {
        var knob = curve.knobAtIndex(i)
        if (!knob || !knob.qParameter || !knob.isParametricType())
            return
        knob.qParameter.value = up ? knob.qParameter.value / 1.1 : knob.qParameter.value * 1.1
    }
    function release() {
        setEqGraphTouch(false)
        selectedIndex = -1
    }

    // Scales
    Repeater {
        model: 14
        Text {
            readonly property int row: index % 7
            x: index < 7 ? editor.width * 0.008 : editor.width * 0.975
            y: editor.height * (0.065 + 0.138 * row) - height / 2
            text: Math.abs(3 - row) * 5
            font.pixelSize: Theme.fontTiny
            color: Theme.eqScaleText
        }
    }
    Repeater {
        model: ["20 Hz", "50", "100", "500", "1k", "5k", "10k", "20k"]
        Text {
            textFormat: Text.PlainText
            readonly property var centres: [0.036, 0.160, 0.255, 0.470, 0.566, 0.783, 0.876, 0.970]
            x: editor.width * centres[index] - width / 2
            y: editor.height * 0.94 - height / 2
            text: modelData
            font.pixelSize: Theme.fontTiny
            color: Theme.eqScaleText
        }
    }

    Item {
        id: box
        x: editor.width * 0.0365
        y: editor.height * 0.0755
        width: Math.max(editor.width - 0.068 * editor.width, 50)
        height: Math.max(editor.height - 0.155 * editor.height, 50)
        clip: true

        // Analyser bars behind the curve, with their held peaks.
        RtaBars {
            objectName: "analyserBars"
            device: editor.device
            anchors.fill: parent
            visible: editor.analyserOn && !editor.spectrumMode && editor.device !== null
        }
        Loader {
            objectName: "spectrogramLoader"
            anchors.fill: parent
            active: editor.analyserOn && editor.spectrumMode
            sourceComponent: Component {
                Spectrogram {
                    objectName: "eqSpectrogram"
                    rtaManager: editor.rtaManager
                }
            }
        }

        EqualizerWidget {
            id: curve
            objectName: "eqCurve"
            anchors.fill: parent
            lineWidth: 4
            channel: editor.channel
            clip: true
            onWidthChanged: if (editor.visible) resetEqualizer()
            onHeightChanged: if (editor.visible) resetEqualizer()
        }
    }

    // The handles over the curve, drawn whole at the edges of the graph (20 Hz,
    // 20 kHz, +-15 dB), and where they are grabbed: the same box, unclipped,
    // the touch area reaching a handle's width beyond it.
    Item {
        id: handleLayer
        x: box.x
        y: box.y
        width: box.width
        height: box.height

        Repeater {
            id: handles
            model: 6
            Image {
                id: handle
                objectName: "eqHandle" + index
                readonly property var knob: curve.knobAtIndex(index)
                readonly property bool selected: editor.selectedIndex === index
                readonly property bool enabledBand: knob && knob.enableParameter ? knob.enableParameter.value === true : false
                readonly property real centreX: {
                    curve.width; // follow resizes
                    var f = knob && knob.frequencyParameter ? knob.frequencyParameter.value : 20
                    return curve.frequency2point(f)
                }
                readonly property real centreY: {
                    curve.height;
                    var g = knob && knob.gainParameter ? knob.gainParameter.value : 0
                    return curve.gain2point(g)
                }
                visible: editor.handleVisible(index)
                width: editor.handleSize * (selected ? 1.8 : 1)
                height: width
                x: centreX - width / 2
                y: centreY - height / 2
                z: editor.stackOrder.indexOf(index)
                smooth: true
                // Drawn no larger than a selected handle.
                sourceSize: Qt.size(editor.handleSize * 1.8, editor.handleSize * 1.8)
                source: "qrc:/images/peq_icons/eq_slider_" + (index === 0 ? "hpf" : index === 5 ? "lpf" : index)
                        + (selected ? "_gng" : enabledBand ? "_default" : "_disabled") + ".png"
            }
        }

        MouseArea {
            id: touch
            objectName: "eqTouchArea"
            anchors.fill: parent
            // Half a selected handle beyond the graph on every side.
            anchors.margins: -editor.handleSize * 0.9
            z: 10
            preventStealing: true
            // Pointer positions in the handles' coordinates.
            function layerX(x) { return x + touch.x }
            function layerY(y) { return y + touch.y }
            onPressed: {
                var x = layerX(mouse.x), y = layerY(mouse.y)
                var i = editor.handleAt(x, y)
                if (i < 0) {
                    mouse.accepted = false
                    return
                }
                editor.selectedIndex = i
                editor.bringToTop(i)
                var c = editor.handleCentre(i)
                editor.pressOffsetX = x - c.x
                editor.pressOffsetY = y - c.y
                var knob = curve.knobAtIndex(i)
                editor.selectChannelOf(knob.frequencyParameter)
                if (!WindowValues.isDesktop)
                    editor.setEqGraphTouch(true)
            }
            onPositionChanged: {
                if (editor.selectedIndex < 0)
                    return
                var knob = curve.knobAtIndex(editor.selectedIndex)
                if (knob.frequencyParameter)
                    knob.frequencyParameter.value = curve.point2frequency(layerX(mouse.x) - editor.pressOffsetX)
                if (knob.gainParameter)
                    knob.gainParameter.value = curve.point2gain(layerY(mouse.y) - editor.pressOffsetY)
            }
            onDoubleClicked: {
                var i = editor.handleAt(layerX(mouse.x), layerY(mouse.y))
                if (i >= 0) {
                    var knob = curve.knobAtIndex(i)
                    if (knob.gainParameter)
                        knob.gainParameter.value = knob.gainParameter.defaultValue
                }
                editor.release()
            }
            onReleased: editor.release()
            onCanceled: editor.release()
            onWheel: {
                var i = editor.handleAt(layerX(wheel.x), layerY(wheel.y))
                if (i >= 0)
                    editor.changeQ(i, wheel.angleDelta.y > 0)
                else
                    wheel.accepted = false
            }
        }

        PinchArea {
            anchors.fill: parent
            z: 9
            property int pinched: -1
            property real lastScale: 1
            onPinchStarted: {
                var best = -1, bestDistance = Infinity
                for (var i = 1; i <= 4; ++i) {
                    var c = editor.handleCentre(i)
                    var dx = c.x - pinch.center.x, dy = c.y - pinch.center.y
                    var d = 2 * dx * dx + dy * dy
                    if (d < bestDistance) {
                        bestDistance = d
                        best = i
                    }
                }
                pinched = best
                lastScale = 1
                editor.setEqGraphTouch(false)
            }
            onPinchUpdated: {
                var scale = Math.max(0.1, Math.min(10, pinch.scale))
                if (pinched < 0 || scale === lastScale)
                    return
                editor.changeQ(pinched, scale > lastScale)
                lastScale = scale
            }
            onPinchFinished: pinched = -1
        }
    }
}
