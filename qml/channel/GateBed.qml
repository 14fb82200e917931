import QtQuick 2.15
import DynamicsCurve 1.0
import theme 1.0

// The gate's transfer curve on a square graph (-80 to 0 dB both ways) with
// handles for threshold (T) and range (R), and the block's meters. The
// handle changed last lies on top; a press takes the range handle when it
// is on top and under the finger, and the threshold handle when it is under
// the finger and either no range handle was taken or the threshold sits
// within 5 dB of its minimum, so a threshold pushed all the way down stays
// reachable under the range handle.
Item {
    id: bed
    objectName: "gateBed"

    property var device: null
    property var channel: null

    readonly property var presenter: device ? device.presenter : null
    readonly property var enableParameter: channel ? channel.gateEnableParameter() : null
    readonly property var thresholdParameter: channel ? channel.gateThreshParameter() : null
    readonly property var rangeParameter: channel ? channel.gateRangeParameter() : null
    readonly property real thresholdMinimum: thresholdParameter ? thresholdParameter.min : -80
    readonly property bool stereo: channel ? channel.isLinked && !channel.isAlwaysLinked() : false
    readonly property var partner: stereo ? channel.rightChannel() : null
    readonly property alias graph: graph
    readonly property alias curve: curve

    property bool rangeOnTop: false
    property string taken: ""
    property real offsetY: 0

    Connections {
        target: bed.thresholdParameter
        function onValueChanged() { bed.rangeOnTop = false }
    }
    Connections {
        target: bed.rangeParameter
        function onValueChanged() { bed.rangeOnTop = true }
    }

    function pointOf(handle) {
        var p = handle === "range" ? curve.rangePoint : curve.thresholdPoint
        return Qt.point(p.x * graph.width, p.y * graph.height)
    }
    function isOn(handle, x, y) {
        var p = pointOf(handle)
        var reach = thresholdHandle.size * 0.75
        return Math.abs(x - p.x) <= reach && Math.abs(y - p.y) <= reach
    }
    function press(x, y) {
        taken = ""
        // The range handle when nothing covers it where the finger is.
        if (rangeParameter && isOn("range", x, y) && (rangeOnTop || !isOn("threshold", x, y)))
            taken = "range"
        if (thresholdParameter && isOn("threshold", x, y)
                && (taken === "" || thresholdParameter.value < thresholdMinimum + 5))
            taken = "threshold"
        if (taken === "")
            return false
        rangeOnTop = taken === "range"
        offsetY = y - pointOf(taken).y
        if (presenter)
            presenter.setSelectedChannelFromParameter(taken === "range" ? rangeParameter : thresholdParameter)
        return true
    }
    function dragTo(y) {
        var f = (y - offsetY) / graph.height
        if (taken === "threshold")
            thresholdParameter.value = curve.gateThresholdAt(f, thresholdMinimum)
        else if (taken === "range")
            rangeParameter.value = curve.gateRangeAt(f, thresholdMinimum, thresholdParameter.value)
    }

    Rectangle {
        id: graph
        objectName: "gateGraph"
        x: thresholdHandle.size / 2
        y: thresholdHandle.size / 2
        width: Math.max(40, Math.min(bed.height - thresholdHandle.size, bed.width - meters.width - Theme.spacingNormal - thresholdHandle.size))
        height: width
        color: Theme.dynamicsScreen
        border.color: Theme.processingPanelBorder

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
            objectName: "gateCurve"
            anchors.fill: parent
            clip: true
            kind: DynamicsCurve.Gate
            threshold: bed.thresholdParameter ? bed.thresholdParameter.value : -80
            range: bed.rangeParameter ? bed.rangeParameter.value : 0
            color: bed.enableParameter && bed.enableParameter.value === true ? Theme.dynamicsEnabled : Theme.dynamicsDisabled
            lineWidth: 3
        }
    }

    DynamicsHandle {
        id: rangeHandle
        objectName: "gateRangeHandle"
        centre: Qt.point(graph.x + curve.rangePoint.x * graph.width, graph.y + curve.rangePoint.y * graph.height)
        letter: "R"
        z: bed.rangeOnTop ? 2 : 1
        selected: bed.taken === "range"
        visible: bed.rangeParameter !== null
    }
    DynamicsHandle {
        id: thresholdHandle
        objectName: "gateThresholdHandle"
        centre: Qt.point(graph.x + curve.thresholdPoint.x * graph.width, graph.y + curve.thresholdPoint.y * graph.height)
        letter: "T"
        z: bed.rangeOnTop ? 1 : 2
        selected: bed.taken === "threshold"
        visible: bed.thresholdParameter !== null
    }

    MouseArea {
        objectName: "gateTouchArea"
        z: 3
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
        reductionMeter: bed.channel ? bed.channel.gateReductionMeterParameter() : null
        inputMeters: !bed.channel ? [] : bed.partner ? [bed.channel.gateInputMeterParameter(), bed.partner.gateInputMeterParameter()]
                                                     : [bed.channel.gateInputMeterParameter()]
        outputMeters: !bed.channel ? [] : bed.partner ? [bed.channel.gateOutputMeterParameter(), bed.partner.gateOutputMeterParameter()]
                                                      : [bed.channel.gateOutputMeterParameter()]
    }
}
