import QtQuick 2.15
import QtTest 1.15
import RootPresenter 1.0
import routing 1.0

// The quick-assign panel over a row of the mixer view's real strips, as
// the slide-over places it (rising to 58 points, the strips' name boxes
// free below): its pages, and each kind of tile dragged with the mouse
// onto a strip and onto a linked pair, giving the values the strip writes;
// a tile of an unknown kind changes nothing. "Close" turns it back to its
// first page; the "Channel ID" limit closes it.
RoutingTestWindow {
    id: root

    readonly property var channels: _testMixer12.channelModel
    property var stripComponent: Qt.createComponent("qrc:/qml/mixer/ChannelStrip.qml")

    TestCase {
        name: "QuickAssign"
        when: windowShown

        property var panel: null
        property var strips: []

        function init() {
            _routingTest.setCurrentDevice(_testMixer12)
            _routingTest.resetLimits()
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_QUICKASSIGN
        }
        function cleanup() {
            for (var i = 0; i < strips.length; ++i)
                strips[i].destroy()
            strips = []
            if (panel)
                panel.destroy()
            panel = null
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
            _routingTest.resetLimits()
            _routingTest.giveShowImages(0)
            for (var c = 0; c < 4; ++c) {
                var ch = channels.input(c)
                _mixerNames.report(ch, "")
                ch.imageIndexParameter().value = 0
                ch.colorIndexParameter().value = -1
            }
            var left = channels.input(2)
            left.linkParameter().value = false
            left.handleLinkedChanged()
            left.rightChannel().handleLinkedChanged()
        }
        // Strips of inputs 1 and 3 (3-4 when linked) under the panel.
        function openOver() {
            compare(stripComponent.status, Component.Ready, stripComponent.errorString())
            var shown = [channels.input(0), channels.input(2)]
            for (var i = 0; i < shown.length; ++i)
                strips.push(stripComponent.createObject(root, { x: 40 + i * 112, width: 108, height: root.height, device: _routingTest.currentDevice, channel: shown[i] }))
            panel = root.make(this, "qrc:/qml/routing/QuickAssignView.qml",
                              { x: root.width * 0.025, y: 58, width: root.width * 0.95, height: root.height * 0.72 })
            return panel
        }
        function page(name) {
            mouseClick(findChild(findChild(panel, "quickAssignPages"), "groupButton_" + name))
        }
        // Drags the tile with the mouse onto the name box of a strip.
        function dragTileTo(tile, strip) {
            var from = tile.mapToItem(root, tile.width / 2, tile.height / 2)
            var box = findChild(strip, "nameBox")
            var to = box.mapToItem(root, box.width / 2, box.height / 2)
            verify(to.y > panel.y + panel.height, "the name box is below the panel")
            mousePress(root, from.x, from.y)
            for (var i = 1; i <= 6; ++i)
                mouseMove(root, from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6, -1, Qt.LeftButton)
            mouseRelease(root, to.x, to.y)
        }
        // The tile that carries value, scrolled into sight with the wheel.
        function tileWithValue(value) {
            var grid = findChild(panel, "quickAssignGrid")
            grid.contentY = 0
            for (var turn = 0; turn < 20; ++turn) {
                for (var i = 0; i < grid.count; ++i) {
                    var tile = findChild(grid, "quickAssignTile_" + i)
                    if (tile && tile.quickAssignValue === value) {
                        var top = tile.mapToItem(grid, 0, 0).y
                        if (top >= 0 && top + tile.height <= grid.height)
                            return tile
                    }
                }
                mouseWheel(grid, grid.width / 2, grid.height / 2, 0, -120)
                grid.forceLayout()
            }
            return null
        }
        function linkPair() {
            var left = channels.input(2)
            left.linkParameter().value = true
            left.handleLinkedChanged()
            left.rightChannel().handleLinkedChanged()
            verify(left.isLinked)
        }

        function test_pages_data() {
            return [
                { tag: "names", page: "Names", count: 79, first: "Kick", last: "None" },
                { tag: "icons", page: "Icons", count: 33, last: "None" },
                { tag: "colors", page: "Colors", count: 18, last: "None" },
                { tag: "show images", page: "Show Images", count: 4, last: "None", images: 3 }
            ]
        }
        function test_pages(data) {
            if (data.images)
                _routingTest.giveShowImages(data.images)
            openOver()
            page(data.page)
            var grid = findChild(panel, "quickAssignGrid")
            compare(grid.count, data.count)
            if (data.first)
                compare(findChild(grid, "quickAssignTile_0").label, data.first)
            grid.positionViewAtEnd()
            grid.forceLayout()
            compare(findChild(grid, "quickAssignTile_" + (data.count - 1)).label, data.last)
            grid.positionViewAtBeginning()
            root.shoot(this, "quickassign-" + data.tag.replace(" ", ""))
        }

        function test_dropEachKind_data() {
            return [
                { tag: "name", page: "Names", value: "Kick", check: function (ch) { return _mixerNames.of(ch).value === "Kick" } },
                { tag: "name none", page: "Names", value: "None", before: function (ch) { _mixerNames.report(ch, "Old") },
                  check: function (ch) { return _mixerNames.of(ch).value === "" && ch.name === (ch.isLinked ? ch.linkedDefaultName() : ch.defaultName()) } },
                { tag: "icon", page: "Icons", value: 5, check: function (ch) { return ch.imageIndexParameter().value === _icons.firstIconIndex() + 5 } },
                { tag: "icon none", page: "Icons", value: 32, before: function (ch) { ch.imageIndexParameter().value = 1003 },
                  check: function (ch) { return ch.imageIndexParameter().value === 0 } },
                { tag: "colour", page: "Colors", value: 3, check: function (ch) { return ch.colorIndexParameter().value === 3 } },
                { tag: "colour none", page: "Colors", value: 17, before: function (ch) { ch.colorIndexParameter().value = 6 },
                  check: function (ch) { return ch.colorIndexParameter().value === -1 } },
                { tag: "show image", page: "Show Images", value: 1, images: 2,
                  check: function (ch) { return ch.imageIndexParameter().value === 2 } },
                { tag: "show image none", page: "Show Images", value: -1, images: 2, before: function (ch) { ch.imageIndexParameter().value = 1 },
                  check: function (ch) { return ch.imageIndexParameter().value === 0 } }
            ]
        }
        // On a strip of its own and on a linked pair (whose left channel
        // carries the picture and the colour).
        function test_dropEachKind(data) {
            if (data.images)
                _routingTest.giveShowImages(data.images)
            linkPair()
            openOver()
            var targets = [channels.input(0), channels.input(2)]
            for (var i = 0; i < targets.length; ++i) {
                if (data.before)
                    data.before(targets[i])
            }
            page(data.page)
            for (var j = 0; j < targets.length; ++j) {
                var tile = tileWithValue(data.value)
                verify(tile, "tile " + data.value)
                dragTileTo(tile, strips[j])
                verify(data.check(targets[j]), data.tag + (j === 1 ? " on the pair" : ""))
            }
            if (data.tag === "icon")
                root.shoot(this, "quickassign-dropped")
        }

        function test_aDropSendsTheValue() {
            openOver()
            var name = _mixerNames.of(channels.input(0))
            var spy = root.spyOn(name)
            dragTileTo(tileWithValue("Snare"), strips[0])
            compare(name.value, "Snare")
            compare(spy.count, 1)
            root.unspy(spy)
        }

        function test_unknownKindChangesNothing() {
            openOver()
            var channel = channels.input(0)
            _mixerNames.report(channel, "Keep")
            channel.imageIndexParameter().value = 1002
            channel.colorIndexParameter().value = 4
            var tile = Qt.createComponent("qrc:/qml/routing/QuickAssignTile.qml").createObject(panel, {
                x: 20, y: 100, quickAssignType: "Sounds", quickAssignValue: 1, label: "?", dragLayer: root })
            verify(tile)
            waitForRendering(tile)
            dragTileTo(tile, strips[0])
            compare(_mixerNames.of(channel).value, "Keep")
            compare(channel.imageIndexParameter().value, 1002)
            compare(channel.colorIndexParameter().value, 4)
            tile.destroy()
        }

        // While the panel is open the strips' faders do not move.
        function test_stripsDoNotReactWhileOpen() {
            openOver()
            verify(!findChild(strips[0], "fader").enabled)
        }

        function test_closeReturnsToTheFirstPage() {
            openOver()
            page("Colors")
            compare(panel.page, 2)
            mouseClick(findChild(panel, "quickAssignClose"))
            compare(_rootPresenter.currentSlideover, RootPresenter.SLIDEOVER_NONE)
            compare(panel.page, 0)
        }

        function test_channelIdLimitClosesIt() {
            openOver()
            _accessLimits.channelId().enabled = true
            compare(_rootPresenter.currentSlideover, RootPresenter.SLIDEOVER_NONE)
        }
    }
}
