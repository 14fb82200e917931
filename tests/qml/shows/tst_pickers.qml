import QtQuick 2.15
import QtTest 1.15
import Preset 1.0

// The icon picker and the show-image picker as pages of the channel, preset
// and show menus: where a pick goes is decided by the menu that shows them.
ShowsWindow {
    id: root

    readonly property var channels: _testMixer.channelModel

    Rectangle {
        id: anchor
        x: 40
        y: 40
        width: 80
        height: 32
    }

    TestCase {
        id: test
        name: "Pickers"
        when: windowShown

        function init() {
            _testLibrary.makeCurrent(_testLibrary.newShow(12, "Pictures"))
        }
        function cleanup() {
            channelPopover.shown = false
            presetPopover.shown = false
            showsButtonPopover.shown = false
            channelPopover.channel = null
        }

        function openChannelMenu(channel) {
            channelPopover.channel = channel
            channelPopover.pointLocation = Qt.point(500, 60)
            channelPopover.childComponents = ["qrc:/qml/controls/EmptyState.qml"]
            channelPopover.currentDepth = 0
            channelPopover.shown = true
        }

        function test_iconOnAChannel() {
            var channel = root.channels.input(0)
            var picture = channel.imageIndexParameter()
            picture.value = 0
            openChannelMenu(channel)
            channelPopover.push("qrc:/qml/shows/IconPicker.qml")
            var picker = root.waitForPage(test, channelPopover, "iconPicker")
            compare(picker.target, "channel")
            root.clickAt(test, findChild(picker, "icon_5"))
            tryCompare(channelPopover, "shown", false)
            compare(picture.value, 1005)
        }

        function test_iconOnAPreset() {
            var channel = root.channels.input(1)
            _testLibrary.clearUserPresets()
            verify(_userPresetDatabase.createAndAddNewPreset(Preset.PresetTypeGate, channel, "Pictured"))
            var preset = _userPresetDatabase.presetAtTypeAndIndex(Preset.PresetTypeGate, 0)
            compare(preset.image, "")
            presetPopover.openForChannel(channel, Preset.PresetTypeGate, anchor)
            root.waitForPage(test, presetPopover, "presetsTableView")
            presetPopover.preset = preset
            presetPopover.pushPage("qrc:/qml/shows/IconPicker.qml")
            var picker = root.waitForPage(test, presetPopover, "iconPicker")
            compare(picker.target, "preset")
            root.clickAt(test, findChild(picker, "icon_0"))
            tryCompare(presetPopover, "shown", false)
            verify(preset.image !== "")
            _testLibrary.clearUserPresets()
        }

        function test_showImageOnAChannel() {
            var channel = root.channels.input(2)
            var picture = channel.imageIndexParameter()
            picture.value = 0
            var show = _testMixer.currentShow
            // A picture taken in for another channel fills slot 0.
            show.addUserImageAtPath(_testLibrary.makePicture("#3366CC"), root.channels.input(3))
            compare(show.userImageCount, 1)
            compare(root.channels.input(3).imageIndexParameter().value, 1)
            openChannelMenu(channel)
            channelPopover.push("qrc:/qml/shows/ShowImagePicker.qml")
            var picker = root.waitForPage(test, channelPopover, "showImagePicker")
            var slot = findChild(picker, "showImage_0")
            tryCompare(slot, "visible", true)
            // Empty slots take no room.
            compare(findChild(picker, "showImage_1").width, 0)
            grabImage(root).save(_screenshotDir + "/shows-pickers-01-show-images.png")
            root.clickAt(test, slot)
            tryCompare(channelPopover, "shown", false)
            compare(picture.value, 1)
        }
    }
}
