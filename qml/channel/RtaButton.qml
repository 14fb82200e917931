import QtQuick 2.15
import controls 1.0
import theme 1.0

// The analyser button of the EQ pages: lit while the mixer's analyser runs
// for this channel; a press switches it off, or on for this channel. The
// narrow button beside it chooses between bars and spectrogram.
Row {
    id: control

    property var device: null
    property var channel: null
    readonly property var rta: device ? device.rtaManager : null
    readonly property bool on: rta ? rta.rtaEnabled : false

    spacing: -WindowValues.gButtonHeight * Theme.buttonCornerFraction  // the buttons overlap by a corner
    height: WindowValues.gButtonHeight

    function toggle() {
        if (!rta)
            return
        if (on) {
            rta.setRtaEnabled(false)
            return
        }
        // On for another channel (RTA follow off) the manager would keep
        // it there; start over for this one. Only the analyser's input is
        // sent then.
        rta.turnOffRta()
        rta.setRtaEnabled(true, channel)
    }

    StandardButton {
        objectName: "rtaButton"
        width: 112
        height: parent.height
        text: rtaPopover.spectrumMode ? "Spectrum" : "RTA"
        selected: control.on
        onClicked: control.toggle()
    }
    StandardButton {
        id: selector
        objectName: "rtaSelector"
        width: height * 1.4
        height: parent.height
        hasDisclosure: true
        onClicked: {
            var point = selector.mapToItem(rtaPopover, selector.width / 2, selector.height)
            rtaPopover.pointDirection = "Top"
            rtaPopover.pointLocation = Qt.point(point.x, point.y)
            rtaPopover.shown = true
        }
    }
}
