import QtQuick 2.15
import QtTest 1.15

Item {
    id: root
    width: 310
    height: 236

    // Stands in for RtaManager and records what the view asks of it.
    Component {
        id: fakeManagerComponent
        QtObject {
            property var calls: []
            property var huesAndLightnesses: []
            property int redValue: 0
            property int blueValue: -60
            function maxSpectroCount() { return 50 }
            function spectroAdded() { calls.push("added") }
            function spectroRemoved() { calls.push("removed") }
            function resetHuesAndLightnesses() { calls.push("reset") }
        }
    }

    property var spectrogramComponent: Qt.createComponent("qrc:/qml/channel/Spectrogram.qml")

    TestCase {
        name: "Spectrogram"
        when: windowShown

        function blackHistory() {
            var values = []
            for (var i = 0; i < 50 * 62; ++i)
                values.push(0)
            return values
        }

        function isBlack(c) {
            return c.r < 0.01 && c.g < 0.01 && c.b < 0.01 && c.a > 0.99
        }

        // Destroys the item and waits until it is gone from its parent.
        function destroyAndWait(item) {
            var parent = item.parent
            item.destroy()
            tryVerify(function () {
                for (var i = 0; i < parent.children.length; ++i) {
                    if (parent.children[i] === item)
                        return false
                }
                return true
            })
        }

        function makeView(manager) {
            compare(spectrogramComponent.status, Component.Ready, spectrogramComponent.errorString())
            var view = spectrogramComponent.createObject(root, { rtaManager: manager, width: 310, height: 236,
                                                                 controlsHeight: 36 })
            verify(view)
            return view
        }

        function test_countsItselfInAndOut() {
            var manager = fakeManagerComponent.createObject(root)
            var view = makeView(manager)
            compare(manager.calls, ["reset", "added"])
            destroyAndWait(view)
            compare(manager.calls, ["reset", "added", "removed", "reset"])
        }

        function test_followsAnotherManager() {
            var first = fakeManagerComponent.createObject(root)
            var second = fakeManagerComponent.createObject(root)
            var view = makeView(first)
            view.rtaManager = second
            compare(first.calls, ["reset", "added", "removed", "reset"])
            compare(second.calls, ["reset", "added"])
            view.rtaManager = null
            compare(second.calls, ["reset", "added", "removed", "reset"])
            destroyAndWait(view)
            compare(second.calls.length, 4)
        }

        function test_oldestRowOnTop() {
            var view = makeView(fakeManagerComponent.createObject(root))
            compare(view.historyRowForViewRow(0), 49)
            compare(view.historyRowForViewRow(49), 0)
            view.destroy()
        }

        function test_stops() {
            var view = makeView(fakeManagerComponent.createObject(root))
            var values = blackHistory()
            // Row 2: band 0 red at full lightness, band 30 a dim blue.
            values[2 * 62 + 0] = 0.0
            values[2 * 62 + 31] = 0.5
            values[2 * 62 + 30] = 0.6666667
            values[2 * 62 + 61] = 0.1
            var stops = view.stopsForRow(values, 2)
            compare(stops.length, 31)
            fuzzyCompare(stops[0].position, 0.5 / 31, 1e-6)
            fuzzyCompare(stops[30].position, 30.5 / 31, 1e-6)
            verify(Qt.colorEqual(stops[0].color, Qt.hsla(0.0, 1.0, 0.5, 1.0)))
            verify(Qt.colorEqual(stops[30].color, Qt.hsla(0.6666667, 1.0, 0.1, 1.0)))
            verify(isBlack(stops[15].color))
            // A short history draws black rather than failing.
            verify(isBlack(view.stopsForRow([], 49)[3].color))
            view.destroy()
        }

        function test_markerLimits_data() {
            return [
                { tag: "red within range", red: -3, blue: -10, expectRed: -3 },
                { tag: "red too close to blue", red: -8, blue: -10, expectRed: -5 },
                { tag: "red above 0", red: 5, blue: -60, expectRed: 0 },
                { tag: "red rounded", red: -20.6, blue: -60, expectRed: -21 },
                { tag: "blue below -100", blue: -120, red: 0, expectBlue: -100 },
                { tag: "blue too close to red", blue: -2, red: 0, expectBlue: -5 },
                { tag: "blue within range", blue: -70.2, red: -10, expectBlue: -70 }
            ]
        }

        function test_markerLimits(data) {
            var manager = fakeManagerComponent.createObject(root)
            var view = makeView(manager)
            manager.redValue = data.red
            manager.blueValue = data.blue
            if (data.expectRed !== undefined) {
                view.setRedFromScale(data.red)
                compare(manager.redValue, data.expectRed)
            } else {
                view.setBlueFromScale(data.blue)
                compare(manager.blueValue, data.expectBlue)
            }
            view.destroy()
        }

        function test_dragRedMarker() {
            var manager = fakeManagerComponent.createObject(root)
            var view = makeView(manager)
            var red = findChild(view, "redMarker")
            verify(red)
            compare(red.level, 0)
            // From the right end to the middle of the scale: -50 dB.
            mousePress(red, red.width / 2, red.height / 2)
            mouseMove(red, red.width / 2 - 155, red.height / 2)
            mouseRelease(red, red.width / 2 - 155, red.height / 2)
            compare(manager.redValue, -50)
            // Not closer than 5 dB to blue.
            mousePress(red, red.width / 2, red.height / 2)
            mouseMove(red, -400, red.height / 2)
            mouseRelease(red, -400, red.height / 2)
            compare(manager.redValue, -55)
            view.destroy()
        }

        // The newest row is drawn at the bottom, the oldest at the top.
        function test_drawsNewestAtTheBottom() {
            var manager = fakeManagerComponent.createObject(root)
            var view = makeView(manager)
            var values = blackHistory()
            for (var b = 0; b < 31; ++b) {
                values[b] = 0.0        // row 0: red
                values[31 + b] = 0.5
            }
            manager.huesAndLightnesses = values
            var canvas = findChild(view, "spectrogramCanvas")
            verify(canvas)
            tryVerify(function() {
                var image = grabImage(canvas)
                var bottom = image.pixel(150, canvas.height - 2)
                return Qt.colorEqual(bottom, "#ff0000") || (bottom.r > 0.9 && bottom.g < 0.1 && bottom.b < 0.1)
            }, 3000)
            var top = grabImage(canvas).pixel(150, 1)
            verify(top.r < 0.05 && top.g < 0.05 && top.b < 0.05)
            view.destroy()
        }

        // The equalizer views' analyser button: on for the channel on view.
        function test_switchOnForChannel() {
            _testAnalyser.setRtaEnabled(true, _testChannels.input(2))
            verify(_testAnalyser.rtaEnabled)
            compare(_testParameters.rtaInputChannel().value, 4002)
            verify(_testParameters.rtaEnable().value)
            _testAnalyser.setRtaEnabled(false)
            verify(!_testAnalyser.rtaEnabled)
            verify(!_testParameters.rtaEnable().value)
        }

        // With a mixer's analyser: the rows come while the view exists.
        function test_realAnalyser() {
            _testParameters.rtaMeterBand(3).value = -20
            var view = makeView(_testAnalyser)
            var spy = Qt.createQmlObject("import QtTest 1.15; SignalSpy { signalName: 'colorsChanged' }", root)
            spy.target = _testAnalyser
            spy.wait(2000)
            verify(view.history[31 + 3] > 0)
            destroyAndWait(view)
            var cleared = _testAnalyser.huesAndLightnesses
            compare(cleared.length, 3100)
            compare(cleared[31 + 3], 0)
            spy.clear()
            // The analyser's row timer (100 ms) is out of QML's sight: past
            // it and more, nothing more has come.
            wait(300)
            compare(spy.count, 0)
        }
    }
}
