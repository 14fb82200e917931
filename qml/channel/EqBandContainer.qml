import QtQuick 2.15
import OrvEnums 1.0
import controls 1.0
import theme 1.0

// One band of the modern EQ, bound to the EQ item's knob of that band:
// "Q" (hidden for a shelf), "F" and a centre-filled "G" that a double press
// returns to its default; bands 1 and 4 choose between shelf and bell.
Rectangle {
    id: box

    property var device: null
    property var knob: null
    property int band: 1
    property color bandColor: Theme.eqBand1
    // "S"/"B" in place of "Shelf"/"Bell".
    property bool narrow: false

    readonly property var presenter: device ? device.presenter : null
    readonly property var typeParameter: knob ? knob.typeParameter : null
    readonly property bool isParametric: !typeParameter || typeParameter.value === OrvEnums.EQ_PARAMETRIC
    readonly property real titleHeight: WindowValues.gButtonHeight + Theme.spacingSmall
    readonly property real rowHeight: WindowValues.gButtonHeight + Theme.spacingSmall

    function touched(parameter) {
        if (presenter && parameter)
            presenter.setSelectedChannelFromParameter(parameter)
    }

    objectName: "eqBand" + band
    color: Theme.processingPanel
    radius: Theme.radiusNormal
    border.color: Theme.processingPanelBorder
    border.width: Theme.hairline
    implicitHeight: titleHeight + 3 * rowHeight + Theme.spacingNormal

    Rectangle {
        id: title
        width: box.width
        height: box.titleHeight
        radius: Theme.radiusNormal
        color: box.bandColor
        Text {
            textFormat: Text.PlainText
            x: Theme.spacingNormal
            anchors.verticalCenter: parent.verticalCenter
            text: "Band " + box.band
            color: Theme.white
            font.pixelSize: Theme.fontMedium
            font.bold: true
        }
        // Square lower corners over the box's body.
        Rectangle {
            width: parent.width
            height: parent.radius
            anchors.bottom: parent.bottom
            color: parent.color
        }
    }
    HorizontalButtonGroup {
        id: shelfChoice
        objectName: "shelfChoice" + box.band
        visible: box.typeParameter !== null
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingSmall
        y: (title.height - height) / 2
        width: box.narrow ? 60 : 104
        height: WindowValues.gButtonHeight - 4
        textScale: 0.75
        buttonNames: box.narrow ? ["S", "B"] : ["Shelf", "Bell"]
        selection: box.isParametric ? 1 : 0
        onSelectedButtonAtIndex: if (box.knob) box.knob.setIsShelf(newIndex === 0)
    }

    Column {
        id: rows
        x: Theme.spacingSmall
        y: title.height + Theme.spacingSmall
        width: box.width - 2 * x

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
                width: rows.width
                height: box.rowHeight
                spacing: Theme.spacingSmall
                Text {
                    textFormat: Text.PlainText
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
                    height: WindowValues.gButtonHeight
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
