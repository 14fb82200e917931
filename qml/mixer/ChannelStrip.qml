import QtQuick 2.15
import Channel 1.0
import ChannelPresenter 1.0
import ParameterControl 1.0
import RootPresenter 1.0
import StripMeter 1.0
import controls 1.0
import theme 1.0

// One channel strip of the mixer view, from the top down: the thin colour
// bar, the processing boxes (routing, EQ, dynamics), pan or send source and
// mute, the readout (desktop), the fader with its meters and assignment
// labels, solo, the name box and the colour bar at the foot. Everything shown follows the channel's
// parameters; the strip keeps no state of its own.
Rectangle {
    id: strip
    objectName: "strip_" + (channel ? channel.shortName : "")

    property var channel: null
    // The strip at the right edge that shows the master.
    property bool isMasterStrip: false
    // Off screen a strip draws nothing and its meters listen to nothing.
    property bool drawing: true
    // Where a press and drag scrolls the row.
    property var flickable: null
    // The mixer, handed in by the view.
    property var device: null
    readonly property var presenter: device ? device.presenter : null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property var layout: presenter ? presenter.channelLayout : null
    readonly property var masterChannel: presenter ? presenter.masterChannel : null
    readonly property var mainout: channelModel ? channelModel.mainout() : null
    readonly property bool isMastersMode: layout !== null && layout.isMastersMode
    readonly property bool isSelected: presenter !== null && channel !== null && presenter.selectedChannel === channel
    readonly property bool isCurrentMaster: channel !== null && masterChannel === channel
    readonly property bool masterIsMatrix: masterChannel !== null && masterChannel.isMatrix()
    readonly property bool isMatrixInputStrip: masterIsMatrix && !isCurrentMaster && !isMastersMode
    readonly property bool accessLimited: channel !== null && channel.isAccessLimited
    readonly property bool isInput: channel !== null && channel.isInputChannel()
    readonly property bool isMaster: channel !== null && channel.isMasterChannel()
    readonly property bool quickAssignOpen: _rootPresenter.quickAssignVisible
                                            || _rootPresenter.currentSlideover === RootPresenter.SLIDEOVER_QUICKASSIGN
    readonly property bool processingLimited: accessLimited || isMatrixInputStrip
                                              || (isInput && _accessLimits.inputDSP().enabled)
                                              || (isMaster && _accessLimits.masterDSP().enabled)
    readonly property bool oneRowProcessing: WindowValues.isDesktop || WindowValues.isLowResolutionTabletInLandscape
    readonly property bool stereoMeters: channel !== null && (channel.isLinked || channel.isAlwaysLinked()) && !isMatrixInputStrip
    readonly property bool gainReductionOnTop: WindowValues.isDesktop || WindowValues.showPhoneUI || WindowValues.isLowResolutionTabletInLandscape

    // A channel's colour (its palette colour, or its kind's colour when it
    // has none); reading the index makes a binding follow it.
    function colourOf(ch) {
        if (!ch)
            return Theme.background
        var index = ch.colorIndexParameter()
        if (index)
            index.value
        var c = ch.getBackgroundColor()
        return c.valid ? c : ch.getDefaultBackgroundColor()
    }
    function colourIndexOf(ch) {
        var index = ch ? ch.colorIndexParameter() : null
        return index ? index.value : -1
    }
    readonly property color channelColour: colourOf(channel)
    // The fader area's colour.
    readonly property color boxColour: {
        if (!channel)
            return colourOf(mainout)
        if (isMastersMode)
            return channelColour
        if (channel.isMainout() && !masterIsMatrix)
            return colourOf(mainout)
        if (masterIsMatrix)
            return colourOf(masterChannel)
        if (!isMaster && masterChannel && (masterChannel.isSubgroup() || masterChannel.isVca()))
            return colourIndexOf(mainout) === -1 ? channel.getDefaultBackgroundColor() : colourOf(mainout)
        if (channel.isSubgroup() || channel.isVca())
            return channelColour
        if (!masterChannel || colourIndexOf(masterChannel) === -1)
            return _colorScheme.backgroundColor
        return colourOf(masterChannel)
    }

    color: channel ? channel.getDefaultBackgroundColor() : (mainout ? mainout.getDefaultBackgroundColor() : Theme.background)

    // ---- Navigation ----
    // Opens the channel view on a page; the same tap again while that page
    // of this selected channel shows returns to the mixer view.
    function openPage(page) {
        if (!presenter || !channel)
            return
        var open = _rootPresenter.currentPrimaryView === RootPresenter.PRIMARY_VIEW_CHANNELVIEW
                   && presenter.selectedChannel === channel && _channelPresenter.currentChannelView === page
        if (open) {
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
            return
        }
        presenter.selectedChannel = channel
        _channelPresenter.currentChannelView = page
        if (!WindowValues.isDesktop)
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_CHANNELVIEW
    }
    function eqPage() {
        return channel && channel.hasGraphicEqualizer() && _globalSettings.defaultOutputEqView === 0
               ? ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER : ChannelPresenter.CHANNEL_VIEW_EQUALIZER
    }
    function dynamicsTapped() {
        if (!channel || !presenter)
            return
        if (channel.isVca()) {
            if (isCurrentMaster) {
                var previous = presenter.getPreviousMasterChannel()
                presenter.masterChannel = previous && !previous.isVca() ? previous : mainout
            } else {
                if (layout)
                    layout.isMastersMode = false
                presenter.masterChannel = channel
            }
            return
        }
        if (channel.isFx())
            return
        openPage(ChannelPresenter.CHANNEL_VIEW_DYNAMICS)
    }

    // A quick-assign tile dropped on the strip: the tile's type names what
    // it sets, the channel applies it.
    function applyQuickAssign(type, value) {
        if (!channel)
            return
        var kinds = { "Names": Channel.QuickAssignName, "Icons": Channel.QuickAssignIcon,
                      "Colors": Channel.QuickAssignColour, "Show Images": Channel.QuickAssignShowImage }
        if (!(type in kinds)) {
            console.log("*** error: invalid data type string: " + type)
            return
        }
        channel.applyQuickAssign(kinds[type], value)
    }

    // A press held 200 ms anywhere on the strip shows the fader in the readout.
    MouseArea {
        anchors.fill: parent
        pressAndHoldInterval: 200
        onPressAndHold: if (strip.presenter && fader.parameter) strip.presenter.setSelectedChannelFromParameter(fader.parameter)
    }

    Rectangle {
        id: topBar
        objectName: "stripTopBar"
        width: parent.width
        height: 4
        color: strip.channelColour
    }

    Column {
        id: content
        objectName: "stripContent"
        anchors.top: topBar.bottom
        anchors.topMargin: Theme.spacingSmall
        anchors.bottom: footBar.top
        x: 3
        width: parent.width - 6
        spacing: Theme.spacingSmall

        // ---- Processing ----
        Column {
            id: processing
            width: parent.width
            spacing: Theme.stripInset
            visible: !WindowValues.showPhoneUI && !(strip.oneRowProcessing && strip.isMatrixInputStrip)

            ChannelStripRoutingButton {
                id: routingButton
                width: parent.width
                height: 30
                channel: strip.channel
                visible: !strip.oneRowProcessing && !strip.accessLimited && !strip.isMatrixInputStrip
                         && !(strip.isInput && _accessLimits.inputRouting().enabled)
                         && !(strip.isMaster && _accessLimits.masterRouting().enabled)
                         && strip.channel !== null
                onTapped: strip.openPage(ChannelPresenter.CHANNEL_VIEW_ROUTING)
            }
            StripEqThumbnail {
                id: eqThumbnail
                width: parent.width
                height: 40
                channel: strip.channel
                visible: strip.channel !== null && strip.channel.eqEnableParameter() !== null && !strip.processingLimited
                onTapped: strip.openPage(strip.eqPage())
            }
            StripDynamicsBox {
                id: dynamicsBox
                device: strip.device
                width: parent.width
                height: 30
                channel: strip.channel
                drawing: strip.drawing
                isCurrentMaster: strip.isCurrentMaster
                visible: !strip.oneRowProcessing && strip.channel !== null
                         && (strip.channel.hasDynamics() || strip.channel.isFx() || strip.channel.isVca())
                         && !strip.processingLimited
                onTapped: strip.dynamicsTapped()
            }
        }

        // ---- Pan or send source, and mute ----
        Item {
            id: panRow
            readonly property bool showsSendSource: strip.channel !== null && (strip.channel.isAux() || strip.channel.isFxSend())
                                                    && !strip.masterIsMatrix && sendSourceButton.source !== null
            readonly property bool showsPan: !showsSendSource && panSlider.allowed && panSlider.parameter !== null
            width: parent.width
            height: 24
            // Kept, empty, where neither shows (the main strip among the
            // auxes in masters mode, a VCA), so the mute buttons below line
            // up across the row.
            PanSlider {
                id: panSlider
                anchors.fill: parent
                channel: strip.channel
                masterChannel: strip.masterChannel
                mainout: strip.mainout
                panLocked: _accessLimits.pan().enabled
                visible: panRow.showsPan
                onTouched: if (strip.presenter) strip.presenter.setSelectedChannelFromParameter(parameter)
            }
            StandardButton {
                id: sendSourceButton
                objectName: "sendSourceButton"
                readonly property var source: strip.channel ? strip.channel.sendSourceParameter() : null
                anchors.fill: parent
                visible: panRow.showsSendSource
                darkStyle: true
                textScale: 0.75
                text: !source ? "" : source.value === 2 ? "Pre DSP" : source.value === 1 ? "Pre Fader" : "Post Fader"
                onClicked: sendSourcePopover.showForChannel(strip.channel, sendSourceButton)
            }
        }
        MuteButton {
            id: muteButton
            width: parent.width
            height: 30
            channel: strip.channel
            masterChannel: strip.presenter ? strip.presenter.masterChannel : null
            small: WindowValues.showPhoneUI
        }
        Text {
            objectName: "faderReadout"
            textFormat: Text.PlainText
            visible: WindowValues.isDesktop && fader.parameter !== null
            width: parent.width
            height: 16
            text: faderText.text
            color: Theme.stripBoxText
            font.pixelSize: Theme.fontSmall + 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            ParameterControl { id: faderText; parameter: fader.parameter }
        }

        // ---- Fader, meters and assignments ----
        Rectangle {
            id: faderArea
            objectName: "faderArea"
            width: parent.width
            height: content.height - y - (soloButton.visible ? soloButton.height + content.spacing : 0)
                    - nameBox.height - content.spacing
            radius: Theme.radiusSmall
            antialiasing: false  // opaque: drawn unblended
            // The box colour as a tint, so the fader and labels stay legible
            // on any colour; a band at the top in the colour itself.
            color: Qt.tint(Theme.stripBox, Theme.withAlpha(strip.boxColour, 0.3))
            border.width: strip.isSelected ? Theme.stripSelectedBorder : 0
            border.color: Theme.stripSelectedFrame
            Rectangle {
                id: boxBand
                objectName: "faderAreaBand"
                // Inside the selection frame and a row apart from it, so a
                // yellow band still shows on a selected strip.
                x: Theme.stripSelectedBorder + 1
                y: Theme.stripSelectedBorder + 1
                width: parent.width - 2 * x
                height: 3
                radius: 1
                color: strip.boxColour
            }

            Column {
                id: reductionOnTop
                visible: strip.gainReductionOnTop && strip.channel !== null && !strip.channel.isVca() && !strip.channel.isFx()
                x: 5
                y: boxBand.y + boxBand.height + Theme.spacingTiny
                width: parent.width - 10
                spacing: Theme.spacingTiny
                // Counts, not lists of parameters, as the models of the
                // strip's repeaters: a strip handed another channel keeps
                // its items and only rebinds them.
                Repeater {
                    model: reductionOnTop.visible ? 2 : 0
                    StripMeter {
                        width: reductionOnTop.width
                        height: 4
                        horizontal: true
                        reductionParameter: !strip.drawing || !strip.channel ? null
                                            : index === 0 ? strip.channel.gateReductionMeterParameter()
                                                          : strip.channel.compReductionMeterParameter()
                        trackColor: Theme.meterTrack
                        reductionColor: Theme.gainReduction
                    }
                }
            }

            Item {
                id: faderRow
                anchors.fill: parent
                anchors.margins: Theme.stripFaderInset
                anchors.topMargin: reductionOnTop.visible ? Theme.stripFaderTopUnderMeters : Theme.stripFaderTop

                Fader {
                    id: fader
                    x: 0
                    width: 34
                    height: parent.height
                    faderChannel: strip.channel
                    masterChannel: strip.masterChannel
                    channelModel: strip.channelModel
                    taper: _tapers.channelStripFaderTaper()
                    stripColor: strip.boxColour
                    flickable: strip.flickable
                    enabled: !strip.quickAssignOpen && !accessLimited
                    onTouched: if (strip.presenter) strip.presenter.setSelectedChannelFromParameter(parameter)
                }

                Row {
                    id: meters
                    anchors.left: fader.right
                    anchors.leftMargin: Theme.stripInset
                    height: parent.height
                    spacing: Theme.spacingTiny
                    visible: strip.channel !== null
                    readonly property var leftParameter: !strip.channel ? null
                                                         : strip.stereoMeters ? strip.channel.leftChannel().meterParameter()
                                                                              : strip.channel.meterParameter()
                    readonly property var rightParameter: strip.stereoMeters ? strip.channel.rightChannel().meterParameter() : null
                    Repeater {
                        model: meters.rightParameter ? 2 : 1
                        StripMeter {
                            readonly property var parameter: index === 0 ? meters.leftParameter : meters.rightParameter
                            objectName: "stripMeter" + index
                            width: 6
                            height: meters.height
                            // New presenters come with a new current mixer.
                            presenter: strip.drawing && parameter && _meterpresentermanager.generation >= 0
                                       ? _meterpresentermanager.presenterForParameter(parameter) : null
                            showPeak: _globalSettings.meterPeakHold !== 2 /* off */
                            trackColor: Theme.meterTrack
                            lowColor: Theme.meterLow
                            highColor: Theme.meterHigh
                            clipColor: Theme.meterClip
                            peakColor: Theme.meterPeak
                        }
                    }
                }

                // Assignment columns: LR, subgroups, VCAs, mute groups, each
                // shown while it fits beside the meters.
                Row {
                    id: assignments
                    objectName: "assignmentLabels"
                    visible: !WindowValues.showPhoneUI && strip.channel !== null
                    anchors.left: meters.right
                    anchors.leftMargin: Theme.spacingSmall
                    anchors.right: parent.right
                    height: parent.height
                    spacing: Theme.spacingTiny
                    readonly property int columnsThatFit: Math.floor((width + spacing) / (16 + spacing))
                    readonly property var columns: {
                        var list = []
                        if (!strip.channel || !strip.channelModel)
                            return list
                        var model = strip.channelModel
                        var lr = strip.channel.lrAssignParameter()
                        if (lr)
                            list.push({ kind: "LR", count: 1 })
                        var subs = Math.min(model.numberOfSubgroups(), strip.channel.numberOfSubGroupAssignParameters())
                        if (subs > 0)
                            list.push({ kind: "Sub", count: subs })
                        var vcas = Math.min(model.numberOfVcas(), strip.channel.numberOfVcaAssignParameters())
                        if (vcas > 0)
                            list.push({ kind: "VCA", count: vcas })
                        var mutes = Math.min(model.numberOfMuteGroups(), strip.channel.numberOfMuteGroupAssignParameters())
                        if (mutes > 0)
                            list.push({ kind: "Mute", count: mutes })
                        return list
                    }
                    Repeater {
                        model: assignments.visible ? Math.min(assignments.columns.length, Math.max(0, assignments.columnsThatFit)) : 0
                        Column {
                            readonly property var column: index < assignments.columns.length ? assignments.columns[index] : null
                            readonly property string kind: column ? column.kind : ""
                            spacing: Theme.spacingTiny
                            Repeater {
                                model: column ? column.count : 0
                                AssignmentLabel {
                                    readonly property var parameter: kind === "LR" ? strip.channel.lrAssignParameter()
                                                                   : kind === "Sub" ? strip.channel.subGroupAssignParameter(index)
                                                                   : kind === "VCA" ? strip.channel.vcaAssignParameter(index)
                                                                   : strip.channel.muteGroupAssignParameter(index)
                                    objectName: "assign" + kind + (kind === "LR" ? "" : index + 1)
                                    text: kind === "LR" ? "LR" : (index + 1)
                                    assigned: parameter !== null && parameter.value === true
                                    assignedColor: kind === "LR" ? Theme.channelColour(strip.colourIndexOf(strip.mainout))
                                                 : kind === "Sub" ? Theme.channelColour(strip.colourIndexOf(strip.channelModel.subgroup(index)))
                                                 : kind === "VCA" ? Theme.channelColour(strip.colourIndexOf(strip.channelModel.vca(index)))
                                                 : Theme.muteGroupAssign
                                }
                            }
                        }
                    }
                }
            }
        }

        SoloButton {
            id: soloButton
            width: parent.width
            height: 30
            channel: strip.channel
            small: WindowValues.showPhoneUI
            visible: !WindowValues.showPhoneUI && !strip.isMatrixInputStrip && parameter !== null && !_accessLimits.channelSolo().enabled
            enabled: visible && !strip.quickAssignOpen
        }

        // ---- Name ----
        Rectangle {
            id: nameBox
            objectName: "nameBox"
            width: parent.width
            height: 48
            radius: Theme.radiusSmall
            antialiasing: false  // opaque: drawn unblended
            color: dropArea.containsDrag ? Theme.stripDropHighlight : Theme.stripNameBox
            border.width: Theme.hairline
            border.color: Theme.stripBoxBorder

            readonly property var pictureChannel: strip.channel ? (strip.channel.isLinked ? strip.channel.leftChannel() : strip.channel) : null
            readonly property var imageIndex: pictureChannel ? pictureChannel.imageIndexParameter() : null
            readonly property int imageValue: imageIndex ? imageIndex.value : 0
            // The show's pictures change with the show and with its list of
            // pictures (a slot given its file, or another file).
            function showImages() {
                var show = strip.device ? strip.device.currentShow : null
                return show ? show.userImages : null
            }
            readonly property string imagePath: {
                if (!pictureChannel || imageValue === 0)
                    return ""
                showImages()
                return pictureChannel.getImagePath()
            }
            readonly property bool isIcon: imageValue >= _icons.firstIconIndex()
            // A slot given another picture keeps its file's name: its
            // checksum tells the picture apart from the one read before.
            readonly property string pictureVersion: {
                var images = showImages()
                var image = images && imagePath !== "" && !isIcon ? images.userImageAtIndex(imageValue - 1) : null
                return image ? "?" + image.getCrc() : ""
            }
            readonly property bool showsPicture: imagePath !== ""

            Text {
                objectName: "stripShortName"
                textFormat: Text.PlainText
                x: 3
                y: 1
                text: strip.channel ? strip.channel.shortName : ""
                color: Theme.stripShortName
                font.pixelSize: Theme.fontTiny + 1
                font.bold: true
            }
            Image {
                objectName: "stripPicture"
                visible: nameBox.showsPicture
                anchors.centerIn: parent
                height: parent.height - 6
                width: height
                // A built-in icon in the strip's tint (light on masters).
                source: !nameBox.showsPicture ? ""
                        : nameBox.isIcon ? Theme.tinted(nameBox.imagePath, strip.isMaster ? Theme.iconOnMaster : Theme.iconOnInput)
                        : nameBox.imagePath.indexOf(":/") === 0 || nameBox.imagePath.indexOf("qrc:") === 0
                          ? nameBox.imagePath.replace(/^:\//, "qrc:/")
                          : "file://" + nameBox.imagePath + nameBox.pictureVersion
                sourceSize: Qt.size(128, 128)
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                smooth: true
            }
            Text {
                objectName: "stripName"
                textFormat: Text.PlainText
                visible: !nameBox.showsPicture
                anchors.fill: parent
                anchors.margins: Theme.stripInset
                anchors.topMargin: Theme.stripNameTop
                text: !strip.channel ? "" : strip.isMatrixInputStrip ? strip.channel.matrixName : strip.channel.name
                color: Theme.stripNameText
                font.pixelSize: Theme.fontMedium
                font.bold: true
                fontSizeMode: Text.Fit
                minimumPixelSize: Theme.fontTiny
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            MouseArea {
                anchors.fill: parent
                enabled: strip.channel !== null && !_accessLimits.channelId().enabled && !strip.quickAssignOpen
                         && !strip.isMatrixInputStrip
                onClicked: channelPopover.showForChannel(strip.channel, nameBox)
            }
            DropArea {
                id: dropArea
                anchors.fill: parent
                keys: [WindowValues.gQuickAssignDragKey]
                // The tile says what it carries: quickAssignType ("Names",
                // "Icons", "Colors", "Show Images") and quickAssignValue.
                onDropped: {
                    if (drop.source)
                        strip.applyQuickAssign(drop.source.quickAssignType, drop.source.quickAssignValue)
                    drop.accept()
                }
            }
        }
    }

    Rectangle {
        id: footBar
        objectName: "stripFootBar"
        anchors.bottom: parent.bottom
        width: parent.width
        // A bar, not the thin one of the top: it holds the name line when
        // the name box shows a picture, and keeps its height without one.
        height: 12
        color: strip.channelColour
        Text {
            textFormat: Text.PlainText
            visible: nameBox.showsPicture
            anchors.fill: parent
            text: strip.channel ? strip.channel.name : ""
            color: _tolvanUtils.optimumTextColor(strip.channelColour)
            font.pixelSize: Theme.fontTiny
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    // Stereo strips and masters are parted from their neighbours.
    Rectangle {
        objectName: "stripDivider"
        anchors.right: parent.right
        width: Theme.hairline
        height: parent.height
        color: Theme.stripDivider
    }
}
