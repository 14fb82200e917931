import QtQuick 2.15
import ParameterControl 1.0
import RootPresenter 1.0
import controls 1.0
import effects 1.0
import theme 1.0

// The quick access panel: the controls a show needs at hand. "SOLO" clears
// every solo; "FX" holds each FX return's effect, mute and tap buttons;
// "MONITOR" the monitor's delay and level; "TALKBACK" the talkback level
// and switch. A section whose area a limit takes away is left out, and the
// panel closes when the "Quick Access" limit comes on.
Item {
    id: panel
    objectName: "qapView"

    property var device: null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property var parameterModel: device ? device.parameterModel : null
    readonly property var monitorDelay: parameterModel ? parameterModel.monitorDelayDistance(0) : null
    readonly property var monitorLevel: parameterModel ? parameterModel.monitorFader(0) : null
    readonly property var talkbackLevel: parameterModel && device.hasTalkback() ? parameterModel.talkbackFader(0) : null
    // Lit while any input or master is soloed; every change is announced
    // to the channel model too, so the navigation bar's "SOLO" follows
    // solos of channels without a strip on screen.
    property int soloRevision: 0
    readonly property bool anySolo: {
        soloRevision
        return channelModel !== null && channelModel.anySoloEnabled
    }
    Repeater {
        model: panel.channelModel ? panel.channelModel.numberOfInputChannels() + panel.channelModel.numberOfMasterChannels() : 0
        Item {
            readonly property int inputs: panel.channelModel ? panel.channelModel.numberOfInputChannels() : 0
            readonly property var channel: !panel.channelModel ? null
                : index < inputs ? panel.channelModel.inputChannelAtIndex(index)
                : panel.channelModel.masterChannelAtIndex(index - inputs)
            readonly property var solo: channel ? channel.soloParameter() : null
            readonly property bool on: solo !== null && solo.value === true
            onOnChanged: {
                panel.soloRevision++
                if (panel.channelModel)
                    panel.channelModel.anySoloEnabledChanged()
            }
        }
    }

    implicitHeight: content.implicitHeight + 2 * Theme.spacingLarge

    // Solo off on every input and every master that has a solo.
    function clearSolo() {
        if (!channelModel)
            return
        var i, solo
        for (i = 0; i < channelModel.numberOfInputChannels(); ++i) {
            solo = channelModel.inputChannelAtIndex(i).soloParameter()
            if (solo)
                solo.value = false
        }
        for (i = 0; i < channelModel.numberOfMasterChannels(); ++i) {
            solo = channelModel.masterChannelAtIndex(i).soloParameter()
            if (solo)
                solo.value = false
        }
    }
    function touched(parameter) {
        if (device && device.presenter && parameter)
            device.presenter.setSelectedChannelFromParameter(parameter)
    }

    readonly property bool limited: _accessLimits.qapView().enabled
    onLimitedChanged: {
        if (!limited)
            return
        if (_rootPresenter.currentSlideover === RootPresenter.SLIDEOVER_QUICKACCESSPANEL)
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
        _rootPresenter.qapVisible = false
    }

    component SectionTitle: Text {
        textFormat: Text.PlainText
        color: Theme.qapSectionTitle
        font.pixelSize: Theme.fontMedium
        font.bold: true
    }
    component Divider: Rectangle {
        height: Theme.hairline
        color: Theme.qapDivider
    }
    // A labelled level: "D" or "L", the slider and its value.
    component LevelRow: Item {
        id: row
        property alias label: letter.text
        property var parameter: null
        property var taper: null
        height: WindowValues.gButtonHeight
        visible: parameter !== null
        ParameterControl { id: binding; parameter: row.parameter; taper: row.taper }
        Text {
            id: letter
            textFormat: Text.PlainText
            width: 18
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.ink
            font.pixelSize: Theme.fontMedium
            font.bold: true
        }
        HorizontalParameterSlider {
            objectName: "qapSlider_" + letter.text
            anchors.left: letter.right
            anchors.right: valueText.left
            anchors.rightMargin: Theme.spacingSmall
            anchors.verticalCenter: parent.verticalCenter
            height: WindowValues.gButtonHeight
            hasParameterReadout: false
            parameter: row.parameter
            taper: row.taper
            onTouched: panel.touched(row.parameter)
        }
        Text {
            id: valueText
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 62
            horizontalAlignment: Text.AlignRight
            text: binding.text
            color: Theme.ink
            font.pixelSize: Theme.fontNormal
        }
    }

    // Scrolls where the window is too short for every section.
    Flickable {
        id: flick
        objectName: "qapFlick"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 2 * Theme.spacingLarge
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true

        Column {
            id: content
            x: Theme.spacingLarge
            y: Theme.spacingLarge
            width: flick.width - 2 * x
            spacing: Theme.spacingLarge

            Column {
                objectName: "qapSoloSection"
                visible: !_accessLimits.channelSolo().enabled
                width: parent.width
                spacing: Theme.spacingNormal
                SectionTitle { text: "SOLO" }
                StandardButton {
                    objectName: "clearSoloButton"
                    width: parent.width
                    text: "Clear Solo"
                    textScale: 0.6
                    selected: panel.anySolo
                    selectedColor: Theme.soloHard
                    selectedTextColor: Theme.ink
                    onClicked: panel.clearSolo()
                }
            }

            Divider { width: parent.width; visible: fx.visible }
            FxQuickAccessSection {
                id: fx
                device: panel.device
                visible: !_accessLimits.fx().enabled && fxCount > 0
                width: parent.width
            }

            Divider { width: parent.width; visible: monitor.visible }
            Column {
                id: monitor
                objectName: "qapMonitorSection"
                visible: panel.monitorDelay !== null || panel.monitorLevel !== null
                width: parent.width
                spacing: Theme.spacingNormal
                SectionTitle { text: "MONITOR" }
                LevelRow {
                    width: parent.width
                    label: "D"
                    parameter: panel.monitorDelay
                    taper: _tapers.linearZeroToMaxDelayDistanceInMeters()
                }
                LevelRow {
                    width: parent.width
                    label: "L"
                    parameter: panel.monitorLevel
                    taper: _tapers.channelStripFaderTaper()
                }
            }

            Divider { width: parent.width; visible: talkback.visible }
            Column {
                id: talkback
                objectName: "qapTalkbackSection"
                visible: panel.device !== null && panel.device.hasTalkback()
                width: parent.width
                spacing: Theme.spacingNormal
                SectionTitle { text: "TALKBACK" }
                LevelRow {
                    objectName: "talkbackLevel"
                    width: parent.width
                    label: "L"
                    parameter: panel.talkbackLevel
                    taper: _tapers.channelStripFaderTaper()
                }
                TalkbackButton {
                    parameter: panel.parameterModel && panel.device.hasTalkback() ? panel.parameterModel.talkbackEnable(0) : null
                    mode: _globalSettings.talkbackMode
                    width: parent.width
                }
            }
        }
    }
}
