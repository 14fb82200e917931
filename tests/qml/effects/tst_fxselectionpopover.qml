import QtQuick 2.15
import QtTest 1.15
import effects 1.0
import testsupport 1.0

// The type list: "None" and the types 2 to 25 ("Generic" never), each
// under its own name, the return's type ticked; it opens below the item
// that asks for it, or above it where the window has no room below.
TestWindow {
    id: root
    width: 1024
    height: 768

    property real _pointX: 1
    property real _pointY: 1
    property var mixer: null
    property var _mixers: QtObject { property var currentDevice: root.mixer }

    Rectangle { id: topItem; x: 400; y: 60; width: 200; height: 40 }
    Rectangle { id: bottomItem; x: 400; y: 700; width: 200; height: 40 }

    FxSelectionPopover { id: fxSelectionPopover; device: root.mixer }

    TestCase {
        name: "FxSelectionPopover"
        when: windowShown

        function init() {
            root.mixer = _testDesk.freshMixer()
            fxSelectionPopover.shown = false
        }

        function test_offersNoneAndTheUserTypes() {
            var fxModel = root.mixer.fxParameterModel
            _testDesk.reportWord(root.mixer.parameterModel.fxTypeid(2), 17)
            fxSelectionPopover.openFor(2, topItem)
            compare(fxSelectionPopover.entryCount, 25)
            verify(!findChild(fxSelectionPopover, "fxTypeCell_1"), "Generic is never offered")
            var offered = [0]
            for (var t = 2; t <= 25; ++t)
                offered.push(t)
            for (var i = 0; i < offered.length; ++i) {
                var cell = findChild(fxSelectionPopover, "fxTypeCell_" + offered[i])
                verify(cell, "type " + offered[i])
                compare(cell.current, offered[i] === 17)
                compare(fxSelectionPopover.typeOfEntry(i), offered[i])
                compare(fxSelectionPopover.entryOfType(offered[i]), i)
            }
            compare(findChild(fxSelectionPopover, "fxSelectionTitle").text, "Effect for FX3")
            compare(fxSelectionPopover.highlightedEntry, 16)
        }

        function test_placement_data() {
            return [
                { tag: "room below", item: topItem, direction: "Top", pointY: 100 },
                { tag: "no room below", item: bottomItem, direction: "Bottom", pointY: 700 }
            ]
        }
        function test_placement(data) {
            fxSelectionPopover.openFor(0, data.item)
            compare(fxSelectionPopover.pointDirection, data.direction)
            compare(fxSelectionPopover.pointLocation.y, data.pointY)
            compare(fxSelectionPopover.pointLocation.x, 500)
            var panel = findChild(fxSelectionPopover, "popoverPanel")
            verify(panel.y >= 0)
            verify(panel.y + panel.height <= root.height)
        }

        // A press outside closes the list and changes nothing.
        function test_pressOutside() {
            var type = root.mixer.parameterModel.fxTypeid(0)
            fxSelectionPopover.openFor(0, topItem)
            mouseClick(root, 20, 740)
            verify(!fxSelectionPopover.shown)
            compare(Number(type.value), 0)
        }
    }
}
