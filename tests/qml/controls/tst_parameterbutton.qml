import QtQuick 2.15
import QtTest 1.15
import testsupport 1.0

// The parameter button alone: it shows and toggles a bool parameter of an
// offline model-12 mixer; a show parameter goes through the show handed in.
TestWindow {
    id: root
    width: 300
    height: 100

    property var buttonComponent: Qt.createComponent("qrc:/qml/controls/ParameterButton.qml")

    // A show that records what it is asked to store.
    QtObject {
        id: recordingShow
        property var stored: []
        function setShowParameter(parameter, value) { stored = stored.concat([[parameter, value]]) }
    }

    TestCase {
        name: "ParameterButton"
        when: windowShown

        function makeButton(properties) {
            compare(buttonComponent.status, Component.Ready, buttonComponent.errorString())
            var base = { x: 20, y: 20, width: 120, text: "Mute" }
            for (var key in properties)
                base[key] = properties[key]
            var button = buttonComponent.createObject(root, base)
            verify(button)
            return button
        }

        function test_clickToggles() {
            var mute = _testMixer12.channelModel.input(0).muteParameter()
            mute.value = false
            var button = makeButton({ parameter: mute })
            verify(button.visible)
            verify(!button.selected)
            mouseClick(button)
            compare(mute.value, true)
            verify(button.selected)
            mouseClick(button)
            compare(mute.value, false)
            verify(!button.selected)
            button.destroy()
        }

        function test_showParameterGoesThroughTheShow() {
            var safe = _testMixer12.channelModel.input(0).safeParameter()
            verify(safe)
            safe.value = false
            recordingShow.stored = []
            var button = makeButton({ parameter: safe, isShowParameter: true, show: recordingShow })
            mouseClick(button)
            compare(recordingShow.stored.length, 1)
            compare(recordingShow.stored[0][0], safe)
            compare(recordingShow.stored[0][1], true)
            // The show sends it; the button does not write it itself.
            compare(safe.value, false)
            // Without a show nothing is written.
            button.show = null
            mouseClick(button)
            compare(recordingShow.stored.length, 1)
            compare(safe.value, false)
            button.destroy()
        }

        function test_withoutParameterHidden() {
            var button = makeButton({ parameter: null })
            verify(!button.visible)
            button.destroy()
        }
    }
}
