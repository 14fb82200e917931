import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import ParameterControl 1.0
import RootPresenter 1.0
import mixer 1.0
import presets 1.0
import testsupport 1.0

// The window of these tests: the values the program's window defines,
// fakes of the mixer list, the root presenter and the size classes, the
// passcode loader and the popovers the views and strips open by id, and the
// helpers the tests share. The current mixer is the one _routingTest makes
// current.
TestWindow {
    id: root

    width: 1024
    height: 727

    property real _pointX: 1
    property real _pointY: 1
    readonly property var mainWindow: root
    property var _mixers: QtObject { property var currentDevice: _routingTest.currentDevice }
    property var _rootPresenter: QtObject {
        property int currentPrimaryView: RootPresenter.PRIMARY_VIEW_CHANNELVIEW
        property int currentSlideover: RootPresenter.SLIDEOVER_NONE
        property bool quickAssignVisible: false
        property bool qapVisible: false
    }
    property var _sizeClasses: QtObject {
        property int horizontalSizeClass: root.width >= 1624 ? 2 : 1
        property int verticalSizeClass: root.height > 1000 ? 2 : 1
    }
    // As the window's passcode loader: shows the passcode view over
    // everything, hides it again.
    property alias passcodeLoader: passcode
    Loader {
        id: passcode
        objectName: "passcodeLoader"
        anchors.fill: parent
        z: 150
        property int shown: 0
        property int hidden: 0
        function show() {
            shown++
            source = "qrc:/qml/PasscodeView.qml"
        }
        function hide() {
            hidden++
            source = ""
        }
    }

    // As the window's: while a field is edited, a press elsewhere only ends
    // the editing.
    readonly property alias touchCatcher: touchCatcherItem
    MouseArea {
        id: touchCatcherItem
        anchors.fill: parent
        enabled: false
        z: 1000
        onPressed: {
            var field = root.Window.activeFocusItem
            if (field && field.contains(field.mapFromItem(touchCatcherItem, mouse.x, mouse.y))) {
                mouse.accepted = false
                return
            }
            root.screenTouched()
        }
    }
    property alias channelPopover: channelPopoverItem
    property alias sendSourcePopover: sendSourcePopoverItem
    property alias linkerAlert: linkerAlertItem
    property alias presetPopover: presetsPopoverItem
    property alias fxSelectionPopover: fxSelectionPopoverItem
    ChannelPopover { id: channelPopoverItem; device: _mixers.currentDevice; z: 200 }
    SendSourcePopover { id: sendSourcePopoverItem; z: 200 }
    LinkerAlert { id: linkerAlertItem; z: 210 }
    PresetsPopover { id: presetsPopoverItem; device: _mixers.currentDevice; z: 200 }
    Item {
        id: fxSelectionPopoverItem
        function openFor(fx, item) {}
    }

    // Counts the messages a parameter asks to send.
    property Component sendSpy: SignalSpy { signalName: "valueReadyToBeSent" }
    function spyOn(parameter) {
        return sendSpy.createObject(root, { target: parameter })
    }
    function unspy(spy) {
        spy.target = null
        spy.destroy()
    }

    function shoot(test, name, item) {
        test.grabImage(item || root).save(_screenshotDir + "/routing-" + name + ".png")
    }
    // A view of a document, by default the whole window.
    function make(test, url, properties) {
        var component = Qt.createComponent(url)
        test.compare(component.status, Component.Ready, component.errorString())
        var props = properties || {}
        // The document follows the current mixer, as the window gives it.
        var followsMixer = props.device === undefined
        if (followsMixer)
            props.device = _mixers.currentDevice
        var follows = props.width === undefined
        if (follows) {
            props.width = root.width
            props.height = root.height
        }
        var object = component.createObject(root, props)
        test.verify(object)
        if (followsMixer && object.hasOwnProperty("device"))
            object.device = Qt.binding(function () { return _mixers.currentDevice })
        if (follows) {
            object.width = Qt.binding(function () { return root.width })
            object.height = Qt.binding(function () { return root.height })
        }
        test.waitForRendering(object)
        return object
    }
    // Drags a horizontal parameter slider's knob sideways by dx.
    function dragSlider(test, control, dx) {
        var body = control.slider
        var knob = test.findChild(body, "sliderKnob")
        var x = knob.x + knob.width / 2
        var y = body.height / 2
        test.mousePress(body, x, y)
        test.mouseMove(body, x + dx / 2, y, -1, Qt.LeftButton)
        test.mouseMove(body, x + dx, y, -1, Qt.LeftButton)
        test.mouseRelease(body, x + dx, y)
    }
    // The text a control shows for a parameter.
    ParameterControl { id: readout }
    function textOf(parameter) {
        readout.parameter = parameter
        var text = readout.text
        readout.parameter = null
        return text
    }
    function near(a, b, tolerance) {
        return Math.abs(a - b) <= (tolerance === undefined ? 1e-4 : tolerance) * Math.max(1, Math.abs(b))
    }
}
