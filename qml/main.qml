import QtQuick 2.15
import QtQuick.Window 2.15
import RootPresenter 1.0
import theme 1.0

// The application window: the frame of every view and the functions every
// other document uses by name; it binds the inputs of the shared values
// documents read from theme's WindowValues.
Window {
    id: mainWindow
    objectName: "mainWindow"
    title: "Tessara"
    // The window's pixels are the interface's units divided by the scene's
    // own scale (below 1 on small screens, where the program draws the root
    // item scaled rather than Qt; 1 elsewhere): every size the interface
    // reads is in its units.
    readonly property real sceneScale: _sceneScale
    readonly property int interfaceWidth: Math.round(width / sceneScale)
    readonly property int interfaceHeight: Math.round(height / sceneScale)
    // 1024 x 768 of the interface's units, within the screen's free area.
    width: Math.round(Math.min(1024 * sceneScale, Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : Infinity))
    height: Math.round(Math.min(768 * sceneScale, Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : Infinity))
    visible: true
    color: Theme.background

    // ---- Shared values (theme's WindowValues) ----
    // The window's size and what the program says of the platform and the
    // settings; the style, insets and sizes every document reads follow
    // from them there.
    Binding { target: WindowValues; property: "width"; value: mainWindow.interfaceWidth }
    Binding { target: WindowValues; property: "height"; value: mainWindow.interfaceHeight }
    Binding { target: WindowValues; property: "sceneScale"; value: mainWindow.sceneScale }
    Binding { target: WindowValues; property: "tabletModeActive"; value: !!_globalSettings.tabletModeActive }
    Binding { target: WindowValues; property: "useTabletAppStyle"; value: _globalSettings.intValue("settings/useTabletAppStyle") }
    Binding { target: WindowValues; property: "runningOnDesktopOS"; value: _tolvanUtils.isRunningOnDesktopOS() }
    Binding { target: WindowValues; property: "runningOnPhone"; value: _tolvanUtils.isRunningOnPhone() }
    Binding { target: WindowValues; property: "runningOnAndroid"; value: _tolvanUtils.isRunningOnAndroid() }
    Binding { target: WindowValues; property: "betaScaling"; value: !!_betaScaling }
    Binding { target: WindowValues; property: "currentPrimaryView"; value: _rootPresenter.currentPrimaryView }
    Binding {
        target: WindowValues
        property: "mixerViewCurrent"
        value: _rootPresenter.currentPrimaryView === RootPresenter.PRIMARY_VIEW_MIXERVIEW
    }
    Binding { target: WindowValues; property: "orientation"; value: Screen.primaryOrientation }
    Binding {
        target: WindowValues
        property: "hasHomeIndicator"
        value: (mainWindow.width > 0 && mainWindow.height > 0)
            ? _tolvanUtils.isRunningOnIosDeviceWithHomeIndicator(mainWindow) : false
    }
    Binding {
        target: WindowValues
        property: "statusBarHeight"
        value: mainWindow.width > 0 ? _tolvanUtils.statusBarHeight() : 0
    }

    // ---- Loading ----
    // The first frame shows only the splash: the frame with what its ready
    // frame shows (the navigation bar, the mixer view's strips on screen,
    // the selection column) is built once the program reports that frame on
    // screen (firstFrameShown); the frame shows once it has (mainLoaded).
    // Everything else (the channel view, the strips off screen, popovers and
    // alerts) is built once the program reports that ready frame on screen
    // (readyFrameShown), in the background, or at once when asked for first.
    property bool firstFrameShown: false
    property bool readyFrameShown: false
    readonly property bool mainLoaded: content.status === Loader.Ready
    readonly property bool everythingBuilt: mainLoaded && content.item.everythingBuilt
    readonly property int mainLoadedCount: mainLoaded ? 2 : 1

    minimumWidth: Math.ceil(sceneScale * (_debugEnabled ? 0 : (WindowValues.isDesktop ? 1440
                                                              : (_tolvanUtils.isRunningOnDesktopOS() ? WindowValues.minTabletWidth : 0))))
    minimumHeight: Math.ceil(sceneScale * (_debugEnabled ? 0 : (WindowValues.isDesktop ? 856 : (_tolvanUtils.isRunningOnDesktopOS() ? 600 : 0))))
    onMinimumWidthChanged: if (width < minimumWidth) width = minimumWidth
    onMinimumHeightChanged: if (height < minimumHeight) height = minimumHeight

    // A press anywhere while a text field is being edited; once when the
    // window is complete.
    signal screenTouched()

    // The import dialog's choice as its URL text; the presenter decodes it
    // into a local path, once.
    function pickedImportFile(fileUrl) {
        _importExportPresenter.pickedImportArchiveAtPath(fileUrl)
    }

    // Toggles a slide-over: closes it when it is the open one.
    function toggleSlideover(kind) {
        _rootPresenter.currentSlideover = (_rootPresenter.currentSlideover === kind) ? RootPresenter.SLIDEOVER_NONE : kind
    }

    Connections {
        target: WindowValues
        function onIsDesktopChanged() { _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW }
        function onShowPhoneUIChanged() {
            if (!WindowValues.showPhoneUI)
                return
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
            var device = currentDevice
            var layout = device ? device.presenter.channelLayout : null
            if (layout)
                layout.isMastersMode = false
        }
    }

    Component.onCompleted: {
        screenTouched()
        _sizeClasses.mainQmlLoaded()
    }

    readonly property var currentDevice: _mixers.currentDevice

    // The recorder interfaces follow the recording slide-over.
    property bool recordingSlideoverOpen: _rootPresenter.currentSlideover === RootPresenter.SLIDEOVER_RECORDING
    onRecordingSlideoverOpenChanged: {
        var device = currentDevice
        if (!device)
            return
        var multitrack = device.multitrackInterface()
        if (multitrack && device.hasMultitrackPlayer) {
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

    // ---- Frame, views, popovers and alerts (shell/WindowContent.qml) ----
    Loader {
        id: content
        objectName: "content"
        anchors.fill: parent
        active: mainWindow.firstFrameShown
        source: "qrc:/qml/shell/WindowContent.qml"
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
            // Nothing reaches the window under the splash until the frame
            // has loaded; from then on the strips show through the fading
            // splash and a press is theirs.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                enabled: !mainWindow.mainLoaded
            }

            Image {
                id: splashImage
                anchors.fill: parent
                anchors.margins: Theme.splashMargin
                anchors.bottomMargin: parent.height * 0.3  // fixed: room for the bar
                source: "qrc:/images/splash.png"
                fillMode: Image.PreserveAspectFit
                cache: false
                smooth: true
            }
            // The first frame draws only this page: one picture and plain
            // rectangles (square ends need no antialiasing pass).
            Rectangle {
                objectName: "splashProgress"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height * 0.72
                width: Math.min(360, parent.width * 0.5)
                height: 8
                color: Theme.splashTrack
                Rectangle {
                    height: parent.height
                    width: parent.width * mainWindow.mainLoadedCount / 2
                    color: Theme.brandGreen
                }
            }
        }
    }
}
