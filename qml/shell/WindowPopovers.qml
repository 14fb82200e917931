import QtQuick 2.15
import archive 1.0
import channel 1.0
import controls 1.0
import devices 1.0
import effects 1.0
import mixer 1.0
import network 1.0
import presets 1.0
import setup 1.0
import shows 1.0

// The popovers and alerts the views open by name. The window's content
// builds them after its ready frame and gives each by its id's name; they
// reach one another by id here.
Item {
    id: windowPopovers
    anchors.fill: parent

    // The mixer the window shows, for the popovers that work on it.
    property var device: null

    readonly property alias deviceRenameAlert: deviceRenameAlert
    readonly property alias mixerIpAlert: mixerIpAlert
    readonly property alias brindleIpAlert: brindleIpAlert
    readonly property alias linkerAlert: linkerAlert
    readonly property alias addByIPPopover: addByIPPopover
    readonly property alias modernVintagePopover: modernVintagePopover
    readonly property alias rtaPopover: rtaPopover
    readonly property alias channelPopover: channelPopover
    readonly property alias fxSelectionPopover: fxSelectionPopover
    readonly property alias presetPopover: presetPopover
    readonly property alias audioImportExportPopover: audioImportExportPopover
    readonly property alias showsImportExportPopover: showsImportExportPopover
    readonly property alias sendSourcePopover: sendSourcePopover
    readonly property alias snapshotButtonPopover: snapshotButtonPopover
    readonly property alias showsButtonPopover: showsButtonPopover
    readonly property alias moreInfoPopover: moreInfoPopover
    readonly property alias systemBackupPopover: systemBackupPopover
    readonly property alias importFileDialog: importFileDialog
    readonly property alias importExportPopover: importExportPopover
    readonly property alias cameraCapturer: cameraCapturer
    readonly property alias genericDialog: genericDialog

    MixerRenameAlert { id: deviceRenameAlert; objectName: "deviceRenameAlert" }
    MixerIpAlert { id: mixerIpAlert; objectName: "mixerIpAlert"; device: windowPopovers.device }
    BrindleIpAlert { id: brindleIpAlert; objectName: "brindleIpAlert"; device: windowPopovers.device }
    LinkerAlert { id: linkerAlert }
    AddByIPPopover { id: addByIPPopover; objectName: "addByIPPopover" }
    ModernVintagePopover { id: modernVintagePopover }
    RtaPopover { id: rtaPopover }
    ChannelPopover { id: channelPopover; device: windowPopovers.device }
    FxSelectionPopover { id: fxSelectionPopover; device: windowPopovers.device }
    PresetsPopover { id: presetPopover; objectName: "presetPopover"; device: windowPopovers.device }
    AudioImportExportPopover { id: audioImportExportPopover }
    ShowsImportExportPopover { id: showsImportExportPopover }
    SendSourcePopover { id: sendSourcePopover }
    SnapshotButtonPopover { id: snapshotButtonPopover; device: windowPopovers.device }
    ShowsButtonPopover { id: showsButtonPopover; device: windowPopovers.device }
    MoreInfoPopover { id: moreInfoPopover; objectName: "moreInfoPopover"; device: windowPopovers.device }
    SystemBackupPopover { id: systemBackupPopover; objectName: "systemBackupPopover"; device: windowPopovers.device }
    Loader {
        id: importFileDialog
        active: _tolvanUtils.isRunningOnDesktopOS()
        source: "qrc:/qml/archive/ImportFileDialog.qml"
        onLoaded: item.delegate = mainWindow
    }
    ImportExportPopover { id: importExportPopover }
    CameraCapturer { id: cameraCapturer }
    GenericDialog { id: genericDialog }
}
