import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import ImportExportPresenter 1.0
import Preset 1.0
import archive 1.0
import controls 1.0
import shell 1.0
import testsupport 1.0

// The import and export views alone over the real presenter and libraries:
// the selection popover's ticks, count line, headers, description, name and
// clear-all line, the result told as the generic dialog's notice, the four
// menus and the reset of both libraries, driven with the mouse and keyboard.
// The folder dialog's answer is given to the popover as the dialog gives it.
TestWindow {
    id: mainWindow

    property bool online: false
    property var _mixers: QtObject { property var currentDevice: QtObject { property bool online: mainWindow.online } }

    // What the window holds by id.
    Item { id: touchCatcher }
    QtObject {
        id: importFileDialog
        property var item: QtObject {
            property int opened: 0
            function open() { opened += 1 }
        }
    }
    PointyPopover {
        id: presetPopover
        property int type: Preset.PresetTypeGate
        function closeAll() {
            shown = false
            channelPopover.shown = false
        }
    }
    PointyPopover { id: channelPopover }
    SystemBackupPopover { id: systemBackupPopover; device: _mixers.currentDevice; pointLocation: Qt.point(512, 300) }
    ShowsImportExportPopover { id: showsImportExportPopover; pointLocation: Qt.point(512, 80) }
    AudioImportExportPopover { id: audioImportExportPopover; pointLocation: Qt.point(512, 700) }
    // The desktop's folder dialog needs the widgets of the program; the
    // tests give the popover its answer as the dialog would.
    ImportExportPopover { id: importExportPopover; exportDialogSource: "" }
    GenericDialog { id: genericDialog }
    // The preset menu's page, as the preset popover pushes it.
    NavStackPopover {
        id: presetPagePopover
        title: "Preset"
        pointLocation: Qt.point(512, 80)
        childComponents: ["qrc:/qml/archive/PresetImportExportTableView.qml"]
    }

    TextMetrics { id: metrics }

    KeyTestCase {
        id: test
        name: "ImportExport"
        when: windowShown

        readonly property var presenter: _importExportPresenter
        readonly property string marker: "### IMPORT EXPORT HEADER ### "

        function child(name) {
            var item = findChild(mainWindow, name)
            verify(item, name)
            return item
        }
        function click(name) {
            var item = child(name)
            tryVerify(function () { return item.visible && item.width > 0 }, 3000, name + " shown")
            // A dialog's button that is held takes presses once read.
            tryVerify(function () { return !item.held }, 3000, name + " takes presses")
            nextFrame()
            mouseClick(item)
            return item
        }
        // Fades and the dialog's bounce come to rest first.
        function atRest() {
            var settled = function (value) { return value === 0 || value === 1 }
            return settled(importExportPopover.opacity)
                && (!genericDialog.visible || genericDialog.bounce === 1)
        }
        function shot(name) {
            tryVerify(atRest, 3000)
            grabImage(mainWindow).save(_screenshotDir + "/qml_archive_" + name + ".png")
        }
        function idle() { tryVerify(function () { return _archiveTest.idle() }, 30000, "import done") }
        function popoverOpen() {
            tryVerify(function () { return importExportPopover.visible && importExportPopover.opacity === 1 }, 3000)
            // Its rows are laid out at the next frame.
            nextFrame()
        }
        // Waits for the window's next frame: everything shown by now is laid
        // out (items are polished before a frame's animations are done).
        function nextFrame() {
            var window = mainWindow.Window.window
            var frames = 0
            var count = function () { frames += 1 }
            window.afterAnimating.connect(count)
            window.update()
            tryVerify(function () { return frames > 0 }, 3000, "a frame")
            window.afterAnimating.disconnect(count)
        }
        // Clicked until it takes the focus: the popover's rows are still
        // settling into place when it has faded in.
        function focusField(field) {
            tryVerify(function () {
                mouseClick(field)
                return field.activeFocus
            }, 3000, field.objectName + " focused")
        }
        function countText() { return child("importExportCount").text }
        // The result told: the generic dialog's notice holds it.
        function resultShown() {
            tryVerify(function () {
                var message = findChild(mainWindow, "genericDialogMessage")
                return genericDialog.visible && presenter.resultText !== "" && message
                    && message.text === presenter.resultText
            }, 3000, "the result told")
        }
        function resultGone() { tryVerify(function () { return !genericDialog.visible }, 3000, "the result read") }
        function tick(index) { return child("importExportTick" + index) }

        function init() {
            mainWindow.online = false
            presenter.hide()
            presenter.clearResultText()
            presenter.setType(ImportExportPresenter.None, false)
            presenter.clearResultText()
            _genericDialogController.hide()
            _archiveTest.emptyLibraries()
            idle()
            tryVerify(function () { return !importExportPopover.visible && !genericDialog.visible })
        }

        function test_allShowsTickedOnOpenAndDeselectAll() {
            verify(_archiveTest.makeShows(["Alpha", "Beta #1", "Gamma"]))
            showsImportExportPopover.shown = true
            click("showsExportCell")
            popoverOpen()
            compare(child("importExportHeader").text, "Export Shows")
            compare(child("importExportNameField").text, "shows")
            compare(importExportPopover.selections, [0, 1, 2])
            verify(tick(0).ticked && tick(1).ticked && tick(2).ticked)
            compare(countText(), "3 Shows Selected")
            verify(child("importExportProceed").enabled)
            verify(!child("importExportClearAllLine").visible)
            shot("shows_export_all_ticked")

            click("importExportDeselectAll")
            compare(countText(), "No Shows Selected")
            verify(!child("importExportProceed").enabled)
            verify(!tick(0).ticked)
            click("importExportRow1")
            compare(importExportPopover.selections, [1])
            compare(countText(), "1 Show Selected")
            verify(child("importExportProceed").enabled)
            shot("shows_export_one_ticked")
            click("importExportRow1")
            compare(countText(), "No Shows Selected")
            click("importExportSelectAll")
            compare(countText(), "3 Shows Selected")
            click("importExportCancel")
            tryVerify(function () { return !importExportPopover.visible })
            compare(importExportPopover.selections, [])
        }

        // One show exported from the show view: its name is the default
        // archive name; a name with "/" loses it.
        function test_singleShowName_data() {
            return [{ tag: "plain", name: "Matinee", expected: "Matinee" },
                    { tag: "slash", name: "Kick/Snare", expected: "Kick-Snare" },
                    { tag: "unnamed", name: "", expected: "Unnamed" }]
        }
        function test_singleShowName(data) {
            verify(_archiveTest.makeShows(["Other", data.name]))
            presenter.setType(ImportExportPresenter.Shows, false)
            presenter.addShow(_showDatabase.showAtIndex(1))
            presenter.show()
            popoverOpen()
            compare(child("importExportNameField").text, data.expected)
            compare(countText(), "1 Show Selected")
            // Typing a separator does nothing.
            var field = child("importExportNameField")
            focusField(field)
            activateWindow()
            keyClick(Qt.Key_End)
            keyClick("/")
            compare(field.text, data.expected)
            activateWindow()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Backspace)
            compare(field.text, "")
            verify(!child("importExportProceed").enabled)
        }

        // Show names with markup are listed as the characters they hold.
        function test_rowsDrawNamesPlainly() {
            verify(_archiveTest.makeShows(["<b>Lead</b>", "A<br>B"]))
            presenter.setType(ImportExportPresenter.Shows, false)
            presenter.addAllShows()
            presenter.show()
            popoverOpen()
            var names = ["<b>Lead</b>", "A<br>B"]
            for (var i = 0; i < names.length; ++i) {
                var text = child("importExportRowText" + i)
                compare(text.text, names[i])
                compare(text.lineCount, 1)
                metrics.font = text.font
                metrics.text = names[i]
                // Within the rounding of a long line's glyphs.
            verify(Math.abs(text.implicitWidth - metrics.advanceWidth) < Math.max(2, metrics.advanceWidth / 100),
                       names[i] + ": " + text.implicitWidth + " drawn, " + metrics.advanceWidth + " as plain text")
            }
        }

        // The result alert's texts that carry a name from outside: a refused
        // archive's entry, the export's folder and name, an imported audio
        // file's name. Each is drawn as the characters it holds (as wide as
        // the whole text laid out plainly, where markup would hide its tags
        // or break the line).
        function test_resultDrawsNamesPlainly_data() {
            return [
                { tag: "refused entry, bold", result: function () { return refusedArchive("<b>Lead</b>") },
                  name: "<b>Lead</b>" },
                { tag: "refused entry, line break", result: function () { return refusedArchive("A<br>B") },
                  name: "A<br>B" },
                { tag: "export folder and name", result: function () { return exportInto("<b>Stage</b>", "A<br>B") },
                  name: "<b>Stage</b>/A<br>B.orvshow" },
                { tag: "audio file", result: function () { return importAudio("<i>Take<br>1&amp;.wav") },
                  name: "<i>Take<br>1&amp;.wav" },
            ]
        }
        function refusedArchive(entry) {
            var archive = _archiveTest.craftArchive(_archiveTest.newFolder("refused"), "refused.orvshow",
                                                    ["show:Fine", "link:" + entry], "")
            verify(archive !== "")
            presenter.setType(ImportExportPresenter.Shows, true)
            presenter.pickedImportArchiveAtPath(archive)
            idle()
        }
        function exportInto(folderName, archiveName) {
            verify(_archiveTest.makeShows(["One"]))
            presenter.setType(ImportExportPresenter.Shows, false)
            presenter.addAllShows()
            var archive = presenter.proceedToExportWithIndexes([0], "", archiveName)
            verify(_archiveTest.fileExists(archive), archive)
            presenter.moveFromTo(archive, _archiveTest.urlOf(_archiveTest.newFolder(folderName)))
        }
        function importAudio(fileName) {
            var source = _archiveTest.newFolder("audio") + "/" + fileName
            verify(_archiveTest.writeFile(source, "RIFF"))
            presenter.pickedImportFile(_archiveTest.urlOf(source))
        }
        function test_resultDrawsNamesPlainly(data) {
            data.result()
            resultShown()
            var text = child("genericDialogMessage")
            verify(presenter.resultText.indexOf(data.name) >= 0, presenter.resultText)
            compare(text.text, presenter.resultText)
            metrics.font = text.font
            metrics.text = presenter.resultText
            // Within the rounding of a long line's glyphs.
            verify(Math.abs(text.implicitWidth - metrics.advanceWidth) < Math.max(2, metrics.advanceWidth / 100),
                   presenter.resultText + ": " + text.implicitWidth + " drawn, " + metrics.advanceWidth + " as plain text")
            shot("result_plain_" + data.tag.replace(/[^a-z]+/g, "_"))
            click("genericDialogButton0")
            resultGone()
        }

        function test_systemHeadersNeverTicked() {
            verify(_archiveTest.makeShows(["Show A", "Show B"]))
            verify(_archiveTest.makePresets(Preset.PresetTypeGate, ["g1", "g2"]))
            verify(_archiveTest.makePresets(Preset.PresetTypeFX, ["Hall"]))
            systemBackupPopover.shown = true
            click("systemBackupExport")
            popoverOpen()
            var labels = presenter.labels
            compare(labels, [marker + "Shows", "Show A", "Show B", marker + "Gate", "g1", "g2", marker + "FX", "Hall"])
            compare(importExportPopover.selections, [1, 2, 4, 5, 7])
            compare(countText(), "5 Items Selected")
            for (var h of [0, 3, 6]) {
                verify(!tick(h).visible, "header " + h)
                click("importExportRow" + h)
            }
            compare(importExportPopover.selections, [1, 2, 4, 5, 7])
            shot("system_export")
            click("importExportDeselectAll")
            click("importExportSelectAll")
            compare(importExportPopover.selections, [1, 2, 4, 5, 7])
        }

        function test_audioListTakesOneFile() {
            var documents = _archiveTest.documentsFolder()
            verify(_archiveTest.writeFile(documents + "/Take 1.wav", "RIFF"))
            verify(_archiveTest.writeFile(documents + "/take 2.wav", "RIFF"))
            verify(_archiveTest.writeFile(documents + "/notes.txt", "x"))
            audioImportExportPopover.shown = true
            click("audioImportCell")
            tryVerify(function () { return !audioImportExportPopover.visible })
            verify(!importExportPopover.visible)
            audioImportExportPopover.shown = true
            click("audioExportCell")
            popoverOpen()
            compare(presenter.labels, ["Take 1.wav", "take 2.wav"])
            compare(importExportPopover.selections, [])
            verify(!child("importExportCountLine").visible)
            verify(!findChild(mainWindow, "importExportDescriptionBox").visible)
            verify(!findChild(mainWindow, "importExportNameBox").visible)
            click("importExportRow0")
            compare(importExportPopover.selections, [0])
            click("importExportRow1")
            compare(importExportPopover.selections, [1])
            verify(tick(1).ticked && !tick(0).ticked)
            // The desktop exports no audio file.
            verify(!child("importExportProceed").enabled)
            shot("audio_export")
        }

        function test_importShowsDescriptionAndUntickedClearAll() {
            var folder = _archiveTest.newFolder("import-form")
            var first = _archiveTest.craftArchive(folder, "first.orvshow", ["show:Opening", "show:Encore"],
                                                  "Spring tour, night one")
            var second = _archiveTest.craftArchive(folder, "second.orvbackup",
                                                   ["show:Late", "preset:gate:Tight"], "")
            verify(first !== "" && second !== "")
            showsImportExportPopover.shown = true
            var opened = importFileDialog.item.opened
            click("showsImportCell")
            compare(importFileDialog.item.opened, opened + 1)
            compare(presenter.type, ImportExportPresenter.Shows)
            verify(presenter.isImport)
            presenter.pickedImportArchiveAtPath(_archiveTest.urlOf(first))
            popoverOpen()
            idle()
            compare(child("importExportHeader").text, "Import")
            compare(child("importExportProceed").text, "Import")
            compare(child("importExportDescriptionText").text, "Spring tour, night one")
            verify(!child("importExportDescriptionField").visible)
            verify(!findChild(mainWindow, "importExportNameBox").visible)
            verify(!child("importExportClearAllTick").ticked)
            compare(countText(), "2 Items Selected")
            shot("import_form")
            click("importExportClearAllLine")
            verify(child("importExportClearAllTick").ticked)
            shot("import_form_clear_all")
            click("importExportCancel")
            tryVerify(function () { return !importExportPopover.visible })

            // The next archive: its own rows and description, the line unticked.
            presenter.setType(ImportExportPresenter.System, true)
            presenter.pickedImportArchiveAtPath(second)
            popoverOpen()
            idle()
            compare(presenter.labels, [marker + "Shows", "Late", marker + "Gate", "Tight"])
            compare(child("importExportDescriptionText").text, "No description")
            verify(!child("importExportClearAllTick").ticked)
            compare(importExportPopover.selections, [1, 3])
            click("importExportProceed")
            tryVerify(function () { return !importExportPopover.visible })
            idle()
            resultShown()
            compare(child("genericDialogMessage").text, "Successfully imported 1 show and 1 preset!")
            compare(_archiveTest.showNames(), ["Late"])
            shot("import_result")
            click("genericDialogButton0")
            compare(presenter.resultText, "")
            resultGone()
        }

        // Ticked "Clear all": a damaged second show keeps both libraries.
        function test_clearAllKeepsLibrariesWhenAnItemFails() {
            verify(_archiveTest.makeShows(["Kept show"]))
            verify(_archiveTest.makePresets(Preset.PresetTypeGate, ["Kept gate"]))
            var before = _archiveTest.libraryFingerprint()
            var archive = _archiveTest.craftArchive(_archiveTest.newFolder("damaged"), "damaged.orvbackup",
                                                    ["show:Fine", "badshow:Broken", "preset:gate:New"], "damaged")
            presenter.setType(ImportExportPresenter.System, true)
            presenter.pickedImportArchiveAtPath(archive)
            popoverOpen()
            idle()
            click("importExportClearAllLine")
            click("importExportProceed")
            idle()
            resultShown()
            compare(presenter.resultText, "The import failed: 1 item could not be imported. Nothing was deleted or "
                    + "imported: your shows and presets are as they were.")
            compare(_archiveTest.libraryFingerprint(), before)
            shot("import_clear_all_failed")
        }

        function test_exportPlacedWhereTheDialogSays() {
            verify(_archiveTest.makeShows(["One", "Two"]))
            showsImportExportPopover.shown = true
            click("showsExportCell")
            popoverOpen()
            var field = child("importExportDescriptionField")
            focusField(field)
            activateWindow()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            for (var c of "Both shows")
                keyClick(c)
            compare(field.text, "Both shows")
            click("importExportProceed")
            // Written in the background; then the folder dialog is open, and
            // cancelling it leaves the popover and the written archive.
            tryVerify(function () { return importExportPopover.tempLocation !== "" && !genericDialog.visible }, 10000)
            var archive = importExportPopover.tempLocation
            verify(archive !== "")
            verify(_archiveTest.fileExists(archive))
            verify(importExportPopover.visible)
            compare(presenter.resultText, "")
            // "Export" again after the cancelled dialog: the same archive.
            click("importExportProceed")
            compare(importExportPopover.tempLocation, archive)
            // Another selection writes another archive, of that selection.
            click("importExportRow0")
            compare(importExportPopover.tempLocation, "")
            click("importExportProceed")
            tryVerify(function () { return importExportPopover.tempLocation !== "" && !genericDialog.visible }, 10000)
            compare(presenter.resultText, "")
            compare(countText(), "1 Show Selected")
            click("importExportRow0")
            click("importExportProceed")
            tryVerify(function () { return importExportPopover.tempLocation !== "" && !genericDialog.visible }, 10000)
            archive = importExportPopover.tempLocation
            verify(_archiveTest.fileExists(archive))

            var target = _archiveTest.newFolder("placed #1")
            importExportPopover.pickedLocation(_archiveTest.urlOf(target))
            tryVerify(function () { return !importExportPopover.visible })
            compare(_archiveTest.filesIn(target), ["shows.orvshow"])
            verify(!_archiveTest.fileExists(archive))
            resultShown()
            compare(presenter.resultText, "Successfully exported to " + target + "/shows.orvshow!")
            shot("export_result")
            click("genericDialogButton0")
        }

        function test_menusStartTheirExchange() {
            verify(_archiveTest.makePresets(Preset.PresetTypeGate, ["Soft", "Hard"]))
            presetPagePopover.shown = true
            presetPopover.shown = true
            channelPopover.shown = true
            click("presetArchiveExportCell")
            verify(!presetPopover.shown && !channelPopover.shown)
            popoverOpen()
            compare(presenter.type, ImportExportPresenter.GatePreset)
            compare(child("importExportHeader").text, "Export Gate")
            compare(presenter.labels, ["Hard", "Soft"])
            compare(countText(), "2 Presets Selected")
            presenter.hide()
            presetPagePopover.shown = false
            presetPagePopover.shown = true
            presetPopover.shown = true
            var opened = importFileDialog.item.opened
            click("presetArchiveImportCell")
            compare(importFileDialog.item.opened, opened + 1)
            verify(!presetPopover.shown)
            compare(presenter.type, ImportExportPresenter.GatePreset)
            verify(presenter.isImport)
            presetPagePopover.shown = false

            systemBackupPopover.shown = true
            shot("system_menu")
            click("systemBackupImport")
            verify(!systemBackupPopover.shown)
            compare(importFileDialog.item.opened, opened + 2)
            compare(presenter.type, ImportExportPresenter.System)
            verify(presenter.isImport)
            showsImportExportPopover.shown = true
            shot("shows_menu")
            showsImportExportPopover.shown = false
            audioImportExportPopover.shown = true
            shot("audio_menu")
            audioImportExportPopover.shown = false
        }

        // A preset handed to QML stays the library's: a garbage collection
        // after the export popover dropped it leaves it in place.
        function test_presetHandedToQmlSurvivesCollection() {
            verify(_archiveTest.makePresets(Preset.PresetTypeGate, ["Held"]))
            var names = (function () {
                var held = []
                for (var i = 0; i < 3; ++i)
                    held.push(_userPresetDatabase.presetAtTypeAndIndex(Preset.PresetTypeGate, 0).name)
                return held
            })()
            compare(names, ["Held", "Held", "Held"])
            for (var round = 0; round < 3; ++round) {
                gc()
                wait(10) // deferred deletions run only from the event loop: a pass after each collection
            }
            compare(_archiveTest.presetNames(Preset.PresetTypeGate), ["Held"])
            presenter.setType(ImportExportPresenter.System, false)
            compare(presenter.labels, [marker + "Shows", marker + "Gate", "Held"])
        }

        function test_resetShowsAndPresets_data() {
            return [{ tag: "online, refused", online: true, button: 1, deleted: false },
                    { tag: "offline, cancelled", online: false, button: 1, deleted: false },
                    { tag: "offline, delete all", online: false, button: 2, deleted: true }]
        }
        function test_resetShowsAndPresets(data) {
            verify(_archiveTest.makeShows(["Keep me"]))
            verify(_archiveTest.makePresets(Preset.PresetTypeCompressor, ["Squash"]))
            var before = _archiveTest.libraryFingerprint()
            mainWindow.online = data.online
            systemBackupPopover.shown = true
            click("systemBackupReset")
            tryVerify(function () { return genericDialog.visible })
            var title = child("genericDialogTitle").text
            if (data.online) {
                compare(title, "Cannot Reset Shows\n and Presets")
                compare(_genericDialogController.buttonsText, ["OK"])
            } else {
                compare(title, "Delete all shows & presets?")
                compare(_genericDialogController.buttonsText, ["Cancel", "Delete All"])
            }
            // Escape takes the notice's "OK", the question's "Cancel".
            compare(_genericDialogController.escapeButton, 1)
            shot("reset_" + (data.online ? "online" : "offline"))
            click("genericDialogButton" + (data.button - 1))
            tryVerify(function () { return !genericDialog.visible })
            verify(!systemBackupPopover.shown)
            idle()
            if (data.deleted) {
                compare(_archiveTest.showNames(), [])
                compare(_archiveTest.presetNames(Preset.PresetTypeCompressor), [])
            } else {
                compare(_archiveTest.libraryFingerprint(), before)
            }
        }
    }
}
