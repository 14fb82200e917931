import QtQuick 2.15
import QtQuick.Controls 2.15
import OrvEnums 1.0
import controls 1.0
import theme 1.0

// The current mixer's show: its button, counts, times and notes; the
// channel safes (show parameters: a click goes through the show, which
// asks the mixer); and its snapshots with "Store Snapshot". Disabled while
// the mixer holds the show-operation lock, so a second show operation
// cannot start while one runs.
Item {
    id: view
    objectName: "currentShowView"

    property var device: null
    readonly property var show: device ? device.currentShow : null
    readonly property var parameters: device ? device.parameterModel : null
    readonly property var channels: device ? device.channelModel : null
    readonly property bool locked: !!device && device.isShowLocked
    readonly property bool emptyState: WindowValues.showPhoneUI && !!device && device.isDummy()
    readonly property bool sideBySide: !WindowValues.showPhoneUI && width >= 820
    readonly property var lastSnapshot: parameters ? parameters.lastSnapshot() : null
    readonly property var snapshotDirty: parameters ? parameters.snapshotDirty() : null

    enabled: !locked
    onShowChanged: gc()

    // A list that changes under an open snapshot menu takes the menu away.
    Connections {
        target: view.show
        function onSnapshotListChanged() { snapshotButtonPopover.shown = false }
    }
    // A snapshot or show change the mixer's connection could not carry out
    // is said by the window's notice, as every refused request is.

    component Title: Text {
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontTitle
        color: Theme.sectionTitle
    }
    component DetailLabel: Text {
        textFormat: Text.PlainText
        width: 84
        font.pixelSize: Theme.fontMedium
        color: Theme.detailLabel
        horizontalAlignment: Text.AlignRight
    }
    component DetailValue: Text {
        textFormat: Text.PlainText
        width: showArea.width - 100 - 84 - Theme.spacingLarge - Theme.spacingNormal
        font.pixelSize: Theme.fontMedium
        font.bold: true
        color: Theme.black
        elide: Text.ElideRight
    }

    Text {
        objectName: "currentShowEmpty"
        visible: view.emptyState
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingHuge
        text: "Connect to a OrvSeries mixer to synchronize the current show."
        font.pixelSize: Theme.fontLarge
        color: Theme.sectionTitle
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        id: scroller
        objectName: "currentShowScroller"
        visible: !view.emptyState
        anchors.fill: parent
        contentHeight: content.height + 2 * Theme.spacingHuge
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            x: Theme.spacingHuge
            y: Theme.spacingHuge - Theme.spacingSmall
            width: scroller.width - 2 * Theme.spacingHuge
            spacing: Theme.spacingHuge

            Flow {
                id: topAreas
                width: parent.width
                spacing: Theme.spacingHuge + Theme.spacingLarge

                // ---- The show ----
                Column {
                    id: showArea
                    objectName: "currentShowArea"
                    width: view.sideBySide ? 400 : topAreas.width
                    spacing: Theme.spacingLarge

                    Row {
                        spacing: Theme.spacingLarge
                        Title { text: "Current Show" }
                        Rectangle {
                            objectName: "showBusyNote"
                            visible: view.locked
                            anchors.verticalCenter: parent.verticalCenter
                            width: busyText.implicitWidth + 2 * Theme.spacingNormal
                            height: busyText.implicitHeight + Theme.spacingSmall
                            radius: Theme.radiusSmall
                            color: Theme.busyBanner
                            Text {
                                id: busyText
                                anchors.centerIn: parent
                                text: "Mixer busy\u2026"
                                font.pixelSize: Theme.fontNormal
                                color: Theme.sectionTitle
                            }
                        }
                    }
                    Row {
                        spacing: Theme.spacingLarge
                        ShowButton {
                            objectName: "currentShowButton"
                            device: view.device
                            show: view.show
                            width: 100
                            height: 100
                        }
                        Grid {
                            columns: 2
                            columnSpacing: Theme.spacingNormal
                            rowSpacing: Theme.spacingSmall + 2
                            anchors.verticalCenter: parent.verticalCenter

                            DetailLabel { text: "Snapshots:" }
                            DetailValue {
                                objectName: "snapshotCountText"
                                text: view.show ? Math.max(0, view.show.snapshotCount - 1) : "N/A"
                            }
                            DetailLabel { text: "Images:" }
                            DetailValue {
                                objectName: "imageCountText"
                                text: view.show ? view.show.showImageCount + view.show.userImageCount : "N/A"
                            }
                            DetailLabel { text: "Created:" }
                            DetailValue {
                                objectName: "createdText"
                                text: view.show ? view.show.created : "N/A"
                            }
                            DetailLabel { text: "Modified:" }
                            DetailValue {
                                objectName: "modifiedText"
                                text: view.show ? view.show.modified : "N/A"
                            }
                        }
                    }
                    Text {
                        visible: !WindowValues.showPhoneUI
                        text: "Notes"
                        font.pixelSize: Theme.fontLarge
                        color: Theme.sectionTitle
                    }
                    ScrollView {
                        id: notesScroller
                        visible: !WindowValues.showPhoneUI
                        width: parent.width
                        height: 60
                        clip: true
                        MouseAwareTextArea {
                            id: notesArea
                            objectName: "notesArea"
                            enabled: !!view.show
                            text: view.show ? view.show.notes : ""
                            font.pixelSize: Theme.fontMedium
                            placeholderText: "Notes for this show"
                            onUpdateNotes: {
                                if (view.show && text !== view.show.notes)
                                    view.show.notes = text
                            }
                        }
                    }
                }

                // ---- Channel safes ----
                Column {
                    id: safesArea
                    objectName: "channelSafesArea"
                    width: view.sideBySide ? topAreas.width - showArea.width - topAreas.spacing : topAreas.width
                    spacing: Theme.spacingLarge

                    readonly property real toggleWidth: 72
                    readonly property var inputChannels: {
                        var list = []
                        if (!view.channels)
                            return list
                        var count = view.channels.numberOfInputChannels()
                        for (var i = 0; i < count; ++i) {
                            var channel = view.channels.inputChannelAtIndex(i)
                            if (channel && channel.type !== OrvEnums.ORVCHANNEL_SUBGROUP
                                    && channel.type !== OrvEnums.ORVCHANNEL_VCA)
                                list.push(channel)
                        }
                        return list
                    }
                    readonly property var masterChannels: {
                        var list = []
                        if (!view.channels)
                            return list
                        var count = view.channels.numberOfMasterChannels()
                        for (var i = 0; i < count; ++i) {
                            var channel = view.channels.masterChannelAtIndex(i)
                            if (channel)
                                list.push(channel)
                        }
                        return list
                    }

                    component SafeToggle: ParameterButton {
                        property var channel: null
                        objectName: "safe_" + text
                        isShowParameter: true
                        show: view.show
                        parameter: channel ? channel.safeParameter() : null
                        enabled: !WindowValues.showPhoneUI
                        width: safesArea.toggleWidth
                        height: WindowValues.gButtonHeight
                        textScale: 0.7
                        text: channel ? (WindowValues.showPhoneUI ? channel.shortName : channel.defaultName()) : ""
                    }

                    Title { text: "Channel Safes" }
                    Flow {
                        objectName: "inputSafes"
                        width: parent.width
                        spacing: Theme.spacingSmall
                        Repeater {
                            model: safesArea.inputChannels
                            delegate: SafeToggle { channel: modelData }
                        }
                    }
                    Flow {
                        objectName: "masterSafes"
                        width: parent.width
                        spacing: Theme.spacingSmall
                        Repeater {
                            model: safesArea.masterChannels
                            delegate: SafeToggle { channel: modelData }
                        }
                        ParameterButton {
                            objectName: "safe_All Routing"
                            isShowParameter: true
                            show: view.show
                            parameter: view.parameters ? view.parameters.routingSafe(0) : null
                            enabled: !WindowValues.showPhoneUI
                            width: 2 * safesArea.toggleWidth + Theme.spacingSmall
                            height: WindowValues.gButtonHeight
                            textScale: 0.7
                            text: "All Routing"
                        }
                    }
                }
            }

            // ---- Snapshots ----
            Column {
                id: snapshotsArea
                objectName: "snapshotsArea"
                width: parent.width
                spacing: Theme.spacingLarge

                readonly property real buttonSize: WindowValues.showPhoneUI ? 75 : 100

                Title { text: "Snapshots" }
                Flow {
                    id: snapshotFlow
                    objectName: "snapshotFlow"
                    width: parent.width
                    spacing: Theme.spacingNormal

                    Repeater {
                        model: view.show ? view.show.snapshotListModel : null
                        delegate: SnapshotButton {
                            id: snapshotButton
                            objectName: "snapshotButton_" + index
                            snapshot: model.snapshot
                            number: index
                            width: snapshotsArea.buttonSize
                            height: snapshotsArea.buttonSize
                            selected: !!view.lastSnapshot && view.lastSnapshot.value === index
                            modified: selected && !!view.snapshotDirty && view.snapshotDirty.value === true
                            Accessible.name: index === 0 ? "Default Snapshot Button" : "Snapshot Button number " + index
                            onClicked: snapshotButtonPopover.openFor(snapshot, index, snapshotButton)
                        }
                    }
                    StandardButton {
                        objectName: "storeSnapshotButton"
                        visible: !WindowValues.showPhoneUI && !!view.show
                                 && view.show.snapshotCount - 1 < view.show.maxSnapshotCount()
                        width: snapshotsArea.buttonSize
                        height: snapshotsArea.buttonSize
                        radius: Theme.radiusLarge
                        text: "Store\nSnapshot"
                        textScale: 0.28
                        Accessible.name: "Store Snapshot Button"
                        onClicked: view.show.storeNewSnapshot()
                    }
                }
            }
        }
    }
}
