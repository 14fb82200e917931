pragma Singleton
import QtQuick 2.15

// The window's shared values: the style (desktop, tablet or phone), the
// orientation and insets, and the sizes every view is built to. The window
// (main.qml) binds the inputs, the window's size and what the program says
// of the platform and the settings; the rest follows from them. A Qt Quick
// test binds the inputs of its own (testsupport's TestWindow).
QtObject {
    // ---- Inputs, bound by the window ----
    // Tablet style until the window has bound them, whatever order the
    // bindings take: desktop style would raise the window's minimum size.
    property int width: 0
    property int height: 0
    property bool tabletModeActive: true
    property int useTabletAppStyle: 0
    property bool runningOnDesktopOS: false
    property bool runningOnPhone: false
    property bool runningOnAndroid: false
    property bool betaScaling: false
    property int currentPrimaryView: 0
    property bool mixerViewCurrent: false
    property int orientation: Qt.PrimaryOrientation
    property bool hasHomeIndicator: false
    property int statusBarHeight: 0
    // The scale the window draws its scene at on top of Qt's (below 1 on
    // small screens).
    property real sceneScale: 1

    // ---- Style ----
    readonly property bool isDesktop: tabletModeActive ? false : runningOnDesktopOS
    readonly property int phonePixelCutoff: (runningOnDesktopOS && useTabletAppStyle !== 0) ? 600 : 500
    readonly property bool showPhoneUI: {
        if (runningOnPhone)
            return true
        if (betaScaling && runningOnDesktopOS)
            return false
        return width < phonePixelCutoff || height < phonePixelCutoff
    }
    readonly property bool isDesktopMixer: isDesktop && mixerViewCurrent
    readonly property bool isLowResolutionTablet: !runningOnPhone && !isDesktop
        && (height < 700 || width < 700)
    readonly property bool isLowResolutionTabletInLandscape: isLowResolutionTablet && height < width
    readonly property bool isLowResolutionTabletInPortrait: isLowResolutionTablet && height > width
    readonly property bool isPortrait: height > width

    // ---- Orientation and insets ----
    readonly property bool gIsLandscapeOrientation: orientation === Qt.LandscapeOrientation
        || orientation === Qt.InvertedLandscapeOrientation
    readonly property bool gIsPortraitOrientation: !gIsLandscapeOrientation
    readonly property bool gDoesDeviceRequireInsetContent: hasHomeIndicator
    readonly property int gLeftRightMargins: gDoesDeviceRequireInsetContent
        ? ((!runningOnPhone || isPortrait) ? 0 : 32) : 0
    readonly property int gBottomMargin: gDoesDeviceRequireInsetContent ? 21 : 0  // fixed: the home indicator's inset
    readonly property int gStatusBarHeight: statusBarHeight
    readonly property bool gEnableTextFieldSelection: !runningOnAndroid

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
}
