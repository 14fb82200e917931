import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

// A test case that presses keys.
TestCase {
    // Keys reach only the active window, which a loaded machine may make
    // active late: called after the last wait before a key.
    function activateWindow() {
        if (!Window.active)
            Window.window.requestActivate()
        tryVerify(function () { return Window.active }, 30000, "the window is not active")
    }
}
