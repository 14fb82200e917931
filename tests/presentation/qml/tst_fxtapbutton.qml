import QtQuick 2.15
import QtTest 1.15

Item {
    id: root
    width: 200
    height: 100

    Component {
        id: fakeRowComponent
        QtObject {
            property real value: 250
            property real max: 1600
        }
    }

    property var buttonComponent: Qt.createComponent("qrc:/qml/effects/FxTapButton.qml")

    TestCase {
        name: "FxTapButton"
        when: windowShown

        function makeButton(row) {
            compare(buttonComponent.status, Component.Ready, buttonComponent.errorString())
            var button = buttonComponent.createObject(root, { parameter: row })
            verify(button)
            return button
        }

        // Press times in ms; the first press only starts the count.
        function test_taps_data() {
            return [
                { tag: "one press", taps: [1000], expected: 250 },
                { tag: "400 ms apart", taps: [1000, 1400], expected: 400 },
                { tag: "2.5 s: a pause", taps: [1000, 3500], expected: 250 },
                { tag: "pause, then 300 ms", taps: [1000, 3500, 3800], expected: 300 },
                { tag: "exactly 1.5 x maximum", taps: [0, 2400], expected: 2400 },
                { tag: "the latest interval wins", taps: [0, 500, 700], expected: 200 }
            ]
        }

        function test_taps(data) {
            var row = fakeRowComponent.createObject(root)
            var button = makeButton(row)
            for (var i = 0; i < data.taps.length; ++i)
                button.tap(data.taps[i])
            compare(row.value, data.expected)
            button.destroy()
        }

        function test_withoutRow() {
            var button = makeButton(null)
            compare(button.blinkInterval, 1000)
            button.tap(0)
            button.tap(300)
            compare(button.lastTap, 300)
            button.destroy()
        }

        function test_blinksAtTheDelay() {
            var row = fakeRowComponent.createObject(root)
            row.value = 40
            var button = makeButton(row)
            compare(button.blinkInterval, 40)
            var before = button.lit
            tryVerify(function() { return button.lit !== before }, 2000)
            button.destroy()
        }

        // On a mixer's typed delay row the tapped time reaches the generic
        // word, clamped by the row.
        function test_realDelayRow() {
            var row = _testFx.delay_mono_delay(0)
            verify(row)
            var button = makeButton(row)
            button.tap(10000)
            button.tap(10400)
            fuzzyCompare(row.value, 400, 0.001)
            button.tap(10405)
            fuzzyCompare(row.value, 10, 0.001)
            button.destroy()
        }
    }
}
