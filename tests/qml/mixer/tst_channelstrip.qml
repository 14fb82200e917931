import QtQuick 2.15
import QtTest 1.15
import ChannelPresenter 1.0
import RootPresenter 1.0
import mixer 1.0
import theme 1.0

// One channel strip on an offline model-12 mixer, driven with the mouse:
// mute on the channel or on its send by the master's send source, the
// "Channel Mute" limit, soft mute and its colour, the EQ box's page, the
// VCA's quick button, quick-assign drops and the meters.
MixerScene {
    id: root
    width: 400
    height: 727

    property var stripComponent: Qt.createComponent("qrc:/qml/mixer/ChannelStrip.qml")
    readonly property var model: root.mixer.channelModel
    readonly property var presenter: root.mixer.presenter

    TestCase {
        name: "ChannelStrip"
        when: windowShown

        property var strip: null

        function init() {
            _testSupport.turnAllLimitsOff()
            compare(stripComponent.status, Component.Ready, stripComponent.errorString())
        }
        function cleanup() {
            if (strip)
                strip.destroy()
            strip = null
            presenter.channelLayout.isMastersMode = false
            presenter.masterChannel = model.mainout()
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
            _testSupport.turnAllLimitsOff()
            // What a test changed on the mixer goes back, also after a failure.
            for (var i = 4; i < 6; ++i) {
                model.input(i).linkParameter().value = false
                model.input(i).imageIndexParameter().value = 0
                model.input(i).handleLinkedChanged()
            }
            unlinkPair(model.aux(0), model.aux(1))
            root.width = 400
            if (root.mixer !== _testMixer12) {
                unlinkPair(root.mixer.channelModel.matrix(0), root.mixer.channelModel.matrix(1))
                root.mixer.presenter.masterChannel = root.mixer.channelModel.mainout()
                root.useMixer(_testMixer12)
            }
        }
        function linkPair(left, right) {
            left.linkParameter().value = true
            left.handleLinkedChanged()
            right.handleLinkedChanged()
            verify(left.isLinked && right.isLinked)
        }
        function unlinkPair(left, right) {
            if (!left || !left.linkParameter())
                return
            left.linkParameter().value = false
            left.handleLinkedChanged()
            right.handleLinkedChanged()
        }
        function makeStrip(channel, x) {
            strip = stripComponent.createObject(root, { x: x || 0, width: 108, height: root.height, device: root.mixer, channel: channel })
            verify(strip)
            waitForRendering(strip)
            return strip
        }
        function click(name) {
            var item = findChild(strip, name)
            verify(item, name)
            verify(item.visible, name + " visible")
            mouseClick(item)
            return item
        }

        function test_auxMuteFollowsTheSendSource() {
            var aux = model.aux(0)
            var input = model.input(0)
            aux.sendSourceParameter().value = 1 // pre-fader
            aux.useLrMuteParameter().value = false
            presenter.masterChannel = aux
            makeStrip(input)
            var mute = findChild(strip, "muteButton")
            compare(mute.text, "Aux Mute")
            var send = input.sendMuteParameterForMasterChannel(aux)
            var own = input.muteParameter()
            send.value = false
            own.value = false
            click("muteButton")
            compare(send.value, true)
            compare(own.value, false)
            grabImage(strip).save(_screenshotDir + "/qml_strip_auxmute.png")
            aux.sendSourceParameter().value = 0 // post-fader
            compare(mute.text, "Mute")
            click("muteButton")
            compare(own.value, true)
            compare(send.value, true)
            own.value = false
            send.value = false
        }

        // The pan row pans the mix shown: under a mono aux there is none (a
        // move would change the main mix), under a stereo aux it is the
        // input's own pan or its send pan by "Use LR Pan".
        function test_panRowByMasterKind_data() {
            return [
                { tag: "mono aux, Use LR Pan on", master: "aux", linked: false, useLrPan: true, bound: "" },
                { tag: "mono aux, Use LR Pan off", master: "aux", linked: false, useLrPan: false, bound: "" },
                { tag: "linked aux, Use LR Pan on", master: "aux", linked: true, useLrPan: true, bound: "own" },
                { tag: "linked aux, Use LR Pan off", master: "aux", linked: true, useLrPan: false, bound: "send" },
                { tag: "main output", master: "mainout", linked: false, useLrPan: true, bound: "own" },
                { tag: "mono matrix", master: "matrix", linked: false, useLrPan: true, bound: "" },
                { tag: "linked matrix", master: "matrix", linked: true, useLrPan: true, bound: "send" }
            ]
        }
        function test_panRowByMasterKind(data) {
            // Matrices: on a model that has them.
            if (data.master === "matrix")
                root.useMixer(_testMixer5)
            var channels = root.mixer.channelModel
            var master = data.master === "aux" ? channels.aux(0) : data.master === "matrix" ? channels.matrix(0) : channels.mainout()
            verify(master, data.master)
            if (data.linked)
                linkPair(master, data.master === "aux" ? channels.aux(1) : channels.matrix(1))
            if (master.useLrPanParameter())
                master.useLrPanParameter().value = data.useLrPan
            root.mixer.presenter.masterChannel = master
            // A matrix shows the masters that feed it.
            var channel = channels.input(3)
            if (data.master === "matrix") {
                channel = null
                for (var i = 0; i < channels.numberOfMasterChannels() && !channel; ++i) {
                    var c = channels.masterChannelAtIndex(i)
                    if (c && !c.isMatrix() && c.sendPanOrBalParameterForMasterChannel(master) && c.panOrBalParameter())
                        channel = c
                }
                verify(channel, "a feed of the matrix with a pan")
            }
            makeStrip(channel)
            var pan = findChild(strip, "panSlider")
            var own = channel.panOrBalParameter()
            var send = channel.sendPanOrBalParameterForMasterChannel(master)
            own.value = 0
            if (send)
                send.value = 0
            waitForRendering(strip)
            grabImage(strip).save(_screenshotDir + "/qml_strip_pan_" + data.tag.replace(/[ ,]+/g, "_") + ".png")
            if (data.bound === "") {
                verify(!pan.visible)
                return
            }
            verify(pan.visible)
            var expected = data.bound === "own" ? own : send
            compare(pan.parameter, expected)
            var other = data.bound === "own" ? send : own
            // A drag to the right pans only the bound parameter.
            var body = findChild(pan, "panBody")
            mouseDrag(body, body.width / 2, body.height / 2, body.width / 3, 0)
            verify(expected.value > 0, "bound pan moved")
            if (other)
                compare(other.value, 0)
            expected.value = 0
        }

        function test_channelMuteLimitHidesOnlySendMutes() {
            var aux = model.aux(1)
            aux.sendSourceParameter().value = 1
            aux.useLrMuteParameter().value = false
            presenter.masterChannel = aux
            makeStrip(model.input(1))
            var mute = findChild(strip, "muteButton")
            verify(mute.visible)
            _accessLimits.channelMute().enabled = true
            verify(!mute.visible)
            // Under the main mix the button works on the channel's own mute.
            presenter.masterChannel = model.mainout()
            verify(mute.visible)
            compare(mute.text, "Mute")
        }

        function test_softMuteOnlyWhileTheGroupIsOn() {
            var input = model.input(2)
            makeStrip(input)
            var mute = findChild(strip, "muteButton")
            var enable = root.mixer.parameterModel.mutegroupEnable(1)
            input.muteParameter().value = false
            input.muteGroupAssignParameter(1).value = true
            enable.value = false
            verify(!mute.selected)
            enable.value = true
            verify(mute.selected)
            compare(Qt.colorEqual(mute.selectedColor, "#963232"), true)
            input.muteParameter().value = true
            compare(Qt.colorEqual(mute.selectedColor, "#C60000"), true)
            grabImage(strip).save(_screenshotDir + "/qml_strip_muted.png")
            input.muteParameter().value = false
            input.muteGroupAssignParameter(1).value = false
            enable.value = false
            verify(!mute.selected)
        }

        function test_eqBoxOpensThePageTheSettingNames_data() {
            return [
                { tag: "graphic first", setting: 0, page: ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER },
                { tag: "parametric first", setting: 1, page: ChannelPresenter.CHANNEL_VIEW_EQUALIZER }
            ]
        }
        function test_eqBoxOpensThePageTheSettingNames(data) {
            _globalSettings.defaultOutputEqView = data.setting
            presenter.channelLayout.isMastersMode = true
            var aux = model.aux(2)
            makeStrip(aux)
            click("eqThumbnail")
            compare(_channelPresenter.currentChannelView, data.page)
            compare(_rootPresenter.currentPrimaryView, RootPresenter.PRIMARY_VIEW_CHANNELVIEW)
            compare(presenter.selectedChannel, aux)
            // The same tap with that page open: back to the mixer view.
            click("eqThumbnail")
            compare(_rootPresenter.currentPrimaryView, RootPresenter.PRIMARY_VIEW_MIXERVIEW)
        }

        // A vintage EQ shows the knobs of its low, mid and high gains
        // (bands 0, 1 and 3), a modern one the curve in their place; an
        // effects return its rack icon.
        function test_processingBoxPictures() {
            var input = model.input(6)
            input.eqModelParameter().value = 1
            input.eqGainParameter(1).value = 6
            makeStrip(input)
            var bands = [0, 1, 3]
            for (var i = 0; i < bands.length; ++i)
                compare(findChild(strip, "vintageThumbnailKnob" + bands[i]).parameter, input.eqGainParameter(bands[i]))
            verify(!findChild(strip, "vintageThumbnailKnob2"))
            waitForRendering(strip)
            grabImage(strip).save(_screenshotDir + "/qml_strip_vintage_eq.png")
            input.eqGainParameter(1).value = 0
            input.eqModelParameter().value = 0
            // Kept once built, but no longer drawn.
            var kept = findChild(strip, "vintageThumbnailKnob0")
            verify(!kept || !kept.visible)
            verify(findChild(strip, "eqCurveThumbnail").visible)
            strip.destroy()

            var fx = model.fxreturn(1)
            var type = root.mixer.parameterModel.fxTypeid(1)
            type.value = 9
            makeStrip(fx)
            var icon = findChild(strip, "stripFxRackIcon")
            verify(icon)
            compare(findChild(icon, "fxRackIconName").text, root.mixer.fxParameterModel.nameForFxType(9))
            verify(Qt.colorEqual(icon.tint, "#44ee3524"))
            waitForRendering(strip)
            grabImage(strip).save(_screenshotDir + "/qml_strip_fx_return.png")
            type.value = 0
            compare(findChild(icon, "fxRackIconName").text, "None")
        }

        // An overview master strip mutes toward the master shown: under a
        // matrix the main output's button is its send mute to the matrix.
        function test_overviewMasterStripMutesTowardTheMaster() {
            // Not a low-resolution tablet, where the overview takes no presses.
            root.width = 800
            root.useMixer(_testMixer5)
            var channels = root.mixer.channelModel
            var matrix = channels.matrix(0)
            var mainout = channels.mainout()
            if (matrix.useLrMuteParameter())
                matrix.useLrMuteParameter().value = false
            root.mixer.presenter.masterChannel = matrix
            var send = mainout.sendMuteParameterForMasterChannel(matrix)
            verify(send, "the main output's mute toward the matrix")
            var own = mainout.muteParameter()
            send.value = false
            own.value = false
            var overview = Qt.createComponent("qrc:/qml/mixer/OverviewChannelStrip.qml")
            compare(overview.status, Component.Ready, overview.errorString())
            strip = overview.createObject(root, { width: 60, height: 300, device: root.mixer, channel: mainout, isMasterStrip: true,
                                                  hasMixButton: true })
            waitForRendering(strip)
            var mute = findChild(strip, "muteButton")
            compare(mute.parameter, send)
            mouseClick(mute)
            compare(send.value, true)
            compare(own.value, false)
            grabImage(strip).save(_screenshotDir + "/qml_overview_master_mute.png")
            send.value = false
            // Under its own mix it is its own mute.
            root.mixer.presenter.masterChannel = mainout
            compare(mute.parameter, own)
        }

        // The gain shown is that of the pre-amp the selected source names,
        // as the sources change, and the same for a strip built afresh.
        function test_routingGainFollowsTheSource() {
            var input = model.input(9)
            var select = input.inputRoutingABSelectParameter()
            var a = input.inputRoutingASourceParameter()
            verify(select && a)
            select.value = true
            a.value = 1009 // mic pre-amp 10
            model.input(9).preAmpGainParameter().value = 24
            makeStrip(input)
            var gain = findChild(strip, "routingGain")
            compare(gain.text, "24.0 dB")
            a.value = 2009 // a USB channel: no pre-amp
            compare(gain.text, "--")
            strip.destroy()
            makeStrip(input)
            compare(findChild(strip, "routingGain").text, "--")
            a.value = 1002
            model.input(2).preAmpGainParameter().value = 10
            compare(findChild(strip, "routingGain").text, "10.0 dB")
            waitForRendering(strip)
            grabImage(strip).save(_screenshotDir + "/qml_strip_routing_gain.png")
            a.value = 1009
            model.input(9).preAmpGainParameter().value = 0
            model.input(2).preAmpGainParameter().value = 0
        }

        function test_vcaQuickButtonTwoTaps() {
            var vca = model.vca(0)
            var aux = model.aux(0)
            presenter.masterChannel = aux
            presenter.channelLayout.isMastersMode = true
            makeStrip(vca)
            click("dynamicsBox")
            compare(presenter.masterChannel, vca)
            compare(presenter.channelLayout.isMastersMode, false)
            compare(findChild(strip, "vcaQuickButton").text, "Back")
            click("dynamicsBox")
            compare(presenter.masterChannel, aux)
            // From one VCA to another and back: the main output.
            presenter.masterChannel = model.vca(1)
            click("dynamicsBox")
            compare(presenter.masterChannel, vca)
            click("dynamicsBox")
            compare(presenter.masterChannel, model.mainout())
        }

        function test_lastIconOnALinkedPairClearsTheLeftImage() {
            var left = model.input(4)
            var right = model.input(5)
            left.linkParameter().value = true
            left.handleLinkedChanged()
            right.handleLinkedChanged()
            verify(right.isLinked)
            left.imageIndexParameter().value = _icons.firstIconIndex() + 3
            makeStrip(right)
            strip.applyQuickAssign("Icons", 5)
            compare(left.imageIndexParameter().value, _icons.firstIconIndex() + 5)
            var picture = findChild(strip, "stripPicture")
            tryCompare(picture, "status", Image.Ready)
            // Beside a strip that shows its name, the controls line up.
            var named = stripComponent.createObject(root, { x: 120, width: 108, height: root.height, device: root.mixer, channel: model.input(7) })
            waitForRendering(named)
            verify(!findChild(named, "stripPicture").visible)
            compare(findChild(strip, "soloButton").mapToItem(root, 0, 0).y, findChild(named, "soloButton").mapToItem(root, 0, 0).y)
            compare(findChild(strip, "faderArea").height, findChild(named, "faderArea").height)
            waitForRendering(strip)
            grabImage(root).save(_screenshotDir + "/qml_strip_icon.png")
            named.destroy()
            strip.applyQuickAssign("Icons", _icons.iconCount() - 1)
            compare(left.imageIndexParameter().value, 0)
            // A name, a colour and "None" as name.
            strip.applyQuickAssign("Names", "Kick")
            compare(_mixerNames.of(right).value, "Kick")
            strip.applyQuickAssign("Names", "None")
            compare(_mixerNames.of(right).value, "")
            strip.applyQuickAssign("Colors", 3)
            compare(right.colorIndexParameter().value, 3)
            right.colorIndexParameter().value = -1
        }

        function test_dropOfATileOnTheName() {
            var input = model.input(7)
            makeStrip(input, 0)
            var tile = Qt.createQmlObject('import QtQuick 2.15; Rectangle { width: 30; height: 30; color: "red";'
                                          + ' property string quickAssignType: "Names"; property var quickAssignValue: "Snare";'
                                          + ' Drag.active: false; Drag.keys: ["QuickAssignDrag"]; Drag.hotSpot.x: 15; Drag.hotSpot.y: 15 }', root)
            var name = findChild(strip, "nameBox")
            var p = name.mapToItem(root, name.width / 2, name.height / 2)
            tile.x = p.x - 15
            tile.y = p.y - 15
            tile.Drag.active = true
            verify(tile.Drag.target !== null)
            tile.Drag.drop()
            compare(_mixerNames.of(input).value, "Snare")
            tile.destroy()
            _mixerNames.report(input, "")
        }

        // The channel colour as a bar at the strip's top and one at its
        // foot, selected or not; yellow too, beside the selection frame.
        function test_channelColourBarsAtTopAndFoot_data() {
            return [
                { tag: "red", colour: 2, selected: false, masters: false },
                { tag: "red, selected", colour: 2, selected: true, masters: false },
                { tag: "yellow", colour: 6, selected: false, masters: false },
                { tag: "yellow, selected", colour: 6, selected: true, masters: false },
                { tag: "yellow aux in masters mode, selected", colour: 5, selected: true, masters: true }
            ]
        }
        function test_channelColourBarsAtTopAndFoot(data) {
            var channel = data.masters ? model.aux(3) : model.input(9)
            presenter.channelLayout.isMastersMode = data.masters
            var colourBefore = channel.colorIndexParameter().value
            var selectedBefore = presenter.selectedChannel
            channel.colorIndexParameter().value = data.colour
            presenter.selectedChannel = data.selected ? channel : model.input(0)
            makeStrip(channel)
            compare(strip.isSelected, data.selected)
            var colour = Theme.channelColour(data.colour)
            var shot = grabImage(strip)
            shot.save(_screenshotDir + "/qml_strip_colour_bars_" + data.tag.replace(/[ ,]+/g, "_") + ".png")
            function same(x, y) {
                return Qt.colorEqual(shot.pixel(x, y), colour)
            }
            var top = findChild(strip, "stripTopBar")
            var foot = findChild(strip, "stripFootBar")
            verify(top && top.visible && foot && foot.visible)
            verify(top.height >= 3)
            // A bar at the foot, not a second thin line.
            verify(foot.height > top.height)
            // Across the strip's width, but for the divider at its right edge.
            var xs = [2, strip.width / 2, strip.width - 4]
            for (var i = 0; i < xs.length; ++i) {
                for (var y = 0; y < top.height; ++y)
                    verify(same(xs[i], y), "top bar at " + xs[i] + "," + y + ": " + shot.pixel(xs[i], y))
                for (y = foot.y; y < strip.height; ++y)
                    verify(same(xs[i], y), "foot bar at " + xs[i] + "," + y + ": " + shot.pixel(xs[i], y))
            }
            // The selection frame lies between them and does not reach them.
            var area = findChild(strip, "faderArea")
            var frameTop = area.mapToItem(strip, 0, 0).y
            verify(frameTop >= top.height)
            verify(frameTop + area.height <= foot.y)
            // The fader area's band in the box colour shows inside the frame,
            // a row of the box apart from it.
            var band = findChild(strip, "faderAreaBand")
            var bandAt = band.mapToItem(strip, band.width / 2, 1)
            verify(Qt.colorEqual(shot.pixel(bandAt.x, bandAt.y), strip.boxColour), "band: " + shot.pixel(bandAt.x, bandAt.y))
            if (data.selected) {
                compare(area.border.width, Theme.stripSelectedBorder)
                var frameX = area.mapToItem(strip, 0, 0).x
                verify(Qt.colorEqual(shot.pixel(frameX, frameTop + area.height / 2), Theme.stripSelectedFrame))
                verify(Qt.colorEqual(shot.pixel(bandAt.x, frameTop + 1), Theme.stripSelectedFrame))
                var gap = shot.pixel(bandAt.x, frameTop + area.border.width)
                verify(!Qt.colorEqual(gap, Theme.stripSelectedFrame) && !Qt.colorEqual(gap, strip.boxColour), "gap: " + gap)
            }
            channel.colorIndexParameter().value = colourBefore
            presenter.selectedChannel = selectedBefore
        }

        function test_metersFollowThePresenterAndASteadyMeterIsNotRedrawn() {
            var input = model.input(8)
            makeStrip(input)
            var meter = findChild(strip, "stripMeter0")
            verify(meter)
            verify(meter.presenter)
            _testSupport.setMeter(input.meterParameter(), -6)
            _testSupport.tickMeters()
            verify(meter.shownLevel > 0.8)
            var drawn = meter.repaintCount
            // The same reading again: nothing moves, nothing is drawn.
            for (var i = 0; i < 5; ++i)
                _testSupport.tickMeters()
            compare(meter.repaintCount, drawn)
            _testSupport.setMeter(input.meterParameter(), 0)
            _testSupport.tickMeters()
            verify(meter.shownClip)
            waitForRendering(strip)
            grabImage(strip).save(_screenshotDir + "/qml_strip_meter.png")
            _testSupport.setMeter(input.meterParameter(), -300)
        }

        // The held peak is drawn as a line 3 pixels long across the meter,
        // in the peak colour, at the top of the lit column.
        function test_peakLineIsThreePixels() {
            var input = model.input(8)
            makeStrip(input)
            var meter = findChild(strip, "stripMeter0")
            _testSupport.setMeter(input.meterParameter(), -20)
            _testSupport.tickMeters()
            verify(meter.shownPeak > 0.3 && Math.abs(meter.shownPeak - meter.shownLevel) < 0.01)
            waitForRendering(strip)
            var shot = grabImage(strip)
            var x = meter.mapToItem(strip, meter.width / 2, 0).x
            var top = meter.mapToItem(strip, 0, 0).y
            var white = []
            for (var y = Math.ceil(top); y < top + meter.height; ++y) {
                if (Qt.colorEqual(shot.pixel(x, y), meter.peakColor))
                    white.push(y)
            }
            compare(white.length, 3, "peak rows " + white)
            compare(white[2] - white[0], 2)
            var peakAt = top + meter.height - meter.shownPeak * meter.height
            verify(Math.abs(white[2] + 1 - peakAt) <= meter.height * 0.05, white + " around " + peakAt)
            _testSupport.setMeter(input.meterParameter(), -300)
            _testSupport.tickMeters()
        }
    }
}
