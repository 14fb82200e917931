import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import ParameterControl 1.0
import channel 1.0
import controls 1.0
import presets 1.0
import testsupport 1.0

// The window of the channel views' tests: the values the program's window
// defines, fakes of the mixer list and the size classes reading the mixer
// _channelTest makes current, the popovers the pages open by id, and the
// helpers the tests share.
TestWindow {
    id: root

    width: 1024
    height: 727

    property real _pointX: 1
    property real _pointY: 1
    property var _mixers: QtObject { property var currentDevice: _channelTest.currentDevice }
    // The channel view is the primary view.
    property var _rootPresenter: QtObject {
        property int currentPrimaryView: 2
        property int currentSlideover: 0
        property bool quickAssignVisible: false
    }
    property var _sizeClasses: QtObject {
        property int horizontalSizeClass: root.width >= 1624 ? 2 : 1
        property int verticalSizeClass: root.height > 1000 ? 2 : 1
    }

    // As the window's ids, which the pages reach by name.
    property alias modernVintagePopover: modernVintage
    property alias rtaPopover: rta
    property alias presetPopover: presets
    // The preset pages find the channel menu by id (it can host them).
    property alias channelPopover: channelMenu
    ModernVintagePopover { id: modernVintage; z: 100 }
    RtaPopover { id: rta; z: 100 }
    PresetsPopover { id: presets; device: _mixers.currentDevice; z: 100 }
    NavStackPopover { id: channelMenu; z: 100; property var channel: null }

    // The same maths as a control for a taper, for expected values.
    ParameterControl { id: scale }
    function valueAt(taper, position) {
        scale.taper = taper
        return scale.valueAtPosition(position)
    }
    function positionOf(taper, value) {
        scale.taper = taper
        return scale.positionOfValue(value)
    }

    // Counts the messages a parameter asks to send.
    property Component sendSpy: SignalSpy { signalName: "valueReadyToBeSent" }
    function spyOn(parameter) {
        return sendSpy.createObject(root, { target: parameter })
    }
    // A spy lets go of its signal before it goes.
    function unspy(spy) {
        spy.target = null
        spy.destroy()
    }

    // The window takes the root's new size.
    function resize(test, w, h) {
        width = w
        height = h
        test.tryVerify(function () { return root.Window.width === w && root.Window.height === h })
    }
    function shoot(test, name) {
        test.grabImage(root).save(_screenshotDir + "/channel-" + name + ".png")
    }
    // A view of a document, the whole window.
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
        // Rows, columns and grids place their items when the frame is made.
        test.waitForRendering(object)
        return object
    }
    // Drags a horizontal parameter slider's knob sideways by dx; the
    // position the knob was dragged to.
    function dragSlider(test, control, dx) {
        var body = control.slider
        var knob = test.findChild(body, "sliderKnob")
        var start = knob.x
        var x = start + knob.width / 2
        var y = body.height / 2
        test.mousePress(body, x, y)
        test.mouseMove(body, x + dx / 2, y, -1, Qt.LeftButton)
        test.mouseMove(body, x + dx, y, -1, Qt.LeftButton)
        test.mouseRelease(body, x + dx, y)
        return Math.max(0, Math.min(1, (start + dx) / body.travel))
    }
    // The first visible item under item whose text is text.
    function itemWithText(item, text) {
        if (!item || !item.visible)
            return null
        if (item.text === text)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = itemWithText(item.children[i], text)
            if (found)
                return found
        }
        return null
    }
    function near(a, b, tolerance) {
        return Math.abs(a - b) <= (tolerance === undefined ? 1e-4 : tolerance) * Math.max(1, Math.abs(b))
    }
}
