import QtQuick 2.15
import QtTest 1.15
import ChannelPresenter 1.0
import testsupport 1.0

// The channel view with the real channel presenter: which page shows for
// which channel, swipes up and down between pages and left and right
// between strips (as the presenter decides, with the no-go bounce at an
// end), the desktop page switcher and the side-by-side processing.
ChannelTestWindow {
    id: root

    KeyTestCase {
        name: "ChannelView"
        when: windowShown

        property var view: null

        function init() {
            _channelTest.setTabletMode(1)
            root.isDesktop = false
            _channelTest.setCurrentDevice(_testMixer12)
            _testMixer12.presenter.setViewIsMixerView(false)
            _testMixer12.presenter.masterChannel = _testMixer12.channelModel.mainout()
        }
        function cleanup() {
            if (view)
                view.destroy()
            view = null
            root.isDesktop = false
            root.resize(this, 1024, 727)
            _channelTest.setTabletMode(1)
        }
        function open(channel, type) {
            _channelTest.currentDevice.presenter.selectedChannel = channel
            _channelPresenter.currentChannelView = type
            view = root.make(this, "qrc:/qml/channel/ChannelView.qml")
            return view
        }
        function model() { return _channelTest.currentDevice.channelModel }
        function shown(name) {
            var loader = findChild(view, name)
            return loader.active && loader.item !== null && loader.item.visible
        }
        // A quick stroke on a free spot of the page.
        function swipe(dx, dy) {
            var area = findChild(view, "channelDetailArea")
            // The pages keep a margin free of controls at their foot.
            var x = Math.round(area.width * 0.55)
            var y = Math.round(area.height - 4)
            mousePress(area, x, y)
            mouseMove(area, x + dx, y + dy, -1, Qt.LeftButton)
            mouseRelease(area, x + dx, y + dy)
        }

        function test_pages_data() {
            var V = ChannelPresenter
            return [
                { tag: "input EQ", kind: "input", type: V.CHANNEL_VIEW_EQUALIZER, loader: "equalizerPageLoader" },
                { tag: "input dynamics", kind: "input", type: V.CHANNEL_VIEW_DYNAMICS, loader: "dynamicsPageLoader" },
                { tag: "input routing", kind: "input", type: V.CHANNEL_VIEW_ROUTING, loader: "routingPageLoader" },
                { tag: "aux graphic EQ", kind: "aux", type: V.CHANNEL_VIEW_GRAPHIC_EQUALIZER, loader: "graphicEqualizerPageLoader" },
                { tag: "aux EQ", kind: "aux", type: V.CHANNEL_VIEW_EQUALIZER, loader: "equalizerPageLoader" },
                { tag: "main dynamics", kind: "main", type: V.CHANNEL_VIEW_DYNAMICS, loader: "dynamicsPageLoader" },
                { tag: "main graphic EQ", kind: "main", type: V.CHANNEL_VIEW_GRAPHIC_EQUALIZER, loader: "graphicEqualizerPageLoader" },
                { tag: "FX send", kind: "fxsend", type: V.CHANNEL_VIEW_ROUTING, loader: "routingPageLoader" }
            ]
        }
        function test_pages(data) {
            var m = model()
            var channel = data.kind === "input" ? m.input(3) : data.kind === "aux" ? m.aux(1)
                        : data.kind === "main" ? m.mainout() : m.fxsend(0)
            open(channel, data.type)
            compare(_channelPresenter.currentChannelView, data.type)
            var loaders = ["equalizerPageLoader", "graphicEqualizerPageLoader", "dynamicsPageLoader",
                           "routingPageLoader", "sendsPageLoader"]
            for (var i = 0; i < loaders.length; ++i)
                compare(shown(loaders[i]), loaders[i] === data.loader, loaders[i])
            verify(!findChild(view, "channelViewEmpty").visible)
            // The channel's own strip is left out when it is the master's.
            compare(findChild(view, "channelViewChannelStrip").visible, data.kind !== "main")
            compare(findChild(view, "channelViewMasterStrip").visible, true)
            root.shoot(this, "view-" + data.tag.replace(/ /g, "-"))
        }

        // A linked pair is shown as its left channel, with both meters.
        function test_linkedPair() {
            var left = model().input(6)
            var right = model().input(7)
            left.linkParameter().value = true
            tryCompare(left, "isLinked", true)
            open(right, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            compare(view.channel, left)
            compare(findChild(view, "equalizerPageLoader").item.channel, left)
            verify(findChild(findChild(view, "channelViewChannelStrip"), "stripMeter1"))
            root.shoot(this, "view-linked-pair")
            left.linkParameter().value = false
            tryCompare(left, "isLinked", false)
        }

        // Up steps forward through the channel's pages and wraps at the
        // end; down steps back.
        function test_swipeUpDown_data() {
            var V = ChannelPresenter
            return [
                { tag: "up from EQ", from: V.CHANNEL_VIEW_EQUALIZER, dy: -30, to: V.CHANNEL_VIEW_DYNAMICS },
                { tag: "up from dynamics wraps", from: V.CHANNEL_VIEW_DYNAMICS, dy: -30, to: V.CHANNEL_VIEW_ROUTING },
                { tag: "down from routing wraps", from: V.CHANNEL_VIEW_ROUTING, dy: 30, to: V.CHANNEL_VIEW_DYNAMICS },
                { tag: "down from EQ", from: V.CHANNEL_VIEW_EQUALIZER, dy: 30, to: V.CHANNEL_VIEW_ROUTING }
            ]
        }
        function test_swipeUpDown(data) {
            var channel = model().input(2)
            open(channel, data.from)
            swipe(0, data.dy)
            tryCompare(_channelPresenter, "currentChannelView", data.to)
            tryVerify(function () { return view.incomingType === ChannelPresenter.CHANNEL_VIEW_NONE })
            compare(_channelTest.currentDevice.presenter.selectedChannel, channel)
            var pages = {}
            pages[ChannelPresenter.CHANNEL_VIEW_EQUALIZER] = "equalizerPageLoader"
            pages[ChannelPresenter.CHANNEL_VIEW_DYNAMICS] = "dynamicsPageLoader"
            pages[ChannelPresenter.CHANNEL_VIEW_ROUTING] = "routingPageLoader"
            verify(shown(pages[data.to]))
            verify(!shown(pages[data.from]))
            compare(findChild(view, pages[data.to]).item.yTransform, 0)
        }

        // A finger's swipe goes the same way as the mouse's.
        function test_touchSwipe() {
            var channel = model().input(2)
            open(channel, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            var area = findChild(view, "channelDetailArea")
            var x = Math.round(area.width * 0.55)
            var y = Math.round(area.height - 4)
            var finger = touchEvent(area)
            finger.press(0, area, x, y).commit()
            finger.move(0, area, x, y - 30).commit()
            finger.release(0, area, x, y - 30).commit()
            tryCompare(_channelPresenter, "currentChannelView", ChannelPresenter.CHANNEL_VIEW_DYNAMICS)
            finger.press(0, area, x, y).commit()
            finger.move(0, area, x - 30, y).commit()
            finger.release(0, area, x - 30, y).commit()
            var strips = _channelTest.currentDevice.presenter.channelLayout.currentLayout
            tryCompare(_channelTest.currentDevice.presenter, "selectedChannel", strips[strips.indexOf(channel) + 1])
        }

        // The arrow keys step through the pages and the strips as swipes do.
        function test_arrowKeys() {
            var presenter = _channelTest.currentDevice.presenter
            var strips = presenter.channelLayout.currentLayout
            open(strips[1], ChannelPresenter.CHANNEL_VIEW_ROUTING)
            activateWindow()
            tryVerify(function () { return view.activeFocus })
            keyClick(Qt.Key_Down)
            tryCompare(_channelPresenter, "currentChannelView", ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            activateWindow()
            keyClick(Qt.Key_Up)
            tryCompare(_channelPresenter, "currentChannelView", ChannelPresenter.CHANNEL_VIEW_ROUTING)
            activateWindow()
            keyClick(Qt.Key_Up)
            tryCompare(_channelPresenter, "currentChannelView", ChannelPresenter.CHANNEL_VIEW_DYNAMICS)
            activateWindow()
            keyClick(Qt.Key_Right)
            tryCompare(presenter, "selectedChannel", strips[2])
            tryVerify(function () { return !view.channelMovePending })
            activateWindow()
            keyClick(Qt.Key_Left)
            tryCompare(presenter, "selectedChannel", strips[1])
            tryVerify(function () { return !view.channelMovePending })
            activateWindow()
            keyClick(Qt.Key_Left)
            tryCompare(presenter, "selectedChannel", strips[0])
        }

        // A slow drag is no swipe: the threshold is per event.
        function test_slowDragIsNoSwipe() {
            open(model().input(2), ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            var area = findChild(view, "channelDetailArea")
            var x = Math.round(area.width * 0.55)
            var y = Math.round(area.height - 4)
            mousePress(area, x, y)
            for (var i = 1; i <= 6; ++i)
                mouseMove(area, x, y - 5 * i, -1, Qt.LeftButton)
            mouseRelease(area, x, y - 30)
            compare(_channelPresenter.currentChannelView, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
        }

        // Left and right move to the neighbouring strip of the mixer view;
        // past an end, or on the master, only the bounce runs.
        function test_swipeLeftRight_data() {
            return [
                { tag: "left from the first strip", start: "first", dx: -30, move: 1 },
                { tag: "right from the second strip", start: "second", dx: 30, move: -1 },
                { tag: "right from the first strip", start: "first", dx: 30, move: 0 },
                { tag: "left from the last strip", start: "last", dx: -30, move: 0 },
                { tag: "left on the master", start: "master", dx: -30, move: 0 }
            ]
        }
        function test_swipeLeftRight(data) {
            var presenter = _channelTest.currentDevice.presenter
            var strips = presenter.channelLayout.currentLayout
            verify(strips.length > 2)
            var start = data.start === "first" ? strips[0] : data.start === "second" ? strips[1]
                      : data.start === "last" ? strips[strips.length - 1] : presenter.masterChannel
            open(start, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            var noGo = findChild(view, "noGoAnimation")
            var slide = findChild(view, "channelSlide")
            var noGoSpy = Qt.createQmlObject("import QtTest 1.15; SignalSpy { signalName: \"started\" }", root)
            noGoSpy.target = noGo
            var slideSpy = Qt.createQmlObject("import QtTest 1.15; SignalSpy { signalName: \"started\" }", root)
            slideSpy.target = slide
            swipe(data.dx, 0)
            if (data.move !== 0) {
                var index = strips.indexOf(start) + data.move
                tryCompare(presenter, "selectedChannel", strips[index])
                tryCompare(slideSpy, "count", 1)
                tryVerify(function () { return !slide.running && !view.channelMovePending })
                compare(noGoSpy.count, 0)
                compare(findChild(view, "channelSnapshot").visible, false)
            } else {
                tryCompare(noGoSpy, "count", 1)
                tryVerify(function () { return !noGo.running })
                compare(presenter.selectedChannel, start)
                compare(slideSpy.count, 0)
                compare(findChild(view, "channelDetailArea").xTransform, 0)
            }
            compare(_channelPresenter.currentChannelView, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            noGoSpy.target = null
            slideSpy.target = null
            noGoSpy.destroy()
            slideSpy.destroy()
        }

        // An input DSP limit moves an input's EQ page away; with every
        // page limited the view says so.
        function test_accessLimits() {
            var channel = model().input(4)
            open(channel, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            _accessLimits.inputDSP().enabled = true
            compare(_channelPresenter.currentChannelView, ChannelPresenter.CHANNEL_VIEW_ROUTING)
            verify(shown("routingPageLoader"))
            _accessLimits.inputRouting().enabled = true
            verify(findChild(view, "channelViewEmpty").visible)
            root.shoot(this, "view-limited")
            _accessLimits.inputRouting().enabled = false
            _accessLimits.inputDSP().enabled = false
        }

        // On the desktop a switcher at the left lists the channel's pages
        // and chooses one; with room, EQ and dynamics share the screen.
        function test_desktopSwitcher() {
            _channelTest.setTabletMode(0)
            root.isDesktop = true
            root.resize(this, 1440, 856)
            var channel = model().input(1)
            open(channel, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            var buttons = findChild(view, "channelPageButtons")
            compare(buttons.buttonNames, ["Routing", "Sends", "PEQ", "Dyn"])
            compare(buttons.selection, 2)
            verify(!findChild(view, "channelViewChannelStrip").visible)
            root.shoot(this, "view-desktop-eq")
            mouseClick(findChild(buttons, "groupButton_Dyn"))
            compare(_channelPresenter.currentChannelView, ChannelPresenter.CHANNEL_VIEW_DYNAMICS)
            compare(buttons.selection, 3)
            verify(shown("dynamicsPageLoader"))
            verify(!shown("equalizerPageLoader"))
            root.shoot(this, "view-desktop-dynamics")
            mouseClick(findChild(buttons, "groupButton_Sends"))
            verify(shown("sendsPageLoader"))
            // Large in both directions: EQ and dynamics side by side; the
            // sends page gives way to routing.
            root.resize(this, 1700, 1040)
            compare(_channelPresenter.currentChannelView, ChannelPresenter.CHANNEL_VIEW_ROUTING)
            compare(buttons.buttonNames, ["Routing", "Processing"])
            compare(buttons.selection, 0)
            waitForRendering(view)
            mouseClick(findChild(buttons, "groupButton_Processing"))
            verify(shown("equalizerPageLoader"))
            verify(shown("dynamicsPageLoader"))
            var eq = findChild(view, "equalizerPageLoader")
            compare(root.near(eq.width, findChild(view, "channelDetailArea").width * 0.642, 1e-6), true)
            root.shoot(this, "view-desktop-side-by-side")
        }

        // Becoming side by side turns dynamics into EQ and sends into
        // routing.
        function test_sideBySideCorrection() {
            _channelTest.setTabletMode(0)
            root.isDesktop = true
            root.resize(this, 1440, 856)
            open(model().input(1), ChannelPresenter.CHANNEL_VIEW_DYNAMICS)
            root.resize(this, 1700, 1040)
            compare(_channelPresenter.currentChannelView, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            root.resize(this, 1440, 856)
            _channelPresenter.currentChannelView = ChannelPresenter.CHANNEL_VIEW_SENDS
            root.resize(this, 1700, 1040)
            compare(_channelPresenter.currentChannelView, ChannelPresenter.CHANNEL_VIEW_ROUTING)
        }

        // The pages on model 11: an input and an aux with its graphic EQ.
        function test_model11() {
            _channelTest.setCurrentDevice(_testMixer11)
            _testMixer11.presenter.setViewIsMixerView(false)
            open(_testMixer11.channelModel.aux(2), ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER)
            verify(shown("graphicEqualizerPageLoader"))
            root.shoot(this, "view-model11-aux-geq")
            // The graphic EQ is not an input's page: the walk starts at the
            // first and takes the next.
            _testMixer11.presenter.selectedChannel = _testMixer11.channelModel.input(0)
            compare(_channelPresenter.currentChannelView, ChannelPresenter.CHANNEL_VIEW_EQUALIZER)
            verify(shown("equalizerPageLoader"))
            swipe(0, -30)
            tryCompare(_channelPresenter, "currentChannelView", ChannelPresenter.CHANNEL_VIEW_DYNAMICS)
            root.shoot(this, "view-model11-input-eq")
        }
    }
}
