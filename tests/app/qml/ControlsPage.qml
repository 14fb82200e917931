import QtQuick 2.15
import controls 1.0
import channel 1.0
import theme 1.0

// A page of the parameter-bound controls on the current mixer's first input
// and main output, laid out like a strip beside the EQ editor.
Rectangle {
    id: page
    // What a view does with a control's touch: select the parameter's channel.
    function select(parameter) {
        if (parameter)
            _mixers.currentDevice.presenter.setSelectedChannelFromParameter(parameter)
    }
    objectName: "controlsPage"
    color: "#26272A"

    readonly property var device: _mixers.currentDevice
    readonly property var input: device ? device.channelModel.input(0) : null
    readonly property var main: device ? device.channelModel.mainout() : null
    readonly property var master: device ? device.presenter.masterChannel : null

    Row {
        x: 12
        y: 12
        spacing: 14

        Column {
            spacing: 10
            Text { text: page.input ? page.input.defaultName() : ""; color: "white"; font.pixelSize: 14 }
            NameTextField { objectName: "nameField"; width: 120; channel: page.input }
            ParameterButton { objectName: "muteButton"; width: 120; height: WindowValues.gButtonHeight; text: "Mute"; parameter: page.input ? page.input.muteParameter() : null }
            PanSlider { objectName: "panSlider"; width: 120; height: 28; channel: page.input; masterChannel: page.master; mainout: page.main
                        panLocked: _accessLimits.pan().enabled; onTouched: page.select(parameter) }
            Fader { objectName: "fader"; width: 40; height: 300; faderChannel: page.input; masterChannel: page.master
                    channelModel: page.device ? page.device.channelModel : null; taper: _tapers.channelStripFaderTaper(); hasFaderScale: true; onTouched: page.select(parameter) }
        }
        Column {
            spacing: 10
            Text { text: "Graphic EQ"; color: "white"; font.pixelSize: 14 }
            GraphicEqualizerThumbnail { objectName: "geqThumbnail"; width: 93; height: 40; channel: page.main }
            Row {
                spacing: 4
                Repeater {
                    model: 5
                    GeqSlider {
                        objectName: "geqSlider" + index
                        onTouched: page.select(parameter)
                        width: 22
                        height: 180
                        parameter: page.main ? page.main.geqGainParameter(index) : null
                    }
                }
            }
            TalkbackButton {
                objectName: "talkbackButton"
                width: 120
                parameter: page.device && page.device.hasTalkback() ? page.device.parameterModel.talkbackEnable(0) : null
                mode: _globalSettings.talkbackMode
            }
        }
        Column {
            spacing: 10
            Text { text: "Vintage"; color: "white"; font.pixelSize: 14 }
            Row {
                spacing: 10
                VintageEqKnob {
                    objectName: "vintageEqKnob"
                    onTouched: page.select(parameter)
                    width: 80; height: 80
                    color: "red"
                    parameter: page.input ? page.input.eqGainParameters()[1] : null
                    taper: _tapers.eqGainTaper()
                }
                VintageKnob {
                    objectName: "vintageKnob"
                    onTouched: page.select(parameter)
                    width: 80; height: 100
                    label: "Frequency"
                    parameter: page.input ? page.input.eqFrequencyParameters()[2] : null
                    taper: _tapers.eqFrequencyTaper()
                }
            }
            HorizontalParameterSlider {
                objectName: "qSlider"
                onTouched: page.select(parameter)
                width: 260; height: 28
                hasParameterReadout: true
                parameter: page.input ? page.input.eqQParameters()[0] : null
                taper: _tapers.eqQTaper()
            }
            HorizontalParameterSliderWithLabel {
                objectName: "stepSlider"
                onTouched: page.select(parameter)
                width: 260
                text: "Band 3 gain"
                inlineText: false
                parameter: page.input ? page.input.eqGainParameters()[2] : null
            }
            VerticalParameterSlider {
                objectName: "verticalSlider"
                onTouched: page.select(parameter)
                width: 36; height: 120
                parameter: page.input ? page.input.hpfFrequencyParameter() : null
                taper: _tapers.eqFrequencyTaper()
            }
        }
    }

    ParametricEqualizer {
        objectName: "eqEditor"
        x: 12
        y: page.height - height - 12
        width: page.width - 24
        height: 220
        device: page.device
        channel: page.input
    }
}
