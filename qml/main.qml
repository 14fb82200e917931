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
import shell 1.0
import theme 1.0
import shows 1.0

// The application window: the frame of every view and the values and
// functions every other document uses by name.
Window {
    id: mainWindow
    objectName: "mainWindow"
    title: "Tessara"
    width: 1024
    height: 768
    visible: true
    color: Theme.background

    // ---- Style ----
    readonly property bool isDesktop: _globalSettings.tabletModeActive ? false : _tolvanUtils.isRunningOnDesktopOS()
    readonly property int phonePixelCutoff:
        (_tolvanUtils.isRunningOnDesktopOS() && _globalSettings.intValue("settings/useTabletAppStyle") !== 0) ? 600 : 500
    readonly property bool showPhoneUI: {
        if (_tolvanUtils.isRunningOnPhone())
            return true
        if (_betaScaling && _tolvanUtils.isRunningOnDesktopOS())
            return false
        return width < phonePixelCutoff || height < phonePixelCutoff
    }
    readonly property int currentPrimaryView: _rootPresenter.currentPrimaryView
    readonly property bool isDesktopMixer: isDesktop && currentPrimaryView === RootPresenter.PRIMARY_VIEW_MIXERVIEW
    readonly property bool isLowResolutionTablet: !_tolvanUtils.isRunningOnPhone() && !isDesktop
        && (height < 700 || width < 700)
    readonly property bool isLowResolutionTabletInLandscape: isLowResolutionTablet && height < width
    readonly property bool isLowResolutionTabletInPortrait: isLowResolutionTablet && height > width
    readonly property bool isPortrait: height > width

    // ---- Orientation and insets ----
    readonly property int orientation: Screen.primaryOrientation
    readonly property bool gIsLandscapeOrientation: orientation === Qt.LandscapeOrientation
        || orientation === Qt.InvertedLandscapeOrientation
    readonly property bool gIsPortraitOrientation: !gIsLandscapeOrientation
    readonly property bool gDoesDeviceRequireInsetContent: (width > 0 && height > 0)
        ? _tolvanUtils.isRunningOnIosDeviceWithHomeIndicator(mainWindow) : false
    readonly property int gLeftRightMargins: gDoesDeviceRequireInsetContent
        ? ((!_tolvanUtils.isRunningOnPhone() || isPortrait) ? 0 : 32) : 0
    readonly property int gBottomMargin: gDoesDeviceRequireInsetContent ? 21 : 0  // fixed: the home indicator's inset
    readonly property int gStatusBarHeight: width > 0 ? _tolvanUtils.statusBarHeight() : 0
    readonly property bool gEnableTextFieldSelection: !_tolvanUtils.isRunningOnAndroid()

    // ---- Sizes ----
    readonly property int gButtonHeight: (isDesktop || showPhoneUI) ? 24 : 32
    readonly property int gHeaderButtonHeight: 32
    readonly property int gKnobSize: 56
    readonly property int gQuickAssignMaxLongDimension: 820
    readonly property int gQuickAssignMaxShortDimension: 520
    readonly property string gQuickAssignDragKey: "QuickAssignDrag"
    readonly property int desktopMixSelectorWidth: 157
    readonly property int tabletMixSelectorWidth: 280
    readonly property int desktopViewMuteSelectorsWidth: 80
    readonly property int tabletViewMuteSelectorsWidth: 180
    readonly property int minTabletWidth: 800
    readonly property string referenceGuideLink: "https://tolvan.example/tessara/reference-guide"

    // ---- Loading ----
    // The channel view loads asynchronously; the frame shows once it has.
    readonly property bool mainLoaded: channelViewLoader.status === Loader.Ready
    readonly property int mainLoadedCount: mainLoaded ? 2 : 1

    minimumWidth: _debugEnabled ? 0 : (isDesktop ? 1440 : (_tolvanUtils.isRunningOnDesktopOS() ? minTabletWidth : 0))
    minimumHeight: _debugEnabled ? 0 : (isDesktop ? 856 : (_tolvanUtils.isRunningOnDesktopOS() ? 600 : 0))
    onMinimumWidthChanged: if (width < minimumWidth) width = minimumWidth
    onMinimumHeightChanged: if (height < minimumHeight) height = minimumHeight

    // A press anywhere while a text field is being edited; once when the
    // window is complete.
    signal screenTouched()

    // The colour a strip shows for a channel: the colour parameter of the
    // channel (of its left channel when linked), "white" without one, the
    // given colour for -1.
    function funcChannelColor(channel, color) {
        if (!channel)
            return Theme.white
        var strip = channel.isLinked ? channel.leftChannel() : channel
        var parameter = strip ? strip.colorIndexParameter() : null
        if (!parameter)
            return Theme.white
        if (parameter.value === -1)
            return color
        return _orvColors.colorAtIndex(parameter.value)
    }

    // The import dialog's choice as its URL text; the presenter decodes it
    // into a local path, once.
    function pickedImportFile(fileUrl) {
        _importExportPresenter.pickedImportArchiveAtPath(fileUrl)
    }

    // Toggles a slide-over: closes it when it is the open one.
    function toggleSlideover(kind) {
        _rootPresenter.currentSlideover = (_rootPresenter.currentSlideover === kind) ? RootPresenter.SLIDEOVER_NONE : kind
    }

    onIsDesktopChanged: _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
    onShowPhoneUIChanged: {
        if (!showPhoneUI)
            return
        _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
        var layout = _mixers.currentDevice.presenter.channelLayout
        if (layout)
            layout.isMastersMode = false
    }

    Component.onCompleted: {
        screenTouched()
        touchCatcher.enabled = false
        _sizeClasses.mainQmlLoaded()
    }

    readonly property var currentDevice: _mixers.currentDevice

    // The recorder interfaces follow the recording slide-over.
    property bool recordingSlideoverOpen: _rootPresenter.currentSlideover === RootPresenter.SLIDEOVER_RECORDING
    onRecordingSlideoverOpenChanged: {
        var device = _mixers.currentDevice
        if (!device)
            return
        var multitrack = device.multitrackInterface()
        if (multitrack && device.model !== 8 /* Jessop */) {
            var music = device.musicInterface()
            if (music)
                music.setVisible(recordingSlideoverOpen)
            multitrack.setVisible(recordingSlideoverOpen)
            if (recordingSlideoverOpen)
                multitrack.getStatus(true)
        }
        if (device.hasLocalDiskAudioInterface())
            _audioInterface.setVisible(recordingSlideoverOpen)
    }

    // ---- Background ----
    Image {
        anchors.fill: parent
        source: "qrc:/images/background_tile.png"
        fillMode: Image.Tile
        sourceSize: Qt.size(200, 133)
        mipmap: true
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
                allowed: primaryArea.showsMixSelection && !_channelAccess._allMastersChannelsLimited()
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

    // ---- Splash ----
    Loader {
        id: splashLoader
        objectName: "splashLoader"
        anchors.fill: parent
        z: 2000
        sourceComponent: splashComponent
    }
    Component {
        id: splashComponent
        Rectangle {
            id: splash
            objectName: "splash"
            color: Theme.splash
            // Fades out once the frame has loaded, then unloads itself.
            function fadeOut() { fade.start() }
            Component.onCompleted: if (mainWindow.mainLoaded) fadeOut()
            Connections {
                target: mainWindow
                function onMainLoadedChanged() { if (mainWindow.mainLoaded) splash.fadeOut() }
            }
            SequentialAnimation {
                id: fade
                NumberAnimation { target: splash; property: "opacity"; to: 0; duration: Theme.durationSlide }
                ScriptAction {
                    script: {
                        splashLoader.sourceComponent = undefined
                        gc()
                    }
                }
            }
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

            Image {
                id: splashImage
                anchors.fill: parent
                anchors.margins: Theme.splashMargin
                anchors.bottomMargin: parent.height * 0.3  // fixed: room for the name and the bar
                source: "qrc:/images/splash.png"
                fillMode: Image.PreserveAspectFit
                cache: false
                smooth: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height * 0.72
                text: "Tessara"
                font.pixelSize: Theme.fontSplash
                font.letterSpacing: Theme.splashLetterSpacing
                color: Theme.ink
            }
            Rectangle {
                objectName: "splashProgress"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height * 0.72 + 64
                width: Math.min(360, parent.width * 0.5)
                height: 8
                radius: height / 2
                color: Theme.splashTrack
                Rectangle {
                    height: parent.height
                    radius: height / 2
                    width: parent.width * mainWindow.mainLoadedCount / 2
                    color: Theme.brandGreen
                }
            }
        }
    }
}
