import QtQuick 2.15
import Preset 1.0
import controls 1.0
import theme 1.0

// The graphic EQ page: the enable, presets, the analyser, "2X" for the
// double-width form and "Draw" for drawing a curve across the bands.
ChannelDetailView {
    id: page
    objectName: "graphicEqualizerView"

    property var device: null
    readonly property var rta: device ? device.rtaManager : null
    readonly property bool analyserOn: rta ? rta.rtaEnabled : false
    // A tablet in portrait too narrow for 31 sliders always shows the
    // double width.
    readonly property bool doubleWidthForced: !WindowValues.isDesktop && WindowValues.isPortrait && width < WindowValues.minTabletWidth
    property bool doubleWidthChosen: false
    readonly property bool doubleWidth: doubleWidthForced || doubleWidthChosen
    property bool drawMode: false
    readonly property real margin: Theme.spacingNormal

    Row {
        id: header
        x: page.margin
        y: page.margin
        spacing: Theme.spacingNormal
        ParameterButton {
            objectName: "geqEnableButton"
            width: 120
            text: "Graphic EQ"
            parameter: page.channel ? page.channel.geqEnableParameter() : null
        }
        PresetsButton {
            channel: page.channel
            presetType: Preset.PresetTypeGraphicEqualizer
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: page.margin
        y: page.margin
        spacing: Theme.spacingNormal
        RtaButton { device: page.device; channel: page.channel }
        StandardButton {
            objectName: "doubleWidthButton"
            width: 56
            text: "2X"
            selected: page.doubleWidth
            enabled: !page.doubleWidthForced
            alwaysFullOpacity: page.doubleWidthForced
            onClicked: page.doubleWidthChosen = !page.doubleWidthChosen
        }
        StandardButton {
            objectName: "drawButton"
            width: 72
            text: "Draw"
            visible: !page.doubleWidth
            selected: page.drawMode
            onClicked: page.drawMode = !page.drawMode
        }
    }

    Loader {
        id: sliders
        x: page.margin
        y: header.y + header.height + page.margin
        width: page.width - 2 * page.margin
        height: page.height - y - page.margin
        sourceComponent: page.doubleWidth ? doubleForm : singleForm
    }
    Component {
        id: singleForm
        GraphicEqualizer {
            device: page.device
            channel: page.channel
            drawMode: page.drawMode
            analyserOn: page.analyserOn
            spectrumMode: rtaPopover.spectrumMode
        }
    }
    Component {
        id: doubleForm
        DoubleGraphicEqualizer {
            device: page.device
            channel: page.channel
            analyserOn: page.analyserOn
            spectrumMode: rtaPopover.spectrumMode
        }
    }
}
