import QtQuick 2.15
import QtTest 1.15
import recording 1.0

// The recording page as the window hosts it: which page opens for which
// mixer, the bar of a wired system and the choice it keeps across a change
// of mixer, and the players told about the page in the desktop style.
RecordingScene {
    id: root
    width: 980
    height: 700

    property var view: null
    property var viewComponent: Component { RecordingSlideoverView { anchors.fill: parent; device: _mixers.currentDevice } }

    // Mixers as the mixer manager hands them out, with their model rows'
    // recording facts.
    function makeMixer(model, wired, hasRecorder, localPlayer) {
        return Qt.createQmlObject('import QtQuick 2.15; QtObject {'
            + ' property int model: ' + model + ';'
            + ' property bool recordsToDrive: ' + (model === 5) + ';'
            + ' property bool alwaysWired: ' + (model === 8) + ';'
            + ' property bool hasRecorderInterfaces: ' + (model === 5 || model === 8) + ';'
            + ' property bool hasMultitrackPlayer: ' + (model === 5) + ';'
            + ' function isWired() { return ' + wired + ' }'
            + ' property var parameterModel: null;'
            + ' function multitrackInterface() { return ' + (hasRecorder ? 'root.recorder' : 'null') + ' }'
            + ' function musicInterface() { return ' + (hasRecorder ? 'root.music' : 'null') + ' }'
            + ' function hasLocalDiskAudioInterface() { return ' + localPlayer + ' } }', root)
    }
    property var calder: makeMixer(5, false, true, false)
    property var wiredCalder: makeMixer(5, true, true, false)
    property var jessop: makeMixer(8, false, true, false)
    property var hollins: makeMixer(12, false, false, false)
    property var localMixer: makeMixer(12, false, false, true)

    TestCase {
        name: "RecordingView"
        when: windowShown

        function init() {
            root.resetPlayers()
            root.isDesktop = false
            _mixers.currentDevice = root.calder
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

        function cleanup() {
            if (root.view)
                destroyAndWait(root.view)
            root.view = null
        }
        function show() {
            root.view = root.viewComponent.createObject(root)
            verify(root.view)
            waitForRendering(root.view)
            return root.view
        }
        function shownPage() {
            var loader = findChild(root.view, "recordingPageLoader")
            return loader && loader.item ? loader.item.objectName : ""
        }
        function bar() { return findChild(root.view, "recordingTopBar") }
        function choose(label) {
            var b = findChild(bar(), "groupButton_" + label)
            verify(b && b.visible, label)
            mouseClick(b)
        }

        function test_pageForTheMixer_data() {
            return [
                { tag: "model 5 alone: drive page, no bar", mixer: "calder", bar: false, page: "drivePage" },
                { tag: "model 5 wired: bar, drive page", mixer: "wiredCalder", bar: true, page: "drivePage" },
                { tag: "model 8: bar, wired page first", mixer: "jessop", bar: true, page: "wiredPage" },
                { tag: "no recorder: the local player's page", mixer: "hollins", bar: false, page: "wiredPage" },
            ]
        }
        function test_pageForTheMixer(data) {
            _mixers.currentDevice = root[data.mixer]
            show()
            compare(bar().visible, data.bar)
            compare(shownPage(), data.page)
            var loader = findChild(root.view, "recordingPageLoader")
            compare(loader.y, data.bar ? 41 : 0)
            if (data.bar) {
                compare(findChild(bar(), "recordingPageSelector").buttonNames, ["iPad Wired", "Drive"])
                waitForRendering(root)
                grabImage(root).save(_screenshotDir + "/qml_recording_bar_" + data.mixer + ".png")
            }
        }

        function test_aChoiceOnTheBarSurvivesAChangeOfMixer() {
            _mixers.currentDevice = root.jessop
            show()
            compare(shownPage(), "wiredPage")
            choose("Drive")
            compare(shownPage(), "drivePage")
            choose("iPad Wired")
            compare(shownPage(), "wiredPage")
            // Still part of a wired system: the choice stays, though the
            // mixer would open on the drive page.
            _mixers.currentDevice = root.wiredCalder
            compare(shownPage(), "wiredPage")
            _mixers.currentDevice = root.jessop
            compare(shownPage(), "wiredPage")
            // A mixer of no wired system forgets it.
            _mixers.currentDevice = root.calder
            compare(bar().visible, false)
            compare(shownPage(), "drivePage")
            _mixers.currentDevice = root.wiredCalder
            compare(shownPage(), "drivePage")
        }

        // The desktop style shows the page as a primary view, which tells the
        // players itself, without asking for a status; the tablet style's
        // slide-over leaves that to the window.
        function test_playersToldInTheDesktopStyle_data() {
            return [
                { tag: "desktop, recorder", desktop: true, mixer: "calder", told: ["recorder", "music"] },
                { tag: "desktop, model 8 too", desktop: true, mixer: "jessop", told: ["recorder", "music"] },
                { tag: "desktop, local player", desktop: true, mixer: "localMixer", told: ["local"] },
                { tag: "tablet", desktop: false, mixer: "calder", told: [] },
            ]
        }
        function test_playersToldInTheDesktopStyle(data) {
            root.isDesktop = data.desktop
            _mixers.currentDevice = root[data.mixer]
            // Shown, hidden, shown again, then unloaded.
            show()
            root.view.visible = false
            root.view.visible = true
            destroyAndWait(root.view)
            root.view = null
            var cycle = ["setVisible true", "setVisible false", "setVisible true", "setVisible false"]
            var players = ["recorder", "music", "local"]
            for (var i = 0; i < players.length; ++i)
                compare(root[players[i]].calls, data.told.indexOf(players[i]) >= 0 ? cycle : [], players[i])
        }
    }
}
