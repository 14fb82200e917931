import QtQuick 2.15
import QtQuick.Window 2.15
import RootPresenter 1.0
import controls 1.0
import mixer 1.0
import registry 1.0
import theme 1.0

// What the main window shows under its splash: the frame with its views,
// the popovers and alerts the views open by id, and the window-wide press
// handling. main.qml builds it once its first frame (the splash) is on
// screen; every name main.qml defines is reached from here as before.
Item {
    id: windowContent
    anchors.fill: parent

    // The mixer the window shows: each view is given it here and hands it
    // down to the documents it places.
    readonly property var device: _mixers.currentDevice

    // Everything is built: the popovers and the channel view too.
    readonly property bool everythingBuilt: popoversBuilt && channelViewLoader.status === Loader.Ready
                                            && mixSelectorLoader.status === Loader.Ready
                                            && muteGroupSelectorLoader.status === Loader.Ready
                                            && viewGroupSelectorLoader.status === Loader.Ready
                                            && mastersSelectorLoader.status === Loader.Ready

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
            height: WindowValues.gStatusBarHeight
        }

        // Tablet style
        NavigationBar {
            id: navigationBar
            objectName: "navigationBar"
            device: windowContent.device
            visible: !WindowValues.isDesktop && !WindowValues.showPhoneUI
            anchors.top: statusStrip.bottom
            width: parent.width
            height: 41
        }

        // Desktop style
        DesktopNavigationBar {
            id: desktopNavigationBar
            objectName: "desktopNavigationBar"
            device: windowContent.device
            visible: WindowValues.isDesktop && !WindowValues.showPhoneUI
            anchors.top: statusStrip.bottom
            width: parent.width
            height: 44
        }

        Item {
            id: primaryArea
            objectName: "primaryArea"
            anchors.top: WindowValues.isDesktop ? desktopNavigationBar.bottom : navigationBar.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: WindowValues.gLeftRightMargins
            anchors.rightMargin: WindowValues.gLeftRightMargins
            anchors.bottomMargin: WindowValues.gBottomMargin
            readonly property bool showsMixSelection: !WindowValues.isDesktop && WindowValues.currentPrimaryView !== RootPresenter.PRIMARY_VIEW_OVERVIEW

            Item {
                id: primaryViews
                anchors.fill: parent
                anchors.rightMargin: primaryArea.showsMixSelection ? 52 : 0  // fixed: the mix selection column

                ViewLoader {
                    id: overviewLoader
                    anchors.fill: parent
                    active: WindowValues.currentPrimaryView === RootPresenter.PRIMARY_VIEW_OVERVIEW && windowContent.popoversBuilt
                    visible: active
                    document: ViewRegistry.document("overview")
                    device: windowContent.device
                }
                ViewLoader {
                    id: mixerViewLoader
                    anchors.fill: parent
                    visible: WindowValues.currentPrimaryView === RootPresenter.PRIMARY_VIEW_MIXERVIEW
                    document: ViewRegistry.document("mixer")
                    device: windowContent.device
                }
                // Built in the background after the ready frame; asked for
                // before, it is finished at once.
                ViewLoader {
                    id: channelViewLoader
                    objectName: "channelViewLoader"
                    anchors.fill: parent
                    asynchronous: !visible
                    // After the popovers, which it opens by name.
                    active: windowContent.popoversBuilt
                    visible: WindowValues.currentPrimaryView === RootPresenter.PRIMARY_VIEW_CHANNELVIEW
                    document: ViewRegistry.document("channel")
                    device: windowContent.device
                }
                // Desktop primary views: each fills the area while selected.
                Repeater {
                    model: ViewRegistry.desktopViews()
                    ViewLoader {
                        id: desktopViewLoader
                        readonly property bool selected: WindowValues.isDesktop && WindowValues.currentPrimaryView === modelData.primaryView
                        // Views kept once loaded remember their state (the patch page its tab).
                        property bool everSelected: false
                        onSelectedChanged: if (selected) everSelected = true
                        objectName: modelData.kind + "DesktopView"
                        anchors.fill: parent
                        active: (selected || (modelData.keepLoaded === true && everSelected)) && windowContent.popoversBuilt
                        visible: selected
                        document: modelData.document
                        device: windowContent.device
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
                device: windowContent.device
                mixSelector: mixSelectorLoader.item
                muteGroupSelector: muteGroupSelectorLoader.item
                viewGroupSelector: viewGroupSelectorLoader.item
                mastersSelector: mastersSelectorLoader.item
            }
            // The selectors the column opens, beside it, over the views;
            // built with the popovers, after the ready frame.
            Loader {
                id: mixSelectorLoader
                anchors.fill: parent
                active: windowContent.popoversBuilt
                asynchronous: !windowContent.popoversNeeded
                sourceComponent: MixSelector {
                    id: mixSelector
                    device: windowContent.device
                    allowed: primaryArea.showsMixSelection && mixSelector.anyMasterAllowed
                }
            }
            Loader {
                id: muteGroupSelectorLoader
                anchors.fill: parent
                active: windowContent.popoversBuilt
                asynchronous: !windowContent.popoversNeeded
                sourceComponent: MuteGroupSelector { device: windowContent.device; allowed: primaryArea.showsMixSelection }
            }
            Loader {
                id: viewGroupSelectorLoader
                anchors.fill: parent
                active: windowContent.popoversBuilt
                asynchronous: !windowContent.popoversNeeded
                sourceComponent: ViewGroupSelector { device: windowContent.device; allowed: primaryArea.showsMixSelection }
            }
            Loader {
                id: mastersSelectorLoader
                anchors.fill: parent
                active: windowContent.popoversBuilt
                asynchronous: !windowContent.popoversNeeded
                sourceComponent: MastersSelector { device: windowContent.device; allowed: primaryArea.showsMixSelection }
            }

            SlideoverContainerView {
                id: slideoverContainer
                objectName: "slideoverContainer"
                anchors.fill: parent
                visible: !WindowValues.isDesktop
                navigationBar: navigationBar
                device: windowContent.device
            }
        }
    }

    // ---- Popovers and alerts the views open by id ----
    // Built after the ready frame in the background (WindowPopovers.qml);
    // asked for before that (a press, another view or a slide-over), they
    // are finished at once. Each is reached by its name, as an id would be.
    readonly property Item deviceRenameAlert: popovers.item ? popovers.item.deviceRenameAlert : null
    readonly property Item mixerIpAlert: popovers.item ? popovers.item.mixerIpAlert : null
    readonly property Item brindleIpAlert: popovers.item ? popovers.item.brindleIpAlert : null
    readonly property Item linkerAlert: popovers.item ? popovers.item.linkerAlert : null
    readonly property Item addByIPPopover: popovers.item ? popovers.item.addByIPPopover : null
    readonly property Item modernVintagePopover: popovers.item ? popovers.item.modernVintagePopover : null
    readonly property Item rtaPopover: popovers.item ? popovers.item.rtaPopover : null
    readonly property Item channelPopover: popovers.item ? popovers.item.channelPopover : null
    readonly property Item fxSelectionPopover: popovers.item ? popovers.item.fxSelectionPopover : null
    readonly property Item presetPopover: popovers.item ? popovers.item.presetPopover : null
    readonly property Item audioImportExportPopover: popovers.item ? popovers.item.audioImportExportPopover : null
    readonly property Item showsImportExportPopover: popovers.item ? popovers.item.showsImportExportPopover : null
    readonly property Item sendSourcePopover: popovers.item ? popovers.item.sendSourcePopover : null
    readonly property Item snapshotButtonPopover: popovers.item ? popovers.item.snapshotButtonPopover : null
    readonly property Item showsButtonPopover: popovers.item ? popovers.item.showsButtonPopover : null
    readonly property Item moreInfoPopover: popovers.item ? popovers.item.moreInfoPopover : null
    readonly property Item systemBackupPopover: popovers.item ? popovers.item.systemBackupPopover : null
    readonly property Item importFileDialog: popovers.item ? popovers.item.importFileDialog : null
    readonly property Item importExportPopover: popovers.item ? popovers.item.importExportPopover : null
    readonly property Item cameraCapturer: popovers.item ? popovers.item.cameraCapturer : null
    readonly property Item genericDialog: popovers.item ? popovers.item.genericDialog : null
    property bool pressedOnce: false
    readonly property bool askingForPopovers: pressedOnce || WindowValues.currentPrimaryView !== RootPresenter.PRIMARY_VIEW_MIXERVIEW
                                              || _rootPresenter.currentSlideover !== RootPresenter.SLIDEOVER_NONE
    // Once asked for, they stay.
    property bool popoversNeeded: false
    onAskingForPopoversChanged: if (askingForPopovers) popoversNeeded = true
    Component.onCompleted: if (askingForPopovers) popoversNeeded = true
    // Views that open popovers by name are built once the popovers are.
    readonly property bool popoversBuilt: popovers.status === Loader.Ready
    ViewLoader {
        id: popovers
        objectName: "popovers"
        anchors.fill: parent
        // Where the popovers stack among the content's items: above the
        // frame and its views, below the passcode view and the notices.
        z: 98
        active: mainWindow.readyFrameShown || windowContent.popoversNeeded
        asynchronous: !windowContent.popoversNeeded
        document: "qrc:/qml/shell/WindowPopovers.qml"
        device: windowContent.device
    }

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
            passcodeSlide.to = WindowValues.height
            passcodeSlide.restart()
        }
        NumberAnimation on y {
            id: passcodeSlide
            running: false
            duration: Theme.durationSlide
            easing.type: Easing.InOutQuad
            onFinished: if (passcodeLoader.y >= WindowValues.height) passcodeLoader.source = ""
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
        target: windowContent.device
        function onRequestRefused(request, reason) { notice.show(reason) }
    }
    // A dialog that comes is the window's latest word: a notice of an
    // earlier request, which it may repeat, goes.
    Connections {
        target: _genericDialogController
        function onShownChanged() { if (_genericDialogController.shown) notice.hide() }
    }

    // Escape cancels the topmost popover or alert (once they are built),
    // else closes the quick-assign panel or an open selector.
    EscapeShortcut {
        scope: popovers.item
        panels: [slideoverContainer.quickAssignView, mixSelectorLoader.item, mastersSelectorLoader.item,
                 viewGroupSelectorLoader.item, muteGroupSelectorLoader.item]
    }

    // ---- Screen-touch protocol ----
    // Enabled only while a text field is being edited: the first press
    // anywhere then only ends the editing; but a press on a button or choice
    // of the dialog or alert the field belongs to ends it and goes on to do
    // what it names.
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
            // Only a text field: the window's own item, holding the keyboard
            // once a dialog gave it back, covers every press.
            if (field && typeof field.cursorPosition === "number" && field.contains(field.mapFromItem(touchCatcher, mouse.x, mouse.y))) {
                mouse.accepted = false
                return
            }
            var holder = field ? KeyHold.holderOf(field) : null
            var answer = holder !== null && KeyHold.keyItemAt(holder, touchCatcher, mouse.x, mouse.y) !== null
            mouse.accepted = !answer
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
            windowContent.pressedOnce = true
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
