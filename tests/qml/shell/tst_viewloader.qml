import QtQuick 2.15
import QtTest 1.15
import shell 1.0
import testsupport 1.0

// The view loader creates its view with the mixer already given (the view's
// start-up code sees it), whether it loads at once, in the background or
// once made active after a mixer switch, and hands the existing view each
// later mixer.
TestWindow {
    id: root

    property var mixer: _testMixer11

    Component {
        id: loaderComponent
        ViewLoader {
            view: Qt.resolvedUrl("probe/ProbeView.qml")
            device: root.mixer
        }
    }

    TestCase {
        name: "ViewLoader"
        when: windowShown

        function init() { root.mixer = _testMixer11 }

        function test_createdWithTheMixer_data() {
            return [
                { tag: "at once", asynchronous: false, active: true },
                { tag: "in the background", asynchronous: true, active: true },
                { tag: "made active later", asynchronous: false, active: false },
                { tag: "made active later, in the background", asynchronous: true, active: false }
            ]
        }
        function test_createdWithTheMixer(data) {
            var loader = createTemporaryObject(loaderComponent, root,
                                               { asynchronous: data.asynchronous, active: data.active })
            verify(loader)
            if (!data.active) {
                // A switch while nothing is built reaches the view built later.
                root.mixer = _testMixer12
                loader.active = true
            }
            tryCompare(loader, "status", Loader.Ready)
            var expected = data.active ? _testMixer11 : _testMixer12
            compare(loader.item.deviceAtStart, expected)
            compare(loader.item.device, expected)
        }

        // A view that exists follows a switch; one built again after
        // a switch starts with the new mixer.
        function test_followsASwitch() {
            var loader = createTemporaryObject(loaderComponent, root)
            tryCompare(loader, "status", Loader.Ready)
            root.mixer = _testMixer12
            compare(loader.item.device, _testMixer12)
            loader.active = false
            root.mixer = _testMixer11
            loader.active = true
            tryCompare(loader, "status", Loader.Ready)
            compare(loader.item.deviceAtStart, _testMixer11)
            root.mixer = _testMixer12
            compare(loader.item.device, _testMixer12)
        }
    }
}
