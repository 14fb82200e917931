import QtQuick 2.15
import QtTest 1.15
import shell 1.0
import testsupport 1.0

// The view loader creates its view with the mixer already given (the view's
// start-up code sees it) however the view is built: at once, in the
// background, made active later, asked for at once while still compiling
// or building in the background, or after a mixer switch while it builds;
// and it hands the view each later mixer.
TestWindow {
    id: root

    property var mixer: _testMixer11
    // Each row loads the probe at an address of its own, so the engine
    // compiles it afresh and the loader meets it still compiling.
    property int fresh: 0
    function probe() { return Qt.resolvedUrl("probe/ProbeView.qml") + "?" + (++fresh) }

    Component {
        id: loaderComponent
        ViewLoader {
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
                { tag: "made active later, in the background", asynchronous: true, active: false },
                { tag: "asked for at once while compiling", asynchronous: true, active: true, atOnce: true },
                { tag: "made active and asked for at once", asynchronous: true, active: false, atOnce: true },
                { tag: "a switch while building in the background", asynchronous: true, active: true, switchWhileBuilding: true }
            ]
        }
        function test_createdWithTheMixer(data) {
            var loader = createTemporaryObject(loaderComponent, root,
                                               { asynchronous: data.asynchronous, active: data.active,
                                                 document: root.probe() })
            verify(loader)
            if (!data.active) {
                // A switch while nothing is built reaches the view built later.
                root.mixer = _testMixer12
                loader.active = true
            }
            if (data.switchWhileBuilding) {
                compare(loader.item, null)
                root.mixer = _testMixer12
            }
            if (data.atOnce) {
                compare(loader.item, null)
                loader.asynchronous = false
                // Built there and then, not in a later turn.
                compare(loader.status, Loader.Ready)
            }
            tryCompare(loader, "status", Loader.Ready)
            var expected = data.active && !data.switchWhileBuilding ? _testMixer11 : _testMixer12
            compare(loader.item.deviceAtStart, expected)
            compare(loader.item.device, expected)
        }

        // A view that exists follows a switch; one built again after
        // a switch starts with the new mixer.
        function test_followsASwitch() {
            var loader = createTemporaryObject(loaderComponent, root, { document: root.probe() })
            tryCompare(loader, "status", Loader.Ready)
            var first = loader.item
            root.mixer = _testMixer12
            compare(loader.item, first)
            compare(loader.item.device, _testMixer12)
            loader.active = false
            root.mixer = _testMixer11
            loader.active = true
            tryCompare(loader, "status", Loader.Ready)
            compare(loader.item.deviceAtStart, _testMixer11)
            root.mixer = _testMixer12
            compare(loader.item.device, _testMixer12)
        }

        // Another document replaces the view, built with the mixer.
        function test_anotherDocument() {
            var loader = createTemporaryObject(loaderComponent, root, { document: root.probe() })
            tryCompare(loader, "status", Loader.Ready)
            root.mixer = _testMixer12
            loader.document = root.probe()
            tryCompare(loader, "status", Loader.Ready)
            compare(loader.item.deviceAtStart, _testMixer12)
        }
    }
}
