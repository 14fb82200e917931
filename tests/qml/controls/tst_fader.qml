import QtQuick 2.15
import QtTest 1.15
import testsupport 1.0

// The channel fader alone, on a real input of an offline model-12 mixer:
// a drag on the cap moves the parameter through the fader taper and reports
// a touch; a press off the cap does nothing; a change from elsewhere moves
// the cap. The fader is handed its channel, master, channel model and
// taper; nothing of the program's current mixer is needed.
TestWindow {
    id: root
    width: 200
    height: 400


    property var faderComponent: Qt.createComponent("qrc:/qml/controls/Fader.qml")

    TestCase {
        name: "Fader"
        when: windowShown

        function makeFader() {
            compare(faderComponent.status, Component.Ready, faderComponent.errorString())
            var model = _testMixer12.channelModel
            var fader = faderComponent.createObject(root, { x: 80, y: 40, width: 40, height: 300,
                                                             faderChannel: model.input(0),
                                                             masterChannel: model.mainout(),
                                                             channelModel: model,
                                                             taper: _tapers.channelStripFaderTaper() })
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

        // The master handed in picks the parameter the fader moves.
        function test_masterPicksTheParameter_data() {
            var model = _testMixer12.channelModel
            return [
                { tag: "main output", master: model.mainout(), expected: model.input(0).faderParameter() },
                { tag: "aux 1", master: model.aux(0), expected: model.input(0).sendFaderParameterForMasterChannel(model.aux(0)) },
            ]
        }

        function test_masterPicksTheParameter(data) {
            var fader = makeFader()
            fader.masterChannel = data.master
            verify(data.expected)
            compare(fader.parameter, data.expected)
            fader.destroy()
        }

        // An assignment to a VCA shows the ghost cap where the level stands
        // with the VCA's fader.
        function test_vcaGhost() {
            var model = _testMixer12.channelModel
            var assign = model.input(0).vcaAssignParameters()[0]
            if (!assign || !model.vca(0))
                skip("this mixer has no VCA")
            assign.value = false
            var fader = makeFader()
            var ghost = findChild(fader, "faderGhost")
            verify(!ghost.visible)
            assign.value = true
            tryVerify(function () { return ghost.visible })
            assign.value = false
            tryVerify(function () { return !ghost.visible })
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
