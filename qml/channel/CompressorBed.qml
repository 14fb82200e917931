import QtQuick 2.15
import DynamicsCurve 1.0
import theme 1.0

// The compressor's transfer curve on a square graph (input left to right,
// output bottom to top, -80 to 0 dB) with handles for threshold (T), ratio
// (R) and make-up gain (G), and the block's meters beside it. A press takes
// the threshold handle first, then the gain, then the ratio; dragging it
// up or down writes the value the height gives.
Item {
    id: bed
    objectName: "compressorBed"

    property var device: null
    property var channel: null

    readonly property var presenter: device ? device.presenter : null
    readonly property var enableParameter: channel ? channel.compEnableParameter() : null
    readonly property var thresholdParameter: channel ? channel.compThreshParameter() : null
    readonly property var ratioParameter: channel ? channel.compRatioParameter() : null
    readonly property var gainParameter: channel ? channel.compGainParameter() : null
    readonly property var kneeParameter: channel ? channel.compKneeParameter() : null
    readonly property bool stereo: channel ? channel.isLinked && !channel.isAlwaysLinked() : false
    readonly property var partner: stereo ? channel.rightChannel() : null
    readonly property alias graph: graph
    readonly property alias curve: curve

    // The handle being dragged: "", "threshold", "ratio" or "gain".
    property string taken: ""
    property real offsetY: 0

    function parameterOf(handle) {
        return handle === "threshold" ? thresholdParameter : handle === "ratio" ? ratioParameter
             : handle === "gain" ? gainParameter : null
    }
    function pointOf(handle) {
        var p = handle === "threshold" ? curve.thresholdPoint : handle === "ratio" ? curve.ratioPoint : curve.gainPoint
        return Qt.point(p.x * graph.width, p.y * graph.height)
    }
    function handleAt(x, y) {
        var order = ["threshold", "gain", "ratio"]
        var reach = thresholdHandle.size * 0.75
        for (var i = 0; i < order.length; ++i) {
            if (!parameterOf(order[i]))
                continue
            var p = pointOf(order[i])
            if (Math.abs(x - p.x) <= reach && Math.abs(y - p.y) <= reach)
                return order[i]
        }
        return ""
    }
    function press(x, y) {
        taken = handleAt(x, y)
        if (taken === "")
            return false
        offsetY = y - pointOf(taken).y
        if (presenter)
            presenter.setSelectedChannelFromParameter(parameterOf(taken))
        return true
    }
    function dragTo(y) {
        var parameter = parameterOf(taken)
        if (!parameter)
            return
        var f = (y - offsetY) / graph.height
        if (taken === "threshold")
            parameter.value = curve.compressorThresholdAt(f)
        else if (taken === "ratio")
            parameter.value = curve.compressorRatioAt(f, thresholdParameter.value)
        else
            parameter.value = curve.compressorGainAt(f)
    }

    Rectangle {
        id: graph
        objectName: "compressorGraph"
        x: thresholdHandle.size / 2
        y: thresholdHandle.size / 2
        width: Math.max(40, Math.min(bed.height - thresholdHandle.size, bed.width - meters.width - Theme.spacingNormal - thresholdHandle.size))
        height: width
        color: Theme.dynamicsScreen
        border.color: Theme.processingPanelBorder

        // A line every 10 dB and the unity line.
        Repeater {
            model: 7
            delegate: Item {
                anchors.fill: parent
                Rectangle { x: graph.width * (index + 1) / 8; width: Theme.hairline; height: graph.height; color: Theme.dynamicsGrid }
                Rectangle { y: graph.height * (index + 1) / 8; height: Theme.hairline; width: graph.width; color: Theme.dynamicsGrid }
            }
        }
        DynamicsCurve {
            id: curve
            objectName: "compressorCurve"
            anchors.fill: parent
            clip: true
            kind: DynamicsCurve.Compressor
            threshold: bed.thresholdParameter ? bed.thresholdParameter.value : 0
            ratio: bed.ratioParameter ? bed.ratioParameter.value : 1
            gain: bed.gainParameter ? bed.gainParameter.value : 0
            knee: bed.kneeParameter ? bed.kneeParameter.value : DynamicsCurve.KneeHard
            color: bed.enableParameter && bed.enableParameter.value === true ? Theme.dynamicsEnabled : Theme.dynamicsDisabled
            lineWidth: 3
        }
    }

    DynamicsHandle {
        id: gainHandle
        objectName: "compressorGainHandle"
        centre: Qt.point(graph.x + curve.gainPoint.x * graph.width, graph.y + curve.gainPoint.y * graph.height)
        letter: "G"
        selected: bed.taken === "gain"
        visible: bed.gainParameter !== null
    }
    DynamicsHandle {
        id: ratioHandle
        objectName: "compressorRatioHandle"
        centre: Qt.point(graph.x + curve.ratioPoint.x * graph.width, graph.y + curve.ratioPoint.y * graph.height)
        letter: "R"
        selected: bed.taken === "ratio"
        visible: bed.ratioParameter !== null
    }
    DynamicsHandle {
        id: thresholdHandle
        objectName: "compressorThresholdHandle"
        centre: Qt.point(graph.x + curve.thresholdPoint.x * graph.width, graph.y + curve.thresholdPoint.y * graph.height)
        letter: "T"
        selected: bed.taken === "threshold"
        visible: bed.thresholdParameter !== null
    }

    MouseArea {
        objectName: "compressorTouchArea"
        x: 0
        y: 0
        width: graph.x + graph.width + thresholdHandle.size / 2
        height: graph.y + graph.height + thresholdHandle.size / 2
        preventStealing: true
        onPressed: mouse.accepted = bed.press(mouse.x - graph.x, mouse.y - graph.y)
        onPositionChanged: if (bed.taken !== "") bed.dragTo(mouse.y - graph.y)
        onReleased: bed.taken = ""
        onCanceled: bed.taken = ""
    }

    DynamicsMeters {
        id: meters
        x: graph.x + graph.width + thresholdHandle.size / 2 + Theme.spacingNormal
        y: graph.y
        height: graph.height
        reductionMeter: bed.channel ? bed.channel.compReductionMeterParameter() : null
        inputMeters: !bed.channel ? [] : bed.partner ? [bed.channel.compInputMeterParameter(), bed.partner.compInputMeterParameter()]
                                                     : [bed.channel.compInputMeterParameter()]
        outputMeters: !bed.channel ? [] : bed.partner ? [bed.channel.compOutputMeterParameter(), bed.partner.compOutputMeterParameter()]
                                                      : [bed.channel.compOutputMeterParameter()]
    }
}
