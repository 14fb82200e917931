import QtQuick 2.15
import QtTest 1.15
import testsupport 1.0

// The channel fader alone, on a real input of an offline model-12 mixer:
// a drag on the cap moves the parameter through the fader taper and reports
// a touch; a press off the cap does nothing; a change from elsewhere moves
// the cap.
WindowValues {
    id: root
    width: 200
    height: 400

    // The fader asks the current mixer for its master channel.
    property var presenter: QtObject {
        property var masterChannel: _testMixer12.channelModel.mainout()
    }
    property var _mixers: QtObject { property var currentDevice: QtObject {
        property var presenter: root.presenter
        property var channelModel: _testMixer12.channelModel
    } }

    property var faderComponent: Qt.createComponent("qrc:/qml/controls/Fader.qml")

    TestCase {
        name: "Fader"
        when: windowShown

        function makeFader() {
            compare(faderComponent.status, Component.Ready, faderComponent.errorString())
            var fader = faderComponent.createObject(root, { x: 80, y: 40, width: 40, height: 300,
                                                             faderChannel: _testMixer12.channelModel.input(0) })
            verify(fader)
            return fader
        }

        SignalSpy { id: touches; signalName: "touched" }

        function test_dragMovesThroughTheTaper() {
            var fader = makeFader()
            var parameter = fader.parameter
            verify(parameter)
            touches.target = fader
            touches.clear()
            parameter.value = -120
            var cap = findChild(fader, "faderCap")
            var x = cap.width / 2
            var y = cap.y + cap.height / 2
            mousePress(fader, x, y)
            compare(touches.count, 1)
            mouseMove(fader, x, y - fader.travel * 2, -1, Qt.LeftButton)
            mouseRelease(fader, x, y - fader.travel * 2)
            compare(parameter.value, 10)
            grabImage(root).save(_screenshotDir + "/qml_fader_top.png")
            fader.destroy()
        }

        function test_pressOffTheCapIsNotTaken() {
            var fader = makeFader()
            fader.parameter.value = 10
            touches.target = fader
            touches.clear()
            mouseClick(fader, fader.width / 2, fader.height - 4)
            compare(touches.count, 0)
            compare(fader.parameter.value, 10)
            fader.destroy()
        }

        // A strip between two channels: the fader draws nothing and says
        // nothing (a warning fails the test), then takes the new channel.
        function test_withoutChannelNothingIsDrawn() {
            var fader = makeFader()
            verify(fader.visible)
            fader.faderChannel = null
            compare(fader.parameter, null)
            verify(!fader.visible)
            verify(!fader.accessLimited)
            fader.faderChannel = _testMixer12.channelModel.input(1)
            compare(fader.parameter, _testMixer12.channelModel.input(1).faderParameter())
            verify(fader.visible)
            fader.destroy()
        }

        function test_outsideChangeMovesTheCap() {
            var fader = makeFader()
            var cap = findChild(fader, "faderCap")
            fader.parameter.value = 10
            compare(cap.y, 0)
            fader.parameter.value = -120
            compare(cap.y, fader.travel)
            fader.destroy()
        }
    }
}
