import QtQuick 2.15
import QtTest 1.15
import OrvEnums 1.0
import Preset 1.0
import "../shows"
import testsupport 1.0

// The preset popover alone over the real user and factory libraries, on
// real channels of the offline model-12 mixer: every factory preset it
// offers recalls onto a channel with exactly its values and no warning;
// recall with and without the question; store (kept across a restart),
// the user preset's page (rename, replace, delete with its question); the
// reset row's text and question; copy and paste; the effect filter; and the
// pages hosted by the channel popover.
ShowsWindow {
    id: root

    readonly property var channels: _testMixer.channelModel

    // What the views point the popover at.
    Rectangle {
        id: anchor
        objectName: "presetButton"
        x: 40
        y: 40
        width: 80
        height: 32
        color: "grey"
    }

    // What has the keyboard before a menu opens: it takes it back after.
    Item {
        id: keyOwner
        objectName: "keyOwner"
    }

    KeyTestCase {
        id: test
        name: "PresetsPopover"
        when: windowShown

        function init() {
            _globalSettings.confirmPresetRecall = 0
            _testLibrary.clearUserPresets()
        }
        function cleanup() {
            presetPopover.shown = false
            channelPopover.shown = false
            _genericDialogController.hide(true)
            root.waitForTheDialogToGo(test)
        }

        function open(channel, type) {
            presetPopover.openForChannel(channel, type, anchor)
            tryCompare(presetPopover, "shown", true)
            return root.waitForPage(test, presetPopover, "presetsTableView")
        }
        function row(page, name) {
            var found = findChild(page, name)
            verify(found, name)
            return found
        }
        // Scrolls the popover's page until the row is on screen, then clicks.
        function clickRow(popover, page, item) {
            // The page sits in a loader in the page flickable's content.
            var flick = page.parent.parent.parent
            var top = item.mapToItem(page, 0, 0).y
            flick.contentY = Math.max(0, Math.min(top - 40, flick.contentHeight - flick.height))
            root.clickAt(test, item)
        }

        function test_factoryPresetsRecallOntoTheChannel_data() {
            return [
                { tag: "equalizer", type: Preset.PresetTypeEqualizer, kind: OrvEnums.ORVCHANNEL_INPUT, instance: 0 },
                { tag: "compressor", type: Preset.PresetTypeCompressor, kind: OrvEnums.ORVCHANNEL_INPUT, instance: 1 },
                { tag: "gate", type: Preset.PresetTypeGate, kind: OrvEnums.ORVCHANNEL_INPUT, instance: 2 },
                { tag: "graphic equalizer", type: Preset.PresetTypeGraphicEqualizer, kind: OrvEnums.ORVCHANNEL_AUX, instance: 0 },
                { tag: "output equalizer", type: Preset.PresetTypeOutputEqualizer, kind: OrvEnums.ORVCHANNEL_MAINOUT, instance: 0 },
                { tag: "effects", type: Preset.PresetTypeFX, kind: OrvEnums.ORVCHANNEL_FXRETURN, instance: 0 },
                { tag: "input channel", type: Preset.PresetTypeInputChannel, kind: OrvEnums.ORVCHANNEL_INPUT, instance: 3 },
                { tag: "output channel", type: Preset.PresetTypeOutputChannel, kind: OrvEnums.ORVCHANNEL_AUX, instance: 1 }
            ]
        }
        function test_factoryPresetsRecallOntoTheChannel(data) {
            var channel = root.channels.getChannel(data.kind, data.instance)
            verify(channel)
            var count = _factoryPresetDatabase.numberOfPresetsForType(data.type)
            verify(count >= 3)
            for (var i = 0; i < count; ++i) {
                _userPresetDatabase.applyDefaultsForType(data.type, channel)
                var page = open(channel, data.type)
                var cell = row(page, "factoryPreset_" + i)
                var preset = cell.preset
                verify(cell.visible, preset.name)
                _testLibrary.captureWarnings()
                clickRow(presetPopover, page, cell)
                var warnings = _testLibrary.takeWarnings()
                tryCompare(presetPopover, "shown", false)
                compare(warnings, [], preset.name)
                compare(_testLibrary.presetMismatches(preset, channel), [], preset.name)
            }
        }

        function test_recallAsksWhenTheSettingSays_data() {
            return [
                { tag: "No", answer: 2 },
                { tag: "Yes", answer: 1 }
            ]
        }
        function test_recallAsksWhenTheSettingSays(data) {
            var channel = root.channels.input(4)
            _userPresetDatabase.applyDefaultsForType(Preset.PresetTypeGate, channel)
            _globalSettings.confirmPresetRecall = 1
            var page = open(channel, Preset.PresetTypeGate)
            var cell = row(page, "factoryPreset_0")
            var preset = cell.preset
            var threshold = channel.gateThreshParameter().value
            clickRow(presetPopover, page, cell)
            compare(root.dialogTitle(), "Recall Preset")
            compare(_genericDialogController.messageText, "Recall this preset?")
            root.answer(test, data.answer)
            if (data.answer === 1) {
                tryCompare(presetPopover, "shown", false)
                compare(_testLibrary.presetMismatches(preset, channel), [])
            } else {
                compare(channel.gateThreshParameter().value, threshold)
                verify(_testLibrary.presetMismatches(preset, channel).length > 0)
            }
        }

        function test_storedPresetIsKeptAcrossARestart() {
            var channel = root.channels.input(5)
            channel.compThreshParameter().value = -33
            channel.compRatioParameter().value = 6
            var page = open(channel, Preset.PresetTypeCompressor)
            verify(!row(page, "userPresetsHeader").visible)
            clickRow(presetPopover, page, row(page, "storePresetCell"))
            var store = root.waitForPage(test, presetPopover, "storePresetTableView")
            var field = findChild(store, "storePresetNameField")
            root.clickAt(test, field)
            activateWindow()
            tryCompare(field, "activeFocus", true)
            root.typeText(test, "House Vox")
            grabImage(root).save(_screenshotDir + "/presets-02-store.png")
            activateWindow()
            keyClick(Qt.Key_Return)
            tryCompare(presetPopover, "shown", false)
            compare(_testLibrary.userPresetNamesAfterRestart(Preset.PresetTypeCompressor), ["House Vox"])
            compare(_testLibrary.restartedUserPresetMismatches(Preset.PresetTypeCompressor, "House Vox", channel), [])

            // Listed under "USER", and recalled from there.
            channel.compThreshParameter().value = -10
            page = open(channel, Preset.PresetTypeCompressor)
            verify(row(page, "userPresetsHeader").visible)
            var cell = row(page, "userPreset_0")
            compare(findChild(cell, "presetName").text, "House Vox")
            compare(findChild(cell, "presetDescription").text, "Modern")
            grabImage(root).save(_screenshotDir + "/presets-03-user-and-factory.png")
            clickRow(presetPopover, page, cell)
            tryCompare(presetPopover, "shown", false)
            compare(channel.compThreshParameter().value, -33)
        }

        function test_emptyNameStoresNothing() {
            var channel = root.channels.input(6)
            var page = open(channel, Preset.PresetTypeGate)
            clickRow(presetPopover, page, row(page, "storePresetCell"))
            var store = root.waitForPage(test, presetPopover, "storePresetTableView")
            var field = findChild(store, "storePresetNameField")
            root.clickAt(test, field)
            activateWindow()
            tryCompare(field, "activeFocus", true)
            keyClick(Qt.Key_Return)
            compare(_userPresetDatabase.numberOfPresetsForType(Preset.PresetTypeGate), 0)
            compare(presetPopover.shown, true)
        }

        // On a user preset's page Return and Tab rename it with the typing.
        // Escape gives the typing up: the field shows the name again and
        // nothing is renamed, the popover left for the window's Escape to
        // close (open here), and closing it then renames nothing either. In
        // the store page Escape stores nothing.
        function test_nameFieldKeys_data() {
            return [
                { tag: "rename, Return", page: "info", key: Qt.Key_Return, name: "Lead Vocal", closed: true },
                { tag: "rename, Tab", page: "info", key: Qt.Key_Tab, name: "Lead Vocal", closed: true },
                { tag: "rename, Escape", page: "info", key: Qt.Key_Escape, name: "Mine", closed: false },
                { tag: "store, Tab", page: "store", key: Qt.Key_Tab, name: "Lead Vocal", closed: true },
                { tag: "store, Escape", page: "store", key: Qt.Key_Escape, name: "Mine", closed: false }
            ]
        }
        function test_nameFieldKeys(data) {
            var channel = root.channels.input(8)
            verify(_userPresetDatabase.createAndAddNewPreset(Preset.PresetTypeEqualizer, channel, "Mine"))
            var page = open(channel, Preset.PresetTypeEqualizer)
            var field
            if (data.page === "info") {
                clickRow(presetPopover, page, findChild(row(page, "userPreset_0"), "presetInfoButton"))
                field = findChild(root.waitForPage(test, presetPopover, "presetInfoTableView"), "presetNameField")
                compare(field.text, "Mine")
            } else {
                clickRow(presetPopover, page, row(page, "storePresetCell"))
                field = findChild(root.waitForPage(test, presetPopover, "storePresetTableView"), "storePresetNameField")
            }
            root.clickAt(test, field)
            activateWindow()
            tryCompare(field, "activeFocus", true)
            root.typeText(test, "Lead Vocal")
            keyClick(data.key)
            // Finished, the menu closes and takes the field with it.
            if (data.closed)
                tryCompare(presetPopover, "shown", false)
            else
                tryCompare(field, "activeFocus", false)
            compare(presetPopover.shown, !data.closed)
            if (!data.closed) {
                compare(field.text, data.page === "info" ? "Mine" : "")
                presetPopover.shown = false
            }
            compare(_testLibrary.userPresetNamesAfterRestart(Preset.PresetTypeEqualizer).sort(),
                    data.page === "store" && data.closed ? ["Lead Vocal", "Mine"] : [data.name])
        }

        function test_userPresetPage() {
            var channel = root.channels.input(7)
            verify(_userPresetDatabase.createAndAddNewPreset(Preset.PresetTypeEqualizer, channel, "Mine"))
            var page = open(channel, Preset.PresetTypeEqualizer)
            var cell = row(page, "userPreset_0")
            var preset = cell.preset
            clickRow(presetPopover, page, findChild(cell, "presetInfoButton"))
            var info = root.waitForPage(test, presetPopover, "presetInfoTableView")
            compare(presetPopover.preset, preset)
            grabImage(root).save(_screenshotDir + "/presets-04-user-page.png")

            // Rename.
            var field = findChild(info, "presetNameField")
            compare(field.text, "Mine")
            root.clickAt(test, field)
            tryCompare(field, "activeFocus", true)
            compare(field.selectedText, "Mine")
            activateWindow()
            root.typeText(test, "Lead Vocal")
            keyClick(Qt.Key_Return)
            tryCompare(presetPopover, "shown", false)
            compare(preset.name, "Lead Vocal")
            compare(_testLibrary.userPresetNamesAfterRestart(Preset.PresetTypeEqualizer), ["Lead Vocal"])

            // Replace asks first, then takes the channel's values.
            channel.eqGainParameter(1).value = 7.5
            page = open(channel, Preset.PresetTypeEqualizer)
            clickRow(presetPopover, page, findChild(row(page, "userPreset_0"), "presetInfoButton"))
            info = root.waitForPage(test, presetPopover, "presetInfoTableView")
            root.clickAt(test, row(info, "presetReplaceCell"))
            compare(root.dialogTitle(), "Replace Preset")
            compare(_genericDialogController.messageText, "Replace this preset with the current channel?")
            root.answer(test, 1)
            tryCompare(presetPopover, "shown", false)
            compare(_testLibrary.presetMismatches(preset, channel), [])

            // Delete asks first; "No" keeps it.
            page = open(channel, Preset.PresetTypeEqualizer)
            clickRow(presetPopover, page, findChild(row(page, "userPreset_0"), "presetInfoButton"))
            info = root.waitForPage(test, presetPopover, "presetInfoTableView")
            root.clickAt(test, row(info, "presetDeleteCell"))
            compare(root.dialogTitle(), "Delete Preset")
            compare(_genericDialogController.messageText, "Delete this preset?")
            root.answer(test, 2)
            compare(_userPresetDatabase.numberOfPresetsForType(Preset.PresetTypeEqualizer), 1)
            root.clickAt(test, row(info, "presetDeleteCell"))
            root.answer(test, 1)
            tryCompare(presetPopover, "shown", false)
            compare(presetPopover.preset, null)
            compare(_userPresetDatabase.numberOfPresetsForType(Preset.PresetTypeEqualizer), 0)
            compare(_testLibrary.userPresetNamesAfterRestart(Preset.PresetTypeEqualizer), [])
            page = open(channel, Preset.PresetTypeEqualizer)
            verify(findChild(page, "userPreset_0") === null)
            verify(!row(page, "userPresetsHeader").visible)
        }

        // More user presets than the popover shows: the page keeps their
        // full height but makes only the rows in sight; a far one, scrolled
        // to, lies in its own place, carries its own preset and opens its
        // own page.
        function test_manyUserPresets() {
            var channel = root.channels.input(9)
            var total = 150
            for (var i = 0; i < total; ++i)
                verify(_userPresetDatabase.createAndAddNewPreset(Preset.PresetTypeEqualizer, channel, "Many " + i))
            var page = open(channel, Preset.PresetTypeEqualizer)
            var rows = row(page, "userPresetRows")
            compare(rows.height, total * page.presetRowHeight)
            // The page's column places the rows at its next layout.
            tryVerify(function () { return rows.y > 0 && page.height > rows.y + rows.height })
            tryVerify(function () { return findChild(page, "userPreset_0") !== null })
            var made = 0
            for (i = 0; i < total; ++i) {
                if (findChild(page, "userPreset_" + i))
                    made += 1
            }
            verify(made < total / 2, made + " rows for " + total + " presets")

            var flick = page.parent.parent.parent
            flick.contentY = Math.min(rows.y + (total - 2) * page.presetRowHeight, flick.contentHeight - flick.height)
            var far = null
            tryVerify(function () { return (far = findChild(page, "userPreset_" + (total - 1))) !== null })
            compare(far.preset, page.userPresets.presetAt(total - 1))
            compare(findChild(far, "presetName").text, far.preset.name)
            compare(far.mapToItem(page, 0, 0).y, rows.y + (total - 1) * page.presetRowHeight)
            tryVerify(function () { return findChild(page, "userPreset_0") === null })
            grabImage(root).save(_screenshotDir + "/presets-08-many-user-presets.png")
            var preset = far.preset
            clickRow(presetPopover, page, findChild(far, "presetInfoButton"))
            root.waitForPage(test, presetPopover, "presetInfoTableView")
            compare(presetPopover.preset, preset)
        }

        function test_unnamedUserPresetInGrey() {
            var channel = root.channels.input(8)
            verify(_userPresetDatabase.createAndAddNewPreset(Preset.PresetTypeGate, channel, "Temporary"))
            var page = open(channel, Preset.PresetTypeGate)
            var cell = row(page, "userPreset_0")
            cell.preset.name = ""
            var name = findChild(cell, "presetName")
            compare(name.text, "Unnamed")
            verify(Qt.colorEqual(name.color, "#777777"))
        }

        function test_resetRow_data() {
            return [
                { tag: "equalizer", type: Preset.PresetTypeEqualizer, text: "Reset Equalizer", copy: true },
                { tag: "compressor", type: Preset.PresetTypeCompressor, text: "Reset Compressor", copy: true },
                { tag: "graphic equalizer", type: Preset.PresetTypeGraphicEqualizer, text: "Reset Graphic Equalizer", copy: true },
                { tag: "output equalizer", type: Preset.PresetTypeOutputEqualizer, text: "Reset Output Equalizer", copy: true },
                { tag: "effects", type: Preset.PresetTypeFX, text: "Reset FX", copy: true },
                { tag: "input channel", type: Preset.PresetTypeInputChannel, text: "Reset Channel", copy: false },
                { tag: "output channel", type: Preset.PresetTypeOutputChannel, text: "Reset Channel", copy: false }
            ]
        }
        function test_resetRow(data) {
            var page = open(root.channels.input(9), data.type)
            compare(row(page, "resetPresetCell").text, data.text)
            compare(row(page, "copyPasteRow").visible, data.copy)
            compare(row(page, "presetFilterCell").visible, data.type === Preset.PresetTypeFX)
        }

        function test_resetAsksFirst() {
            var channel = root.channels.input(10)
            channel.compThreshParameter().value = -40
            var page = open(channel, Preset.PresetTypeCompressor)
            root.clickAt(test, row(page, "resetPresetCell"))
            compare(root.dialogTitle(), "Reset")
            compare(_genericDialogController.messageText, "Reset to defaults?")
            root.answer(test, 2)
            compare(channel.compThreshParameter().value, -40)
            compare(presetPopover.shown, true)
            root.clickAt(test, row(page, "resetPresetCell"))
            root.answer(test, 1)
            tryCompare(presetPopover, "shown", false)
            compare(channel.compThreshParameter().value, channel.compThreshParameter().defaultValue)
        }

        function test_copyThenPaste() {
            var from = root.channels.input(11)
            var to = root.channels.input(12)
            var page = open(from, Preset.PresetTypeGraphicEqualizer)
            var paste = row(page, "pastePresetCell")
            if (_presetClipboard.presetEmptyForType(Preset.PresetTypeGraphicEqualizer)) {
                compare(paste.enabled, false)
                verify(Qt.colorEqual(paste.textColor, "#BBBBBB"))
            }
            from = root.channels.aux(2)
            to = root.channels.aux(3)
            presetPopover.shown = false
            from.geqGainParameter(4).value = 6
            page = open(from, Preset.PresetTypeGraphicEqualizer)
            root.clickAt(test, row(page, "copyPresetCell"))
            tryCompare(presetPopover, "shown", false)
            page = open(to, Preset.PresetTypeGraphicEqualizer)
            paste = row(page, "pastePresetCell")
            compare(paste.enabled, true)
            verify(Qt.colorEqual(paste.textColor, "black"))
            root.clickAt(test, paste)
            tryCompare(presetPopover, "shown", false)
            compare(to.geqGainParameter(4).value, 6)
        }

        function test_effectFilterAndTypes() {
            var channel = root.channels.fxreturn(1)
            var page = open(channel, Preset.PresetTypeFX)
            // The return runs the type of the first factory preset.
            var first = row(page, "factoryPreset_0").preset
            clickRow(presetPopover, page, row(page, "factoryPreset_0"))
            tryCompare(presetPopover, "shown", false)
            var current = _testMixer.parameterModel.fxTypeid(channel.instance).value
            compare(current, first.fxType)
            // A user preset of another effect type and one of the return's.
            var factory = _factoryPresetDatabase.presetListModel(Preset.PresetTypeFX)
            var otherType = -1
            for (var f = 0; f < factory.count && otherType < 0; ++f) {
                if (factory.presetAt(f).fxType !== current)
                    otherType = factory.presetAt(f).fxType
            }
            var fxType = _testMixer.parameterModel.fxTypeid(channel.instance)
            fxType.value = otherType
            verify(_userPresetDatabase.createAndAddNewPreset(Preset.PresetTypeFX, channel, "Other Kind"))
            fxType.value = current
            verify(_userPresetDatabase.createAndAddNewPreset(Preset.PresetTypeFX, channel, "Same Kind"))

            page = open(channel, Preset.PresetTypeFX)
            var userRows = row(page, "userPresetRows")
            var userNames = function () {
                var names = []
                for (var u = 0; u < 2; ++u) {
                    var cell = findChild(page, "userPreset_" + u)
                    if (cell && cell.visible)
                        names.push(cell.preset.name + ":" + cell.preset.fxType)
                }
                return names.sort()
            }
            compare(userNames(), ["Other Kind:" + otherType, "Same Kind:" + current])
            compare(userRows.height, 2 * page.presetRowHeight)
            var filter = row(page, "presetFilterCell")
            compare(filter.text, "Show: All")
            var others = []
            var count = _factoryPresetDatabase.numberOfPresetsForType(Preset.PresetTypeFX)
            for (var i = 0; i < count; ++i) {
                var cell = row(page, "factoryPreset_" + i)
                verify(cell.visible)
                // Each row names its own effect type.
                compare(findChild(cell, "presetDescription").text,
                        _testMixer.fxParameterModel.nameForFxType(cell.preset.fxType))
                if (cell.preset.fxType !== current)
                    others.push(cell)
            }
            verify(others.length > 0)
            grabImage(root).save(_screenshotDir + "/presets-05-effects-all.png")
            root.clickAt(test, filter)
            compare(filter.text, "Show: Current")
            for (i = 0; i < others.length; ++i)
                verify(!others[i].visible, others[i].preset.name)
            tryCompare(userRows, "height", page.presetRowHeight)
            tryVerify(function () { return userNames().join() === "Same Kind:" + current }, 5000, userNames().join())
            verify(row(page, "factoryPreset_0").visible)
            // The page shrinks to the rows left, and the popover with it.
            root.settle(test, page)
            tryCompare(presetPopover, "contentHeight", page.height)
            verify(page.height < 500)
            grabImage(root).save(_screenshotDir + "/presets-06-effects-current.png")
            root.clickAt(test, filter)
            compare(filter.text, "Show: All")
            verify(others[0].visible)
            tryCompare(userRows, "height", 2 * page.presetRowHeight)
            tryVerify(function () { return userNames().length === 2 })
        }

        function test_pagesInTheChannelPopover() {
            var channel = root.channels.input(13)
            channelPopover.channel = channel
            channelPopover.pointLocation = Qt.point(500, 60)
            channelPopover.childComponents = ["qrc:/qml/controls/EmptyState.qml"]
            channelPopover.shown = true
            presetPopover.openInChannelPopover(channel, Preset.PresetTypeInputChannel)
            compare(presetPopover.shown, false)
            compare(presetPopover.delegateToChannelPopover, true)
            var page = root.waitForPage(test, channelPopover, "presetsTableView")
            compare(row(page, "resetPresetCell").text, "Reset Channel")
            grabImage(root).save(_screenshotDir + "/presets-07-in-channel-popover.png")
            // The store page goes into the channel popover too.
            root.clickAt(test, row(page, "storePresetCell"))
            root.waitForPage(test, channelPopover, "storePresetTableView")
            compare(channelPopover.currentDepth, 2)
            channelPopover.currentDepth = 1
            // A push makes the stack's pages anew.
            page = root.waitForPage(test, channelPopover, "presetsTableView")
            var preset = row(page, "factoryPreset_0").preset
            clickRow(channelPopover, page, row(page, "factoryPreset_0"))
            tryCompare(channelPopover, "shown", false)
            compare(presetPopover.delegateToChannelPopover, false)
            compare(_testLibrary.presetMismatches(preset, channel), [])
        }

        // The store page over a first page with a name field (the channel
        // menu's): it holds the keyboard, so Tab and the typing after it
        // reach its own field only, the preset is stored from there and the
        // field behind keeps its text; when the menu closes the keyboard is
        // back where it was.
        function test_theStorePageHoldsTheKeyboard_data() {
            return [
                { tag: "Tab then typing and Return", how: "tab" },
                { tag: "typing in its own field", how: "click" },
                // Turned by a key, the page gives its field the keyboard.
                { tag: "by keys alone: Tab, Return on Store Preset, typing and Return", how: "keys" }
            ]
        }
        function test_theStorePageHoldsTheKeyboard(data) {
            var channel = root.channels.input(2)
            keyOwner.forceActiveFocus()
            channelPopover.channel = channel
            channelPopover.pointLocation = Qt.point(500, 60)
            channelPopover.currentDepth = 0
            channelPopover.childComponents = [Qt.resolvedUrl("NamePage.qml")]
            channelPopover.shown = true
            root.waitForPage(test, channelPopover, "namePage")
            presetPopover.openInChannelPopover(channel, Preset.PresetTypeInputChannel)
            var page = root.waitForPage(test, channelPopover, "presetsTableView")
            if (data.how === "keys") {
                activateWindow()
                keyClick(Qt.Key_Tab)
                compare(row(page, "storePresetCell").activeFocus, true)
                keyClick(Qt.Key_Return)
            } else {
                root.clickAt(test, row(page, "storePresetCell"))
            }
            var store = root.waitForPage(test, channelPopover, "storePresetTableView")
            var field = findChild(store, "storePresetNameField")
            // The pages are made anew by the push: the one behind is this.
            var behind = findChild(channelPopover, "pageNameField")
            verify(behind)
            activateWindow()
            if (data.how === "tab") {
                keyClick(Qt.Key_Tab)
            } else if (data.how === "click") {
                root.clickAt(test, field)
                tryCompare(field, "activeFocus", true)
            } else {
                tryCompare(field, "activeFocus", true)
            }
            root.typeText(test, "Zz")
            grabImage(root).save(_screenshotDir + "/presets-09-store-" + data.how + ".png")
            keyClick(Qt.Key_Return)
            compare(behind.text, "Kick")
            compare(_testLibrary.userPresetNamesAfterRestart(Preset.PresetTypeInputChannel), ["Zz"])
            tryCompare(channelPopover, "shown", false)
            verify(keyOwner.activeFocus, "the keyboard is back")
        }

        function test_firstPageLooks() {
            var page = open(root.channels.input(14), Preset.PresetTypeEqualizer)
            grabImage(root).save(_screenshotDir + "/presets-01-equalizer.png")
            verify(row(page, "factoryPresetsHeader").visible)
        }
    }
}
