import QtQuick 2.15
import QtQuick.Window 2.15
import RootPresenter 1.0
import archive 1.0
import channel 1.0
import controls 1.0
import devices 1.0
import effects 1.0
import mixer 1.0
import network 1.0
import presets 1.0
import setup 1.0
import registry 1.0
import theme 1.0
import shows 1.0

// What the main window shows under its splash: the frame with its views,
// the popovers and alerts the views open by id, and the window-wide press
// handling. main.qml builds it once its first frame (the splash) is on
// screen; every name main.qml defines is reached from here as before.
Item {
    id: windowContent
    anchors.fill: parent

    readonly property bool channelViewLoaded: channelViewLoader.status === Loader.Ready

    // ---- Background ----
    Image {
        anchors.fill: parent
        source: "qrc:/images/background_tile.png"
        fillMode: Image.Tile
        sourceSize: Qt.size(200, 133)
    }

    // ---- Frame ----
    Item {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        visible: mainWindow.mainLoaded

        Item {
            id: statusStrip
            width: parent.width
            height: gStatusBarHeight
        }

        // Tablet style
        NavigationBar {
            id: navigationBar
            objectName: "navigationBar"
            visible: !isDesktop && !showPhoneUI
            anchors.top: statusStrip.bottom
            width: parent.width
            height: 41
        }

        // Desktop style
        DesktopNavigationBar {
            id: desktopNavigationBar
            objectName: "desktopNavigationBar"
            visible: isDesktop && !showPhoneUI
            anchors.top: statusStrip.bottom
            width: parent.width
            height: 44
        }

        Item {
            id: primaryArea
            objectName: "primaryArea"
            anchors.top: isDesktop ? desktopNavigationBar.bottom : navigationBar.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: gLeftRightMargins
            anchors.rightMargin: gLeftRightMargins
            anchors.bottomMargin: gBottomMargin
            readonly property bool showsMixSelection: !isDesktop && currentPrimaryView !== RootPresenter.PRIMARY_VIEW_OVERVIEW

            Item {
                id: primaryViews
                anchors.fill: parent
                anchors.rightMargin: primaryArea.showsMixSelection ? 52 : 0  // fixed: the mix selection column

                Loader {
                    anchors.fill: parent
                    active: currentPrimaryView === RootPresenter.PRIMARY_VIEW_OVERVIEW
                    visible: active
                    source: ViewRegistry.document("overview")
                }
                Loader {
                    id: mixerViewLoader
                    anchors.fill: parent
                    visible: currentPrimaryView === RootPresenter.PRIMARY_VIEW_MIXERVIEW
                    source: ViewRegistry.document("mixer")
                }
                Loader {
                    id: channelViewLoader
                    anchors.fill: parent
                    asynchronous: true
                    visible: currentPrimaryView === RootPresenter.PRIMARY_VIEW_CHANNELVIEW
                    source: ViewRegistry.document("channel")
                }
                // Desktop primary views: each fills the area while selected.
                Repeater {
                    model: ViewRegistry.desktopViews()
                    Loader {
                        readonly property bool selected: isDesktop && currentPrimaryView === modelData.primaryView
                        // Views kept once loaded remember their state (the patch page its tab).
                        property bool everSelected: false
                        onSelectedChanged: if (selected) everSelected = true
                        objectName: modelData.kind + "DesktopView"
                        anchors.fill: parent
                        active: selected || (modelData.keepLoaded === true && everSelected)
                        visible: selected
                        source: modelData.document
                    }
                }
            }

            MixSelectionView {
                objectName: "mixSelectionView"
                visible: primaryArea.showsMixSelection
                width: 52
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                mixSelector: mixSelector
                muteGroupSelector: muteGroupSelector
                viewGroupSelector: viewGroupSelector
                mastersSelector: mastersSelector
            }
            // The selectors the column opens, beside it, over the views.
            MixSelector {
                id: mixSelector
                anchors.fill: parent
                allowed: primaryArea.showsMixSelection && mixSelector.anyMasterAllowed
            }
            MuteGroupSelector {
                id: muteGroupSelector
                anchors.fill: parent
                allowed: primaryArea.showsMixSelection
            }
            ViewGroupSelector {
                id: viewGroupSelector
                anchors.fill: parent
                allowed: primaryArea.showsMixSelection
            }
            MastersSelector {
                id: mastersSelector
                anchors.fill: parent
                allowed: primaryArea.showsMixSelection
            }

            SlideoverContainerView {
                id: slideoverContainer
                objectName: "slideoverContainer"
                anchors.fill: parent
                visible: !isDesktop
                navigationBar: navigationBar
            }
        }
    }

    // ---- Popovers and alerts the views open by id ----
    MixerRenameAlert { id: deviceRenameAlert; objectName: "deviceRenameAlert" }
    MixerIpAlert { id: mixerIpAlert; objectName: "mixerIpAlert" }
    BrindleIpAlert { id: brindleIpAlert; objectName: "brindleIpAlert" }
    LinkerAlert { id: linkerAlert }
    AddByIPPopover { id: addByIPPopover; objectName: "addByIPPopover" }
    ModernVintagePopover { id: modernVintagePopover }
    RtaPopover { id: rtaPopover }
    ChannelPopover { id: channelPopover }
    FxSelectionPopover { id: fxSelectionPopover }
    PresetsPopover { id: presetPopover; objectName: "presetPopover" }
    AudioImportExportPopover { id: audioImportExportPopover }
    ShowsImportExportPopover { id: showsImportExportPopover }
    SendSourcePopover { id: sendSourcePopover }
    SnapshotButtonPopover { id: snapshotButtonPopover }
    ShowsButtonPopover { id: showsButtonPopover }
    MoreInfoPopover { id: moreInfoPopover; objectName: "moreInfoPopover" }
    SystemBackupPopover { id: systemBackupPopover; objectName: "systemBackupPopover" }
    Loader {
        id: importFileDialog
        active: _tolvanUtils.isRunningOnDesktopOS()
        source: "qrc:/qml/archive/ImportFileDialog.qml"
        onLoaded: item.delegate = mainWindow
    }
    ImportExportSuccessAlert { id: importExportSuccessAlert }
    ImportExportPopover { id: importExportPopover }
    CameraCapturer { id: cameraCapturer }
    GenericDialog { id: genericDialog }

    // The passcode view slides in from below.
    Loader {
        id: passcodeLoader
        width: parent.width
        height: parent.height
        y: parent.height
        z: 150
        function show() {
            source = "qrc:/qml/PasscodeView.qml"
            passcodeSlide.to = 0
            passcodeSlide.restart()
        }
        function hide() {
            passcodeSlide.to = mainWindow.height
            passcodeSlide.restart()
        }
        NumberAnimation on y {
            id: passcodeSlide
            running: false
            duration: Theme.durationSlide
            easing.type: Easing.InOutQuad
            onFinished: if (passcodeLoader.y >= mainWindow.height) passcodeLoader.source = ""
        }
    }

    // ---- Notices ----
    // What the connection refused to send is told, not dropped.
    Notice {
        id: notice
        objectName: "notice"
        z: 900
    }
    Connections {
        target: _mixers.currentDevice
        function onRequestRefused(request, reason) { notice.show(reason) }
    }

    // Escape cancels the topmost popover or alert.
    EscapeShortcut { scope: windowContent }

    // ---- Screen-touch protocol ----
    // Enabled only while a text field is being edited: the first press
    // anywhere then only ends the editing.
    MouseArea {
        id: touchCatcher
        objectName: "touchCatcher"
        anchors.fill: parent
        z: 1000
        enabled: false
        acceptedButtons: Qt.AllButtons
        onPressed: {
            // A press inside the field being edited stays with the field.
            var field = mainWindow.activeFocusItem
            if (field && field.contains(field.mapFromItem(touchCatcher, mouse.x, mouse.y))) {
                mouse.accepted = false
                return
            }
            mouse.accepted = true
            mainWindow.screenTouched()
            // The press has ended any editing; should no field have been
            // left to say so, the next press is the user's all the same.
            touchCatcher.enabled = false
        }
    }

    // Every press starts one garbage collection five seconds later; presses
    // in between change nothing. The press itself goes on below.
    MouseArea {
        id: collectionWatcher
        anchors.fill: parent
        z: 1001
        acceptedButtons: Qt.AllButtons
        propagateComposedEvents: true
        onPressed: {
            if (!collectionTimer.running)
                collectionTimer.start()
            mouse.accepted = false
        }
    }
    Timer {
        id: collectionTimer
        objectName: "collectionTimer"
        interval: 5000
        repeat: false
        onTriggered: gc()
    }
}
