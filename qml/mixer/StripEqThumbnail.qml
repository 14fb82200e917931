import QtQuick 2.15
import EqualizerWidget 1.0
import channel 1.0
import theme 1.0

// The EQ box of a strip: the graphic EQ's bars for channels that have one,
// otherwise the parametric curve (modern model) or the vintage knobs of the
// low, mid and high gains (vintage model). Dimmed while the EQ is off.
Rectangle {
    id: thumbnail
    objectName: "eqThumbnail"

    property var channel: null
    signal tapped()

    readonly property bool hasGeq: channel ? channel.hasGraphicEqualizer() : false
    readonly property var enableParameter: channel ? channel.eqEnableParameter() : null
    readonly property var modelParameter: channel ? channel.eqModelParameter() : null
    readonly property bool vintage: modelParameter !== null && modelParameter.value === 1
    readonly property bool eqOn: hasGeq ? (channel.geqEnableParameter() !== null && channel.geqEnableParameter().value === true)
                                        : (enableParameter !== null && enableParameter.value === true)

    color: Theme.eqScreen
    border.width: Theme.hairline
    border.color: Theme.stripBoxBorder
    radius: Theme.radiusSmall
    antialiasing: false  // opaque: drawn unblended

    Loader {
        anchors.fill: parent
        anchors.margins: Theme.spacingTiny
        active: thumbnail.hasGeq
        sourceComponent: GraphicEqualizerThumbnail { channel: thumbnail.channel }
    }
    EqualizerWidget {
        objectName: "eqCurveThumbnail"
        anchors.fill: parent
        anchors.margins: Theme.spacingTiny
        visible: !thumbnail.hasGeq && !thumbnail.vintage
        channel: visible ? thumbnail.channel : null
        isChannelStrip: true
        lineWidth: 1.5
        // The curve runs on past the scale; the box shows what lies in it.
        clip: true
        opacity: thumbnail.eqOn ? 1 : 0.45
    }
    Loader {
        id: vintageKnobs
        readonly property bool wanted: thumbnail.visible && !thumbnail.hasGeq && thumbnail.vintage
        // Kept once built, hidden while not wanted: a strip handed the
        // channel of a mixer whose EQ is modern and back again (a switch
        // between mixers) does not build its knobs each time.
        property bool built: false
        onLoaded: built = true
        anchors.fill: parent
        anchors.margins: Theme.spacingTiny
        active: wanted || built
        visible: wanted
        sourceComponent: VintageEqualizerThumbnail {
            objectName: "vintageThumbnail"
            channel: thumbnail.channel
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: thumbnail.tapped()
    }
}
