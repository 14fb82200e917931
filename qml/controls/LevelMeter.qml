import QtQuick 2.15
import theme 1.0

// A level meter bound to a meter parameter through its meter presenter:
// the displayed level (rising at once, falling smoothly) as a bar on the
// channel-strip meter scale, with the held peak as a line and the clip lamp
// when asked for. Vertical by default; horizontal bars fill from the left.
Item {
    id: meter
    objectName: "levelMeter"

    property var meterParameter: null
    property bool vertical: true
    property bool showPeak: true
    property bool showClip: false
    property color levelColor: Theme.meterLevel
    property color trackColor: Theme.meterTrack

    readonly property var presenter: meterParameter ? _meterpresentermanager.presenterForParameter(meterParameter) : null
    readonly property real level: presenter ? Math.max(0, Math.min(1, presenter.percentValue)) : 0
    readonly property real peak: presenter ? Math.max(0, Math.min(1, presenter.percentPeakValue)) : 0
    readonly property real clipHeight: showClip ? (vertical ? width : height) : 0

    width: vertical ? 6 : 100
    height: vertical ? 100 : 6

    Rectangle {
        id: track
        x: meter.vertical ? 0 : 0
        y: meter.vertical ? meter.clipHeight + (meter.showClip ? 1 : 0) : 0
        width: meter.vertical ? meter.width : meter.width - meter.clipHeight - (meter.showClip ? 1 : 0)
        height: meter.vertical ? meter.height - y : meter.height
        color: meter.trackColor
        radius: 1

        Rectangle {
            objectName: "meterLevel"
            x: 0
            y: meter.vertical ? track.height * (1 - meter.level) : 0
            width: meter.vertical ? track.width : track.width * meter.level
            height: meter.vertical ? track.height * meter.level : track.height
            color: meter.levelColor
            radius: 1
        }
        Rectangle {
            visible: meter.showPeak && meter.peak > 0
            x: meter.vertical ? 0 : Math.min(track.width - 2, track.width * meter.peak)
            y: meter.vertical ? Math.max(0, track.height * (1 - meter.peak)) : 0
            width: meter.vertical ? track.width : 2
            height: meter.vertical ? 2 : track.height
            color: Theme.meterHot
        }
    }
    Rectangle {
        visible: meter.showClip
        x: meter.vertical ? 0 : meter.width - meter.clipHeight
        width: meter.vertical ? meter.width : meter.clipHeight
        height: meter.vertical ? meter.clipHeight : meter.height
        radius: 1
        color: meter.presenter && meter.presenter.meterClipping ? Theme.muteHard : meter.trackColor
    }
}
