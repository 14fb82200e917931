import QtQuick 2.15
import RootPresenter 1.0
import controls 1.0
import registry 1.0
import theme 1.0

// The tablet-style navigation bar: the view switch, the readout of the last
// change, and the buttons that open the slide-overs.
Rectangle {
    id: bar

    color: Theme.background
    property var device: null
    readonly property int slideover: _rootPresenter.currentSlideover
    readonly property real buttonWidth: 50
    readonly property real innerHeight: height - 9

    // The mixer's connection, as the devices button pictures it.
    readonly property string connectionState: !device || device.isDummy() ? "offline"
                                              : !device.online ? "disconnected"
                                              : device.isSyncing || !device.isSynchronised ? "syncing" : "connected"

    // Whether a row's button shows, by its access limits and needs.
    function shown(row) {
        return ViewRegistry.buttonShown(row.tabletButton, _accessLimits, device)
    }
    // The centre of the button that opens a slide-over, in the bar.
    function buttonCentre(kind) {
        for (var i = 0; i < rightButtons.count; ++i) {
            var b = rightButtons.itemAt(i)
            if (b && b.row.slideover === kind && b.visible)
                return b.mapToItem(bar, b.width / 2, 0).x
        }
        return width / 2
    }

    component NavButton: Rectangle {
        id: navButton
        property alias iconPrefix: icon.iconPrefix
        property int kind: RootPresenter.SLIDEOVER_NONE
        readonly property bool open: bar.slideover === kind
        signal clicked()
        width: bar.buttonWidth
        height: bar.innerHeight
        radius: Theme.radiusNormal
        border.width: Theme.borderNormal
        border.color: Theme.buttonBorder
        color: open ? Theme.greenButton : Theme.buttonFace
        IconButton {
            id: icon
            anchors.fill: parent
            anchors.margins: Theme.navIconInset
            iconSuffix: ".png"
            selected: navButton.open
            backgroundTurnsGreen: true
            onClicked: navButton.clicked()
        }
    }

    Row {
        id: leftGroup
        x: Theme.navSpacing
        height: parent.height - 1
        spacing: Theme.navSpacing

        // View switch: Overview, Mixer, Channel.
        Rectangle {
            id: viewSwitch
            objectName: "viewSwitch"
            readonly property var rows: ViewRegistry.tabletButtons("switch")
            // A switch of one view is none.
            readonly property int shownCount: rows.filter(function (row) { return bar.shown(row) }).length
            readonly property real segmentWidth: Math.min(100, Math.max(30, bar.width / 15))
            visible: shownCount > 1
            anchors.verticalCenter: parent.verticalCenter
            height: bar.innerHeight
            width: segments.width + 2 * Theme.spacingTiny
            radius: Theme.radiusNormal
            color: Theme.viewSwitchFrame
            Row {
                id: segments
                x: Theme.spacingTiny
                y: Theme.spacingTiny
                height: parent.height - 2 * Theme.spacingTiny
                spacing: Theme.spacingTiny
                Repeater {
                    model: viewSwitch.rows
                    delegate: Rectangle {
                        objectName: "viewSegment_" + modelData.tabletButton.label
                        readonly property bool current: _rootPresenter.currentPrimaryView === modelData.primaryView
                        visible: bar.shown(modelData)
                        width: viewSwitch.segmentWidth
                        height: segments.height
                        radius: Theme.radiusSmall
                        color: current ? Theme.viewSwitchFrame : (segArea.pressed ? Theme.segmentPressed : Theme.buttonFace)
                        Text {
                            textFormat: Text.PlainText
                            anchors.fill: parent
                            anchors.margins: Theme.spacingTiny
                            text: modelData.tabletButton.label
                            color: parent.current ? Theme.brandGreen : Theme.buttonText
                            font.pixelSize: Theme.fontMedium
                            font.bold: parent.current
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Theme.fontSegmentMinimum
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        MouseArea {
                            id: segArea
                            anchors.fill: parent
                            onClicked: {
                                _rootPresenter.currentPrimaryView = modelData.primaryView
                                _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
                            }
                        }
                    }
                }
            }
        }
    }

    // Readout of the last change: channel names left, value in the middle,
    // parameter names right.
    Rectangle {
        id: readout
        objectName: "readout"
        anchors.left: leftGroup.right
        anchors.leftMargin: Theme.navSpacing
        anchors.right: rightGroup.left
        anchors.rightMargin: Theme.navSpacing
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -0.5  // fixed: centred above the bar's lower line
        height: bar.innerHeight
        radius: Theme.radiusNormal
        color: Theme.readoutFace
        border.width: Theme.borderNormal
        border.color: Theme.buttonBorder
        readonly property var model: bar.device ? bar.device.readoutViewModel : null
        readonly property var channel: model ? model.currentChannel : null
        readonly property bool narrow: _tolvanUtils.isRunningOnDesktopOS() && WindowValues.width < WindowValues.minTabletWidth
        // Up to two lines each: the channel of the last change and the control.
        readonly property var channelLines: (model && model.channelNamesCount > 0)
                                            ? model.channelNames.slice(0, 2) : (bar.device ? [bar.device.name] : [])
        readonly property var parameterLines: (model && model.channelNamesCount > 0 && model.parameterNameCount > 0)
                                              ? model.parameterNames.slice(0, 2) : []
        readonly property string channelName: channelLines.join("\n")
        readonly property string parameterName: parameterLines.join("\n")
        readonly property var shownParameter: model ? model.lastChangedParameter : null
        // A channel's name shown: read only, no value to write.
        readonly property bool showsName: model ? model.showsName : false
        // Until a control has been shown, the state of the mixer.
        // Smaller in a narrow desktop window beside two parameter names.
        readonly property bool narrowDesktop: _tolvanUtils.isRunningOnDesktopOS() && WindowValues.width < 840
        readonly property int valueFontSize: (narrowDesktop && parameterName !== "") ? Theme.fontReadoutValueNarrow
                                                                                      : Theme.fontReadoutValue
        readonly property string valueText: !bar.device ? ""
                                            : bar.device.isDummy() ? "Offline"
                                            : !bar.device.online ? "Connecting…"
                                            : bar.device.isSyncing || !bar.device.isSynchronised ? "Syncing…" : "Ready"

        Rectangle {
            objectName: "readoutColourMark"
            width: 4
            height: parent.height - 10
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            radius: width / 2
            color: Theme.colourSettingOr(readout.channel, Theme.background)
            visible: !readout.narrow
        }
        Text {
            objectName: "readoutChannelName"
            textFormat: Text.PlainText
            visible: !readout.narrow
            x: 16
            width: (parent.width - valueField.width) / 2 - 24
            anchors.verticalCenter: parent.verticalCenter
            text: readout.channelName
            color: Theme.textOnDark
            font.pixelSize: Math.max(Theme.fontSmall, readout.height * (readout.channelLines.length > 1 ? 0.3 : 0.42))
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Rectangle {
            id: valueField
            anchors.centerIn: parent
            // Wider for a value shown in several units.
            width: Math.min(parent.width * 0.5, Math.max(Math.min(140, parent.width * 0.3),
                                                         readoutValue.visible ? readoutValue.implicitWidth + 8 : 0))
            height: parent.height - 8
            radius: Theme.radiusSmall
            color: Theme.readoutField
            border.width: Theme.hairline
            border.color: Theme.readoutFieldBorder
            ParameterReadoutTextField {
                id: readoutValue
                objectName: "readoutValue"
                anchors.centerIn: parent
                visible: readout.shownParameter !== null || readout.showsName
                parameter: readout.shownParameter
                device: bar.device
                formatter: _parameterFormatter
                readoutModel: readout.model
                channelModel: bar.device ? bar.device.channelModel : null
                readoutFontPixelSize: readout.valueFontSize
            }
            Text {
                textFormat: Text.PlainText
                anchors.fill: parent
                visible: readout.shownParameter === null && !readout.showsName
                text: readout.valueText
                color: Theme.brandGreen
                font.pixelSize: readout.valueFontSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "readoutParameterName"
            textFormat: Text.PlainText
            visible: !readout.narrow
            anchors.right: parent.right
            anchors.rightMargin: Theme.readoutNameMargin
            width: (parent.width - valueField.width) / 2 - 20
            anchors.verticalCenter: parent.verticalCenter
            text: readout.parameterName
            color: Theme.readoutParameterName
            font.pixelSize: Math.max(Theme.fontSmall, readout.height * (readout.parameterLines.length > 1 ? 0.3 : 0.42))
            maximumLineCount: 2
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
        }
    }

    Row {
        id: rightGroup
        anchors.right: parent.right
        anchors.rightMargin: Theme.navSpacing
        height: parent.height - 1
        spacing: Theme.navSpacing

        // The registry's buttons at the right, each as its row asks.
        Repeater {
            id: rightButtons
            model: ViewRegistry.tabletButtons("right")
            delegate: Loader {
                readonly property var row: modelData
                visible: bar.shown(row)
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                sourceComponent: {
                    switch (row.tabletButton.button) {
                    case "transport": return transportFace
                    case "solo": return soloFace
                    case "shows": return showsFace
                    default: return iconFace
                    }
                }

                Component {
                    id: iconFace
                    NavButton {
                        objectName: modelData.tabletButton.objectName
                        iconPrefix: modelData.tabletButton.button === "connection"
                                    ? modelData.tabletButton.icon + "_" + bar.connectionState : modelData.tabletButton.icon
                        kind: modelData.slideover
                        onClicked: mainWindow.toggleSlideover(kind)
                    }
                }
                Component {
                    id: transportFace
                    NavButton {
                        objectName: modelData.tabletButton.objectName
                        enabled: !!_betaRecording
                        iconPrefix: modelData.tabletButton.icon
                        kind: modelData.slideover
                        onClicked: mainWindow.toggleSlideover(kind)
                        // A red dot while recording, a green triangle while playing.
                        Item {
                            id: transport
                            anchors.fill: parent
                            readonly property var multitrack: bar.device ? bar.device.multitrackInterface() : null
                            readonly property var music: bar.device ? bar.device.musicInterface() : null
                            readonly property var localPlayer: bar.device && bar.device.hasLocalDiskAudioInterface() ? _audioInterface : null
                            readonly property bool recording: (multitrack !== null && multitrack.isRecording)
                                                              || (localPlayer !== null && localPlayer.isRecording)
                            readonly property bool playing: !recording && ((multitrack !== null && multitrack.isPlaying)
                                                                          || (music !== null && music.isPlaying)
                                                                          || (localPlayer !== null && localPlayer.isPlaying))
                            Rectangle {
                                objectName: "recordDot"
                                visible: transport.recording
                                width: 10
                                height: 10
                                radius: width / 2
                                x: parent.width - width - 4
                                y: 4
                                color: Theme.recordDot
                            }
                            Canvas {
                                objectName: "playTriangle"
                                visible: transport.playing
                                width: 10
                                height: 10
                                x: parent.width - width - 4
                                y: 4
                                onPaint: {
                                    var ctx = getContext("2d")
                                    ctx.reset()
                                    ctx.fillStyle = Theme.playTriangle
                                    ctx.beginPath()
                                    ctx.moveTo(0, 0)
                                    ctx.lineTo(width, height / 2)
                                    ctx.lineTo(0, height)
                                    ctx.closePath()
                                    ctx.fill()
                                }
                            }
                        }
                    }
                }
                Component {
                    id: soloFace
                    NavButton {
                        objectName: modelData.tabletButton.objectName
                        iconPrefix: modelData.tabletButton.icon
                        kind: modelData.slideover
                        onClicked: mainWindow.toggleSlideover(kind)
                        // While any channel is soloed, "SOLO" over the upper half.
                        Rectangle {
                            objectName: "soloMark"
                            visible: bar.device !== null && bar.device.channelModel.anySoloEnabled
                            width: parent.width
                            height: parent.height / 2
                            radius: parent.radius
                            color: Theme.black
                            Text {
                                anchors.centerIn: parent
                                text: "SOLO"
                                color: Theme.soloMark
                                font.pixelSize: Theme.fontSmall
                                font.bold: true
                            }
                        }
                    }
                }
                Component {
                    id: showsFace
                    Rectangle {
                        id: showsButton
                        objectName: modelData.tabletButton.objectName
                        readonly property bool open: bar.slideover === modelData.slideover
                        // The mixer holds which snapshot was recalled last (-1: none yet)
                        // and whether the mix has changed since; the show holds its name.
                        readonly property var show: bar.device ? bar.device.currentShow : null
                        readonly property var lastParameter: bar.device ? bar.device.parameterModel.lastSnapshot() : null
                        readonly property var dirtyParameter: bar.device ? bar.device.parameterModel.snapshotDirty() : null
                        readonly property int lastIndex: lastParameter ? lastParameter.value : -1
                        readonly property var lastSnapshot: (show && lastIndex >= 0 && lastIndex < show.snapshotCount)
                                                            ? show.snapshots[lastIndex] : null
                        readonly property bool dirty: dirtyParameter ? !!dirtyParameter.value : false
                        readonly property color textColor: open ? Theme.buttonText : Theme.highlight
                        width: 100
                        height: bar.innerHeight
                        radius: Theme.radiusNormal
                        border.width: Theme.borderNormal
                        border.color: Theme.buttonBorder
                        // Green text on a dark face while it names a snapshot, like the
                        // readout beside it.
                        color: open ? Theme.highlight : showsArea.pressed ? Theme.buttonPressed
                             : lastIndex >= 0 ? Theme.readoutFace : Theme.buttonFace
                        Text {
                            objectName: "showsButtonTitle"
                            textFormat: Text.PlainText
                            anchors.fill: parent
                            anchors.margins: Theme.spacingSmall
                            visible: showsButton.lastIndex < 0
                            text: modelData.tabletButton.label
                            font.pixelSize: Theme.fontLabel
                            color: Theme.buttonText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        Row {
                            anchors.fill: parent
                            anchors.margins: Theme.spacingSmall
                            visible: showsButton.lastIndex >= 0
                            spacing: Theme.spacingSmall
                            Text {
                                id: snapshotNumber
                                objectName: "showsButtonNumber"
                                textFormat: Text.PlainText
                                height: parent.height
                                text: showsButton.lastIndex
                                color: showsButton.textColor
                                font.pixelSize: Theme.fontShowsSnapshot
                                font.bold: true
                                verticalAlignment: Text.AlignVCenter
                            }
                            Text {
                                objectName: "showsButtonName"
                                textFormat: Text.PlainText
                                height: parent.height
                                // The mark follows the name; a long name is elided before it.
                                width: Math.min(implicitWidth, Math.max(0, parent.width - snapshotNumber.width - dirtyMark.width - 2 * parent.spacing))
                                text: showsButton.lastSnapshot ? showsButton.lastSnapshot.name : ""
                                color: showsButton.textColor
                                font.pixelSize: Theme.fontShowsSnapshot
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                            }
                            Text {
                                id: dirtyMark
                                objectName: "showsButtonDirty"
                                textFormat: Text.PlainText
                                height: parent.height
                                text: showsButton.dirty ? "*" : ""
                                color: showsButton.textColor
                                font.pixelSize: Theme.fontShowsSnapshot
                                font.bold: true
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                        MouseArea {
                            id: showsArea
                            anchors.fill: parent
                            onClicked: mainWindow.toggleSlideover(modelData.slideover)
                            // A quick second click toggles again.
                            onDoubleClicked: mainWindow.toggleSlideover(modelData.slideover)
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.hairline
        color: Theme.navBarLine
    }
}
