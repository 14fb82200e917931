import QtQuick 2.15
import QtTest 1.15
import ChannelPresenter 1.0
import channel 1.0
import presets 1.0
import testsupport 1.0

WindowValues {
    id: root
    width: 1024
    height: 727

    property real _pointX: 1
    property real _pointY: 1
    property var _mixers: QtObject { property var currentDevice: _channelTest.currentDevice }
    property var _sizeClasses: QtObject { property int horizontalSizeClass: 1; property int verticalSizeClass: 1 }

    ModernVintagePopover { id: modernVintagePopover }
    RtaPopover { id: rtaPopover }
    PresetsPopover { id: presetsPopover }

    property var viewComponent: Qt.createComponent("qrc:/qml/channel/ChannelView.qml")

    TestCase {
        name: "Smoke"
        when: windowShown

        function test_pages() {
            _channelTest.setCurrentDevice(_testMixer12)
            _testMixer12.presenter.setViewIsMixerView(false)
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
            var view = viewComponent.createObject(root, { width: root.width, height: root.height })
            verify(view)
            var channels = [_testMixer12.channelModel.input(0), _testMixer12.channelModel.aux(0), _testMixer12.channelModel.mainout()]
            var types = [ChannelPresenter.CHANNEL_VIEW_EQUALIZER, ChannelPresenter.CHANNEL_VIEW_GRAPHIC_EQUALIZER,
                         ChannelPresenter.CHANNEL_VIEW_DYNAMICS, ChannelPresenter.CHANNEL_VIEW_ROUTING]
            for (var c = 0; c < channels.length; ++c) {
                _testMixer12.presenter.selectedChannel = channels[c]
                for (var t = 0; t < types.length; ++t) {
                    _channelPresenter.currentChannelView = types[t]
                    wait(50)
                    var bar = findChild(view, "gainReductionBar")
                    if (bar) console.log("GR", bar.height, bar.parent.height, bar.parent.parent.parent.parent.reductionFraction, bar.parent.parent.parent.parent.reduction ? bar.parent.parent.parent.parent.reduction.value : "none")
                    grabImage(root).save(_screenshotDir + "/smoke_" + c + "_" + types[t] + ".png")
                }
            }
            view.destroy()
        }
    }
}
