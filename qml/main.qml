import QtQuick 2.15
import QtQuick.Window 2.15
import RootPresenter 1.0

// The application window and the values every other document uses by name.
// For now a frame that names the current mixer; the navigation bar, the
// primary views, the slide-overs and the popovers are placed here later.
Window {
    id: root
    objectName: "mainWindow"
    title: "Tessara"
    width: 1024
    height: 768
    visible: true
    color: _colorScheme.backgroundColor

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
    // Until the root presenter carries the primary view, the mixer view is it.
    readonly property int currentPrimaryView: (_rootPresenter.currentPrimaryView !== undefined)
        ? _rootPresenter.currentPrimaryView : RootPresenter.PRIMARY_VIEW_MIXERVIEW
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
        ? _tolvanUtils.isRunningOnIosDeviceWithHomeIndicator(root) : false
    readonly property int gLeftRightMargins: gDoesDeviceRequireInsetContent
        ? ((!_tolvanUtils.isRunningOnPhone() || isPortrait) ? 0 : 32) : 0
    readonly property int gBottomMargin: gDoesDeviceRequireInsetContent ? 21 : 0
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
    // No view loads asynchronously yet: the frame counts as loaded at once.
    property bool mainLoaded: true
    property int mainLoadedCount: mainLoaded ? 2 : 1

    minimumWidth: _debugEnabled ? 0 : (isDesktop ? 1440 : (_tolvanUtils.isRunningOnDesktopOS() ? minTabletWidth : 0))
    minimumHeight: _debugEnabled ? 0 : (isDesktop ? 856 : (_tolvanUtils.isRunningOnDesktopOS() ? 600 : 0))
    onMinimumWidthChanged: if (width < minimumWidth) width = minimumWidth
    onMinimumHeightChanged: if (height < minimumHeight) height = minimumHeight

    // Any touch in the window.
    signal screenTouched()

    // The colour a strip shows for a channel: the colour parameter of the
    // channel (of its left channel when linked), "white" without one, the
    // given colour for -1.
    function funcChannelColor(channel, color) {
        if (!channel)
            return "white"
        var strip = channel.isLinked && channel.leftChannel ? channel.leftChannel() : channel
        var parameter = (strip && strip.colorIndexParameter) ? strip.colorIndexParameter() : null
        if (!parameter)
            return "white"
        if (parameter.value === -1)
            return color
        return _orvColors.colorAtIndex(parameter.value)
    }

    function pickedImportFile(filePath) {
        _importExportPresenter.pickedImportArchiveAtPath(filePath)
    }

    Component.onCompleted: {
        screenTouched()
        _sizeClasses.mainQmlLoaded()
    }

    readonly property var currentDevice: _mixers.currentDevice

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            objectName: "currentDeviceName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.currentDevice ? root.currentDevice.name : ""
            font.pixelSize: 28
            color: "black"
        }
        Text {
            objectName: "currentDeviceState"
            anchors.horizontalCenter: parent.horizontalCenter
            text: !root.currentDevice ? ""
                  : root.currentDevice.isDummy() ? "Offline"
                  : root.currentDevice.online ? "Connected" : "Not connected"
            font.pixelSize: 16
            color: _colorScheme.grey
        }
    }

    GenericDialog { id: genericDialog }
}
