import QtQuick 2.15
import ParameterControl 1.0
import Preset 1.0
import controls 1.0
import theme 1.0
import "Stepped.js" as Stepped

// The vintage EQ: a stepped high-pass column and three columns (low, mid,
// high) of a gain knob over stepped frequencies; the mid band also chooses
// between a wide and a narrow Q. Band 2 is not used by this form.
Rectangle {
    id: page
    objectName: "vintageEqualizerView"

    property var device: null
    property var channel: null

    readonly property var presenter: device ? device.presenter : null
    readonly property var hpfEnable: channel ? channel.hpfEnableParameter() : null
    readonly property var hpfFrequency: channel ? channel.hpfFrequencyParameter() : null
    readonly property var midQ: channel ? channel.eqQParameter(1) : null
    readonly property var qValues: [0.5, 1.0]
    readonly property real columnWidth: 124
    readonly property real knobSize: 112

    function touched(parameter) {
        if (presenter && parameter)
            presenter.setSelectedChannelFromParameter(parameter)
    }

    color: Theme.vintagePanel
    border.color: Theme.vintagePanelBorder
    border.width: Theme.borderNormal

    Row {
        id: header
        x: Theme.spacingNormal
        y: Theme.spacingNormal
        spacing: Theme.spacingNormal
        ParameterButton {
            objectName: "vintageEqEnableButton"
            width: 80
            text: "EQ"
            vintageStyle: true
            parameter: page.channel ? page.channel.eqEnableParameter() : null
        }
        ModernVintageButton {
            objectName: "vintageEqModelButton"
            width: 120
            vintageStyle: true
            darkStyle: true
            parameter: page.channel ? page.channel.eqModelParameter() : null
        }
        PresetsButton {
            vintageStyle: true
            channel: page.channel
            presetType: Preset.PresetTypeEqualizer
        }
    }

    // One column: a title, an optional gain knob over its value, and the
    // stepped frequencies of one parameter.
    component FrequencyColumn: Column {
        id: column
        property string title: ""
        property var gainParameter: null
        property string knobColor: "grey"  // the collar picture of the knob
        property var frequencyParameter: null
        property var enableParameter: null
        property var values: []
        property var names: []
        spacing: Theme.spacingSmall
        width: page.columnWidth

        Text {
            textFormat: Text.PlainText
            width: column.width
            horizontalAlignment: Text.AlignHCenter
            text: column.title
            color: Theme.vintageLabel
            font.pixelSize: Theme.fontLarge
            font.bold: true
            font.letterSpacing: Theme.vintageTitleLetterSpacing
        }
        VintageEqKnob {
            id: knob
            objectName: "vintageGain_" + column.title
            visible: column.gainParameter !== null
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.knobSize
            height: page.knobSize
            parameter: column.gainParameter
            taper: _tapers.eqGainTaper()
            color: column.knobColor
            onTouched: page.touched(column.gainParameter)
        }
        ParameterControl { id: gainText; parameter: column.gainParameter }
        Text {
            textFormat: Text.PlainText
            visible: column.gainParameter !== null
            width: column.width
            horizontalAlignment: Text.AlignHCenter
            text: gainText.text
            color: Theme.vintageLabel
            font.pixelSize: Theme.fontNormal
        }
        Item { width: 1; height: Theme.spacingSmall }
        Repeater {
            model: column.values.length
            delegate: VintageEqFrequencyButton {
                device: page.device
                anchors.horizontalCenter: parent.horizontalCenter
                width: column.width - 16
                text: column.names[index]
                parameter: column.frequencyParameter
                enableParameter: column.enableParameter
                values: column.values
                entry: index
            }
        }
    }

    Row {
        id: columns
        anchors.horizontalCenter: parent.horizontalCenter
        readonly property real firstY: header.y + header.height + Theme.spacingLarge
        y: Math.max(firstY, firstY + (page.height - firstY - height) / 2 - header.height / 2)
        spacing: Theme.spacingHuge

        Column {
            id: hpfColumn
            objectName: "vintageHighPass"
            visible: page.hpfEnable !== null
            width: page.columnWidth
            spacing: Theme.spacingSmall
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "High Pass"
                color: Theme.vintageLabel
                font.pixelSize: Theme.fontLarge
                font.bold: true
                font.letterSpacing: Theme.vintageTitleLetterSpacing
            }
            Item { width: 1; height: page.knobSize + Theme.fontNormal + 3 * Theme.spacingSmall }
            StandardButton {
                objectName: "vintageFrequency_Off"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 16
                text: "Off"
                textScale: 0.7
                vintageStyle: true
                selectedColor: Theme.vintageButtonLit
                selectedTextColor: Theme.needleInk
                selected: page.hpfEnable ? page.hpfEnable.value !== true : false
                onClicked: {
                    page.touched(page.hpfFrequency)
                    // The parameter clamps 0 Hz to its lowest frequency.
                    if (page.hpfFrequency)
                        page.hpfFrequency.value = 0
                    page.hpfEnable.value = false
                }
            }
            Repeater {
                model: [50, 80, 160, 300]
                delegate: VintageEqFrequencyButton {
                    device: page.device
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: hpfColumn.width - 16
                    text: modelData + " Hz"
                    parameter: page.hpfFrequency
                    enableParameter: page.hpfEnable
                    values: [50, 80, 160, 300]
                    entry: index
                }
            }
        }

        FrequencyColumn {
            objectName: "vintageLow"
            title: "Low"
            knobColor: "red"
            gainParameter: page.channel ? page.channel.eqGainParameter(0) : null
            frequencyParameter: page.channel ? page.channel.eqFrequencyParameter(0) : null
            values: [35, 60, 110, 220, 330]
            names: ["35 Hz", "60 Hz", "110 Hz", "220 Hz", "330 Hz"]
        }
        Column {
            spacing: Theme.spacingSmall
            FrequencyColumn {
                objectName: "vintageMid"
                title: "Mid"
                knobColor: "green"
                gainParameter: page.channel ? page.channel.eqGainParameter(1) : null
                frequencyParameter: page.channel ? page.channel.eqFrequencyParameter(1) : null
                values: [360, 700, 1600, 3200, 4800, 7200]
                names: ["360 Hz", "700 Hz", "1.6 kHz", "3.2 kHz", "4.8 kHz", "7.2 kHz"]
            }
            HorizontalButtonGroup {
                objectName: "vintageMidWidth"
                visible: page.midQ !== null
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.columnWidth - 16
                textScale: 0.65
                vintageStyle: true
                buttonNames: ["Wide", "Narrow"]
                selection: page.midQ ? Stepped.nearestIndex(page.qValues, page.midQ.value) : 0
                onSelectedButtonAtIndex: {
                    page.touched(page.midQ)
                    page.midQ.value = page.qValues[newIndex]
                }
            }
        }
        FrequencyColumn {
            objectName: "vintageHigh"
            title: "High"
            knobColor: "blue"
            gainParameter: page.channel ? page.channel.eqGainParameter(3) : null
            frequencyParameter: page.channel ? page.channel.eqFrequencyParameter(3) : null
            values: [3300, 4700, 6800, 10000, 15000]
            names: ["3.3 kHz", "4.7 kHz", "6.8 kHz", "10 kHz", "15 kHz"]
        }
    }
}
