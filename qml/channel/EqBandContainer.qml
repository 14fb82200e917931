import QtQuick 2.15
import OrvEnums 1.0
import controls 1.0
import theme 1.0

// One band of the modern EQ, bound to the EQ item's knob of that band:
// "Q" (hidden for a shelf), "F" and a centre-filled "G" that a double press
// returns to its default; bands 1 and 4 choose between shelf and bell. As a
// box (title above the sliders) or as one line (the desktop column).
Rectangle {
    id: box

    property var knob: null
    property int band: 1
    property color bandColor: Theme.eqBand1
    // "S"/"B" in place of "Shelf"/"Bell".
    property bool narrow: false
    property bool singleLine: false

    readonly property var presenter: _mixers.currentDevice ? _mixers.currentDevice.presenter : null
    readonly property var typeParameter: knob ? knob.typeParameter : null
    readonly property bool isParametric: !typeParameter || typeParameter.value === OrvEnums.EQ_PARAMETRIC
    readonly property bool hasShelfChoice: typeParameter !== null
    readonly property real rowHeight: singleLine ? height - 2 * Theme.spacingSmall : gButtonHeight + Theme.spacingSmall

    function touched(parameter) {
        if (presenter && parameter)
            presenter.setSelectedChannelFromParameter(parameter)
    }

    objectName: "eqBand" + band
    color: Theme.processingPanel
    radius: Theme.radiusNormal
    border.color: Theme.processingPanelBorder
    border.width: Theme.borderThin
    implicitHeight: singleLine ? gButtonHeight + 2 * Theme.spacingSmall
                               : title.height + 3 * (gButtonHeight + Theme.spacingSmall) + Theme.spacingNormal

    Rectangle {
        id: title
        width: box.singleLine ? 64 : box.width
        height: box.singleLine ? box.height : gButtonHeight + Theme.spacingSmall
        radius: Theme.radiusNormal
        color: box.bandColor
        Text {
            x: Theme.spacingNormal
            anchors.verticalCenter: parent.verticalCenter
            text: "Band " + box.band
            color: Theme.white
            font.pixelSize: Theme.fontMedium
            font.bold: true
        }
        // Square lower corners under the box's body.
        Rectangle {
            visible: !box.singleLine
            width: parent.width
            height: parent.radius
            anchors.bottom: parent.bottom
            color: parent.color
        }
    }
    HorizontalButtonGroup {
        id: shelfChoice
        objectName: "shelfChoice" + box.band
        visible: box.hasShelfChoice
        anchors.right: box.singleLine ? undefined : parent.right
        anchors.rightMargin: Theme.spacingSmall
        x: box.singleLine ? title.width + Theme.spacingSmall : 0
        y: box.singleLine ? Theme.spacingSmall : (title.height - height) / 2
        width: box.singleLine ? 70 : (box.narrow ? 60 : 104)
        height: box.singleLine ? box.rowHeight : gButtonHeight - 4
        textScale: 0.75
        buttonNames: box.narrow || box.singleLine ? ["S", "B"] : ["Shelf", "Bell"]
        selection: box.isParametric ? 1 : 0
        onSelectedButtonAtIndex: if (box.knob) box.knob.setIsShelf(newIndex === 0)
    }

    Flow {
        id: rows
        x: box.singleLine ? title.width + 70 + 2 * Theme.spacingSmall : Theme.spacingSmall
        y: box.singleLine ? Theme.spacingSmall : title.height + Theme.spacingSmall
        width: box.width - x - Theme.spacingSmall
        spacing: Theme.spacingSmall
        readonly property real rowWidth: box.singleLine ? (width - 2 * spacing) / 3 : width

        Repeater {
            model: [
                { letter: "Q", role: "q" },
                { letter: "F", role: "frequency" },
                { letter: "G", role: "gain" }
            ]
            delegate: Row {
                readonly property var parameter: !box.knob ? null
                    : modelData.role === "q" ? box.knob.qParameter
                    : modelData.role === "frequency" ? box.knob.frequencyParameter : box.knob.gainParameter
                visible: parameter !== null && (modelData.role !== "q" || box.isParametric)
                width: rows.rowWidth
                height: box.rowHeight
                spacing: Theme.spacingSmall
                Text {
                    width: 14
                    height: parent.height
                    text: modelData.letter
                    color: Theme.processingTitle
                    font.pixelSize: Theme.fontMedium
                    font.bold: true
                    verticalAlignment: Text.AlignVCenter
                }
                HorizontalParameterSlider {
                    objectName: "band" + box.band + "_" + modelData.role
                    width: parent.width - 14 - parent.spacing
                    height: box.singleLine ? parent.height : gButtonHeight
                    anchors.verticalCenter: parent.verticalCenter
                    parameter: parent.parameter
                    taper: modelData.role === "q" ? _tapers.eqQTaper()
                         : modelData.role === "frequency" ? _tapers.eqFrequencyTaper()
                         : _tapers.linearNegativeFifteenToFifteen()
                    type: modelData.role === "gain" ? "CenterFill" : "LeftFill"
                    fillColor: box.bandColor
                    hasParameterReadout: true
                    defaultValueOnDoublePress: modelData.role === "gain"
                    onTouched: box.touched(parameter)
                }
            }
        }
    }
}
