import QtQuick 2.15
import theme 1.0

// The window around a view a Qt Quick test loads alone: make this the
// test's root item. It binds the inputs of the window's shared values
// (theme's WindowValues) as the window does, from its own size and from
// isDesktop and showPhoneUI, which a test sets (tablet style on a desktop
// computer, as the program runs, unless it does); views created from it see
// the window's functions and loading state by name, as they see the
// window's.
Item {
    id: testWindow

    width: 1024
    height: 768

    property bool isDesktop: false
    property bool showPhoneUI: false

    Binding { target: WindowValues; property: "width"; value: testWindow.width }
    Binding { target: WindowValues; property: "height"; value: testWindow.height }
    Binding { target: WindowValues; property: "tabletModeActive"; value: !testWindow.isDesktop }
    Binding { target: WindowValues; property: "useTabletAppStyle"; value: 1 }
    Binding { target: WindowValues; property: "runningOnDesktopOS"; value: true }
    // The phone layout only when a test asks for it: the program runs with
    // beta scaling, which keeps it off on a desktop computer.
    Binding { target: WindowValues; property: "runningOnPhone"; value: testWindow.showPhoneUI }
    Binding { target: WindowValues; property: "betaScaling"; value: true }

    property bool mainLoaded: true
    property int mainLoadedCount: 2
    property bool readyFrameShown: true
    property bool popoversBuilt: true

    signal screenTouched()

    // What the test saw of the window's functions.
    property var pickedImportFiles: []
    property var toggledSlideovers: []

    function pickedImportFile(filePath) { pickedImportFiles = pickedImportFiles.concat([filePath]) }
    function toggleSlideover(kind) { toggledSlideovers = toggledSlideovers.concat([kind]) }
}
