import QtQuick 2.15
import QtQuick.Window 2.15
import controls 1.0
import mixer 1.0
import presets 1.0
import shell 1.0
import shows 1.0
import testsupport 1.0

// The window's values for the show and preset views loaded alone: the
// offline model-12 mixer as the current mixer, the window's popovers and
// dialog (the channel popover as a plain stack holding a channel), and the
// screen-touch catcher the text fields use, and the window's notice.
TestWindow {
    id: window

    readonly property Item mainWindow: window
    property alias touchCatcher: catcher
    property alias genericDialog: dialog
    property alias notice: noticeItem
    property alias showsButtonPopover: showsPopover
    property alias snapshotButtonPopover: snapshotPopover
    property alias presetPopover: presets
    property alias channelPopover: channelStandIn
    property var _mixers: QtObject { property var currentDevice: _testMixer }

    // Clicks the centre of the item (on the window's own coordinates, so
    // whatever lies above it takes the click, as for a user).
    function clickAt(testCase, item) {
        settle(testCase, item)
        var p = item.mapToItem(window, item.width / 2, item.height / 2)
        testCase.mouseClick(window, p.x, p.y)
    }

    // Positions are right once the item and every positioner above it
    // have been laid out.
    function settle(testCase, item) {
        for (var p = item; p; p = p.parent)
            testCase.waitForItemPolished(p)
    }
    // The popover's page of that name once it has slid fully into the
    // panel and the panel has taken its height.
    function waitForPage(testCase, popover, name) {
        var page = null
        var panel = testCase.findChild(popover, "popoverPanel")
        testCase.tryVerify(function () {
            page = testCase.findChild(popover, name)
            if (!page || !page.visible)
                return false
            var x = page.mapToItem(panel, 0, 0).x
            return Math.abs(x) < 0.5 && Math.abs(popover.contentHeight - page.height) < 0.5
        }, 5000, "page " + name)
        return page
    }
    // Answers the dialog on screen with its button number (1 = first):
    // waits until the panel has come to rest, then clicks the button.
    function answer(testCase, number) {
        testCase.tryCompare(_genericDialogController, "shown", true)
        testCase.tryCompare(dialog, "bounce", 1)
        // Read first: a dialog that follows another holds its buttons a moment.
        testCase.tryCompare(_genericDialogController, "answerable", true)
        var button = null
        testCase.tryVerify(function () {
            button = testCase.findChild(dialog, "genericDialogButton" + (number - 1))
            return button !== null && button.visible
        })
        clickAt(testCase, button)
        testCase.tryCompare(_genericDialogController, "shown", false)
        waitForTheDialogToGo(testCase)
    }
    // The dialog takes every click until it has faded away.
    function waitForTheDialogToGo(testCase) {
        testCase.tryCompare(dialog, "visible", false)
    }
    // The dialog's title while it is shown.
    function dialogTitle() { return _genericDialogController.shown ? _genericDialogController.titleText : "" }
    // Types the text into the focused item, one key at a time.
    function typeText(testCase, text) {
        for (var i = 0; i < text.length; ++i)
            testCase.keyClick(text.charAt(i))
    }

    MouseArea {
        id: catcher
        anchors.fill: parent
        z: 1000
        enabled: false
        onPressed: {
            // A press inside the field being edited stays with the field.
            var field = Window.activeFocusItem
            if (field && field.contains(field.mapFromItem(catcher, mouse.x, mouse.y))) {
                mouse.accepted = false
                return
            }
            mouse.accepted = true
            window.screenTouched()
        }
    }

    ShowsButtonPopover { id: showsPopover; device: _mixers.currentDevice }
    SnapshotButtonPopover { id: snapshotPopover; device: _mixers.currentDevice }
    PresetsPopover { id: presets; device: _mixers.currentDevice }
    NavStackPopover {
        id: channelStandIn
        objectName: "channelPopoverStandIn"
        property var channel: null
        property var device: _mixers.currentDevice
        title: "Channel"
        childComponents: []
    }
    GenericDialog { id: dialog }
    Notice { id: noticeItem; z: 900 }
}
