import QtQuick 2.15
import QtTest 1.15
import Preset 1.0
import presets 1.0
import shows 1.0

// Names come from archives, the mixer and the user: a show, snapshot or
// preset named with markup is drawn as the characters it holds, not as
// bold text or two lines.
ShowsWindow {
    id: root

    Component {
        id: showButton
        ShowButton { device: _mixers.currentDevice }
    }
    Component {
        id: snapshotButton
        SnapshotButton { number: 1 }
    }
    Component {
        id: fakeSnapshot
        QtObject { property string name: "" }
    }
    Component {
        id: presetRow
        PresetsTableViewCell { width: 320; device: _mixers.currentDevice }
    }
    Component {
        id: fakePreset
        QtObject {
            property string name: ""
            property string image: ""
            property int type: Preset.PresetTypeGate
            property int era: Preset.PresetEraModern
            function isFXTypeApplicable() { return false }
        }
    }
    TextMetrics { id: metrics }

    TestCase {
        id: test
        name: "PlainNames"
        when: windowShown

        function names_data() {
            return [ { tag: "bold markup", name: "<b>Lead</b>" }, { tag: "line break", name: "A<br>B" } ]
        }

        // Drawn as it stands: as wide as its own characters, and a "<br>"
        // breaks no line.
        function verifyPlain(item, text) {
            compare(item.text, text)
            tryVerify(function () { return item.lineCount > 0 })
            if (text.indexOf("<br>") >= 0)
                compare(item.lineCount, 1)
            metrics.font = item.font
            metrics.text = text
            verify(Math.abs(item.implicitWidth - metrics.advanceWidth) < 2,
                   item.objectName + ": " + item.implicitWidth + " drawn, " + metrics.advanceWidth + " as plain text")
        }

        function test_showButton_data() { return names_data() }
        function test_showButton(data) {
            var show = _testLibrary.newShow(12, data.name)
            verify(show)
            var button = createTemporaryObject(showButton, root, { show: show })
            verifyPlain(findChild(button, "showName"), data.name)
            button.show = null
            _showDatabase.deleteShow(show)
        }

        function test_snapshotButton_data() { return names_data() }
        function test_snapshotButton(data) {
            var snapshot = createTemporaryObject(fakeSnapshot, root, { name: data.name })
            var button = createTemporaryObject(snapshotButton, root, { snapshot: snapshot })
            verifyPlain(findChild(button, "snapshotName"), data.name)
        }

        function test_presetRow_data() { return names_data() }
        function test_presetRow(data) {
            var preset = createTemporaryObject(fakePreset, root, { name: data.name })
            var row = createTemporaryObject(presetRow, root, { preset: preset })
            verifyPlain(findChild(row, "presetName"), data.name)
        }
    }
}
