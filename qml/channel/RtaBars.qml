import QtQuick 2.15
import theme 1.0

// The analyser behind a graph: one bar per band (31), each the level of the
// band's meter presenter on the channel-strip meter scale, with the held
// peak as a line unless the analyser peak hold is off.
Item {
    id: bars
    objectName: "rtaBars"

    property var device: null
    readonly property var model: device ? device.parameterModel : null
    readonly property bool peaksShown: _globalSettings.rtaPeakHold < 2
    property real gap: 1

    Repeater {
        model: bars.visible && bars.model ? 31 : 0
        delegate: Item {
            objectName: "rtaBar" + index
            readonly property var presenter: _meterpresentermanager.presenterForParameter(bars.model.rtaMeterBand(index))
            readonly property real level: presenter ? Math.max(0, Math.min(1, presenter.percentValue)) : 0
            readonly property real peak: presenter ? Math.max(0, Math.min(1, presenter.percentPeakValue)) : 0
            x: bars.width * index / 31
            width: bars.width / 31
            height: bars.height
            Rectangle {
                x: bars.gap / 2
                anchors.bottom: parent.bottom
                width: parent.width - bars.gap
                height: parent.height * parent.level
                color: Theme.analyserBar
                opacity: 0.8
            }
            Rectangle {
                objectName: "rtaPeak" + index
                visible: bars.peaksShown && parent.peak > 0
                x: bars.gap / 2
                y: parent.height * (1 - parent.peak)
                width: parent.width - bars.gap
                height: 2
                color: Theme.analyserPeak
            }
        }
    }
}
