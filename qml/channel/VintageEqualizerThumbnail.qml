import QtQuick 2.15
import controls 1.0
import theme 1.0

// The vintage EQ of a strip: the gain knobs of the low, mid and high bands
// (bands 0, 1 and 3). A picture only; the strip takes the taps.
Rectangle {
    id: thumbnail
    objectName: "vintageEqualizerThumbnail"

    property var channel: null
    readonly property var enableParameter: channel ? channel.eqEnableParameter() : null
    readonly property bool eqOn: enableParameter ? enableParameter.value === true : false

    width: 93
    height: 40
    color: Theme.vintagePanel
    radius: Theme.radiusSmall

    Row {
        anchors.centerIn: parent
        spacing: Math.max(0, (thumbnail.width - 3 * knobSize) / 4)
        readonly property real knobSize: Math.min(thumbnail.height - 4, (thumbnail.width - 8) / 3)
        enabled: false
        opacity: thumbnail.eqOn ? 1 : 0.45
        Repeater {
            model: [{ band: 0, colour: "red" }, { band: 1, colour: "green" }, { band: 3, colour: "blue" }]  // fixed: the knobs' collar pictures, not colours
            delegate: VintageEqKnob {
                objectName: "vintageThumbnailKnob" + modelData.band
                width: parent.knobSize
                height: parent.knobSize
                isThumbnail: true
                color: modelData.colour
                parameter: thumbnail.channel ? thumbnail.channel.eqGainParameter(modelData.band) : null
                taper: _tapers.eqGainTaper()
            }
        }
    }
}
