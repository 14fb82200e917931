import QtQuick 2.15

// The values and functions the main window defines for every document, for
// a Qt Quick test that loads a view alone: make this the test's root item
// (views created from it see these names, as they see the window's), and
// set what the test needs (isDesktop, the size) on it. Tablet style on a
// desktop computer, as the program runs.
Item {
    id: windowValues

    width: 1024
    height: 768

    property bool isDesktop: false
    property int phonePixelCutoff: 600
    property bool showPhoneUI: false
    property int currentPrimaryView: 1
    property bool isDesktopMixer: false
    readonly property bool isLowResolutionTablet: !isDesktop && (height < 700 || width < 700)
    readonly property bool isLowResolutionTabletInLandscape: isLowResolutionTablet && height < width
    readonly property bool isLowResolutionTabletInPortrait: isLowResolutionTablet && height > width
    readonly property bool isPortrait: height > width
    property int orientation: Qt.LandscapeOrientation
    readonly property bool gIsLandscapeOrientation: !isPortrait
    readonly property bool gIsPortraitOrientation: isPortrait
    property bool gDoesDeviceRequireInsetContent: false
    property int gLeftRightMargins: 0
    property int gBottomMargin: 0
    property int gStatusBarHeight: 0
    property bool gEnableTextFieldSelection: true
    readonly property int gButtonHeight: (isDesktop || showPhoneUI) ? 24 : 32
    property int gHeaderButtonHeight: 32
    property int gKnobSize: 56
    property int gQuickAssignMaxLongDimension: 820
    property int gQuickAssignMaxShortDimension: 520
    property string gQuickAssignDragKey: "QuickAssignDrag"
    property int desktopMixSelectorWidth: 157
    property int tabletMixSelectorWidth: 280
    property int desktopViewMuteSelectorsWidth: 80
    property int tabletViewMuteSelectorsWidth: 180
    property int minTabletWidth: 800
    property string referenceGuideLink: "https://tolvan.example/tessara/reference-guide"
    property bool mainLoaded: true
    property int mainLoadedCount: 2
    property bool readyFrameShown: true
    property bool popoversBuilt: true

    signal screenTouched()

    // What the test saw of the window's functions.
    property var pickedImportFiles: []
    property var toggledSlideovers: []

    function funcChannelColor(channel, color) {
        if (!channel)
            return "white"
        var strip = channel.isLinked && channel.leftChannel ? channel.leftChannel() : channel
        var parameter = strip ? strip.colorIndexParameter() : null
        if (!parameter)
            return "white"
        if (parameter.value === -1)
            return color
        return _orvColors.colorAtIndex(parameter.value)
    }
    function pickedImportFile(filePath) { pickedImportFiles = pickedImportFiles.concat([filePath]) }
    function toggleSlideover(kind) { toggledSlideovers = toggledSlideovers.concat([kind]) }
}
