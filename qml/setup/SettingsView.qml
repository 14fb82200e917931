import QtQuick 2.15
import QtQuick.Controls 2.15
import RootPresenter 1.0
import controls 1.0
import theme 1.0

// The application settings, one row per preference, and two settings of the
// connected mixer.
Flickable {
    id: view
    objectName: "settingsView"

    contentHeight: grid.implicitHeight + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    readonly property bool oneColumn: WindowValues.isLowResolutionTabletInPortrait
    property var device: null
    readonly property bool online: !!device && device.online
    readonly property var parameters: device ? device.parameterModel : null
    readonly property var soloLocation: online ? parameters.soloLocation() : null
    readonly property var lrDefeat: online ? parameters.lrDefeat() : null
    readonly property real labelWidth: 260
    readonly property real controlWidth: Math.min(420, width - labelWidth - 80)

    component Heading: Text {
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontHeader
        font.bold: true
        color: Theme.ink
        topPadding: Theme.spacingNormal
        bottomPadding: Theme.spacingSmall
    }
    component RowLabel: Text {
        textFormat: Text.PlainText
        width: view.oneColumn ? view.width - 40 : view.labelWidth
        height: WindowValues.gButtonHeight
        font.pixelSize: Theme.fontLabel
        color: Theme.panelText
        horizontalAlignment: view.oneColumn ? Text.AlignLeft : Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        rightPadding: Theme.spacingLarge
    }
    component Choice: HorizontalButtonGroup {
        width: view.oneColumn ? view.width - 40 : view.controlWidth
        textScale: 0.75
    }

    Column {
        id: grid
        x: 20
        y: 20
        width: view.width - 40
        spacing: Theme.spacingLarge

        Heading { text: "App Settings" }

        Grid {
            columns: view.oneColumn ? 1 : 2
            rowSpacing: Theme.spacingLarge
            columnSpacing: 0
            verticalItemAlignment: Grid.AlignVCenter

            RowLabel { visible: !!_betaDesktopMode && _tolvanUtils.isRunningOnDesktopOS(); text: "UI Mode:" }
            Choice {
                objectName: "settingUiMode"
                visible: !!_betaDesktopMode && _tolvanUtils.isRunningOnDesktopOS()
                buttonNames: ["Tablet", "Desktop"]
                selection: _globalSettings.tabletModeActive ? 0 : 1
                onSelectedButtonAtIndex: {
                    if (newIndex < 0 || newIndex > 1) {
                        console.log("** warning: button selection is outside of expected range")
                        return
                    }
                    if (newIndex === selection)
                        return
                    _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
                    _globalSettings.tabletModeActive = newIndex === 0 ? 1 : 0
                }
            }

            RowLabel { visible: _tolvanUtils.isRunningOnDesktopOS() && !!_betaManualScaling && !!_betaScaling; text: "UI Scale:" }
            Choice {
                objectName: "settingUiScale"
                readonly property var scales: [0, 1, 1.5, 2]
                visible: _tolvanUtils.isRunningOnDesktopOS() && !!_betaManualScaling && !!_betaScaling
                buttonNames: ["Auto", "1x", "1.5x", "2x"]
                selection: Math.max(0, scales.indexOf(_globalSettings.uiScale))
                onSelectedButtonAtIndex: {
                    if (newIndex < 0 || newIndex > 3) {
                        console.log("** warning: button selection is outside of expected range")
                        return
                    }
                    if (newIndex === selection)
                        return
                    _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
                    _globalSettings.setValue("settings/uiScale", scales[newIndex])
                }
            }

            RowLabel { text: "Default Output EQ View:" }
            Choice {
                objectName: "settingDefaultOutputEqView"
                buttonNames: ["GEQ", "PEQ"]
                selection: _globalSettings.defaultOutputEqView
                onSelectedButtonAtIndex: _globalSettings.defaultOutputEqView = newIndex
            }

            RowLabel { text: "RTA Follow:" }
            Choice {
                objectName: "settingRtaFollow"
                buttonNames: ["Off", "On"]
                selection: _globalSettings.rtaFollow
                onSelectedButtonAtIndex: _globalSettings.rtaFollow = newIndex
            }

            RowLabel { text: "RTA Peak Hold:" }
            Choice {
                objectName: "settingRtaPeakHold"
                buttonNames: ["Fast", "Slow", "Off"]
                selection: _globalSettings.rtaPeakHold
                onSelectedButtonAtIndex: _globalSettings.rtaPeakHold = newIndex
            }

            RowLabel { text: "Meter Peak Hold:" }
            Choice {
                objectName: "settingMeterPeakHold"
                buttonNames: ["Fast", "Slow", "Off"]
                selection: _globalSettings.meterPeakHold
                onSelectedButtonAtIndex: _globalSettings.meterPeakHold = newIndex
            }

            RowLabel { text: "Meter Clip Hold:" }
            Choice {
                objectName: "settingMeterClipHold"
                buttonNames: ["Fast", "Slow", "Really Slow"]
                selection: _globalSettings.meterClipHold
                onSelectedButtonAtIndex: _globalSettings.meterClipHold = newIndex
            }

            RowLabel { text: "Talkback Mode:" }
            Choice {
                objectName: "settingTalkbackMode"
                // Talkback mode values: momentary 0, latch 1, auto 2.
                readonly property var modes: [1, 0, 2]
                buttonNames: ["Latch", "Momentary", "Auto"]
                selection: Math.max(0, modes.indexOf(_globalSettings.talkbackMode))
                onSelectedButtonAtIndex: _globalSettings.talkbackMode = modes[newIndex]
            }

            RowLabel { text: "Confirm Snapshot Recall:" }
            Choice {
                objectName: "settingConfirmSnapshotRecall"
                buttonNames: ["Off", "On"]
                selection: _globalSettings.confirmSnapshotRecall
                onSelectedButtonAtIndex: _globalSettings.confirmSnapshotRecall = newIndex
            }

            RowLabel { text: "Confirm Preset Recall:" }
            Choice {
                objectName: "settingConfirmPresetRecall"
                buttonNames: ["Off", "On"]
                selection: _globalSettings.confirmPresetRecall
                onSelectedButtonAtIndex: _globalSettings.confirmPresetRecall = newIndex
            }

            RowLabel { text: "System Backup:" }
            StandardButton {
                id: backupButton
                objectName: "settingSystemBackup"
                width: Math.min(200, view.controlWidth)
                text: "Import / Export"
                textScale: 0.75
                selected: systemBackupPopover.shown
                onClicked: {
                    // The menu opens above the button, pointing down at it.
                    var point = backupButton.mapToItem(systemBackupPopover, backupButton.width / 2, 0)
                    systemBackupPopover.pointLocation = Qt.point(point.x, point.y)
                    systemBackupPopover.shown = true
                }
            }
        }

        Item { width: 1; height: Theme.spacingNormal; visible: view.online }
        Heading {
            objectName: "mixerSettingsHeading"
            visible: view.online
            text: (view.device ? view.device.name : "") + " Settings"
        }
        Grid {
            visible: view.online
            columns: view.oneColumn ? 1 : 2
            rowSpacing: Theme.spacingLarge
            verticalItemAlignment: Grid.AlignVCenter

            RowLabel { text: "Solo Location:" }
            Choice {
                objectName: "settingSoloLocation"
                enabled: !!view.soloLocation
                buttonNames: ["PFL", "AFL", "PFL In / AFL Out"]
                selection: view.soloLocation ? view.soloLocation.value : 0
                onSelectedButtonAtIndex: if (view.soloLocation) view.soloLocation.value = newIndex
            }
            RowLabel { text: "LR to Monitors:" }
            Choice {
                objectName: "settingLrToMonitors"
                enabled: !!view.lrDefeat
                buttonNames: ["Off", "On"]
                // The mixer's flag defeats the main mix in the monitors.
                selection: view.lrDefeat && !view.lrDefeat.value ? 1 : 0
                onSelectedButtonAtIndex: if (view.lrDefeat) view.lrDefeat.value = newIndex ? 0 : 1
            }
        }
    }
}
