import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import RootPresenter 1.0
import testsupport 1.0

// The current show view alone on an offline model-12 mixer whose current
// show is a real library show: storing, the 99-snapshot limit, the snapshot
// menu (recall with and without the question, rename, replace, delete and
// their questions), the channel safes as show parameters, the notes, and
// the view disabled while the show-operation lock is held.
ShowsWindow {
    id: root

    property var viewComponent: Qt.createComponent("qrc:/qml/shows/ShowsSlideoverView.qml")
    property var view: null
    property var show: null
    readonly property var parameters: _testMixer.parameterModel

    SignalSpy {
        id: modifiedSpy
        target: root.show
        signalName: "modifiedChanged"
    }

    KeyTestCase {
        id: test
        name: "CurrentShow"
        when: windowShown

        function init() {
            _globalSettings.confirmSnapshotRecall = 0
            root.isDesktop = false
            root.show = _testLibrary.newShow(12, "Evening")
            _testLibrary.makeCurrent(root.show)
            _testLibrary.setSnapshotTracking(-1, false)
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
            root.view = viewComponent.createObject(root, { device: _mixers.currentDevice, width: root.width, height: root.height })
            verify(root.view)
            tryVerify(function () { return findChild(root.view, "currentShowView") !== null })
            waitForRendering(root)
        }
        function cleanup() {
            snapshotButtonPopover.shown = false
            _genericDialogController.hide(true)
            root.waitForTheDialogToGo(test)
            _testLibrary.setShowLockLevel(0)
            root.view.destroy()
            root.view = null
        }

        function item(name) {
            var found = findChild(root, name)
            verify(found, name)
            return found
        }
        function snapshotButton(index) { return findChild(root.view, "snapshotButton_" + index) }
        function storeButton() { return item("storeSnapshotButton") }
        // Scrolls the view until the item is on screen.
        function scrollTo(target) {
            root.settle(test, target)
            var scroller = item("currentShowScroller")
            var top = target.mapToItem(scroller.contentItem, 0, 0).y
            scroller.contentY = Math.max(0, Math.min(top - 20, scroller.contentHeight - scroller.height))
        }
        // Scrolls the snapshot to the view and opens its menu.
        function openSnapshot(index) {
            var button = null
            tryVerify(function () { return (button = snapshotButton(index)) !== null })
            scrollTo(button)
            root.clickAt(test, button)
            tryCompare(snapshotButtonPopover, "shown", true)
            return root.waitForPage(test, snapshotButtonPopover, "snapshotPopoverTableView")
        }
        function clickRow(name) {
            var row = findChild(snapshotButtonPopover, name)
            verify(row && row.visible, name)
            root.clickAt(test, row)
        }

        function test_storeAddsASnapshotButton() {
            compare(item("snapshotCountText").text, "0")
            verify(snapshotButton(0))
            compare(findChild(snapshotButton(0), "snapshotName").text, "Default")
            root.clickAt(test, storeButton())
            tryVerify(function () { return snapshotButton(1) !== null })
            compare(root.show.snapshotCount, 2)
            compare(item("snapshotCountText").text, "1")
            // The stored snapshot is the one loaded last.
            compare(snapshotButton(1).selected, true)
            root.show.setSnapshotNameAtIndex(1, "Opener")
            compare(findChild(snapshotButton(1), "snapshotName").text, "Opener")
            grabImage(root).save(_screenshotDir + "/shows-current-01-stored.png")
        }

        function test_storeButtonGoesAt99AndComesBackAfterADelete() {
            _testLibrary.fillSnapshots(98)
            tryVerify(function () { return snapshotButton(98) !== null })
            verify(storeButton().visible)
            scrollTo(storeButton())
            root.clickAt(test, storeButton())
            tryVerify(function () { return snapshotButton(99) !== null })
            compare(root.show.snapshotCount - 1, 99)
            verify(!storeButton().visible)
            compare(item("snapshotCountText").text, "99")
            grabImage(root).save(_screenshotDir + "/shows-current-02-ninety-nine.png")

            openSnapshot(57)
            clickRow("snapshotDeleteCell")
            compare(root.dialogTitle(), "Delete Snapshot")
            compare(_genericDialogController.messageText, "Delete this snapshot?")
            root.answer(test, 1)
            tryCompare(root.show, "snapshotCount", 99)
            tryVerify(function () { return storeButton().visible })
            verify(snapshotButton(99) === null)
            compare(snapshotButtonPopover.shown, false)
        }

        function test_defaultOffersOnlyRecall() {
            var page = openSnapshot(0)
            compare(snapshotButtonPopover.title, "Snapshot: Default")
            verify(findChild(page, "snapshotRecallCell").visible)
            verify(!findChild(page, "snapshotNameCell").visible)
            verify(!findChild(page, "snapshotReplaceCell").visible)
            verify(!findChild(page, "snapshotDeleteCell").visible)
            compare(page.height, 40)
            grabImage(root).save(_screenshotDir + "/shows-current-03-default-menu.png")
        }

        function test_recall_data() {
            return [
                { tag: "at once, tablet", confirm: 0, answer: 0, recalled: true, desktop: false },
                { tag: "asked, Yes, tablet", confirm: 1, answer: 1, recalled: true, desktop: false },
                { tag: "asked, No, tablet", confirm: 1, answer: 2, recalled: false, desktop: false },
                { tag: "asked, No, desktop", confirm: 1, answer: 2, recalled: false, desktop: true },
                { tag: "at once, desktop", confirm: 0, answer: 0, recalled: true, desktop: true }
            ]
        }
        function test_recall(data) {
            root.show.storeNewSnapshot()
            root.show.storeNewSnapshot()
            _testLibrary.setSnapshotTracking(-1, true)
            _globalSettings.confirmSnapshotRecall = data.confirm
            root.isDesktop = data.desktop
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_SHOWS
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_SHOWS
            openSnapshot(1)
            clickRow("snapshotRecallCell")
            if (data.answer > 0) {
                compare(root.dialogTitle(), "Recall Snapshot")
                compare(_genericDialogController.messageText, "Recall this snapshot?")
                // Escape answers "No", as the question gives it.
                compare(_genericDialogController.buttonsText, ["Yes", "No"])
                compare(_genericDialogController.escapeButton, 2)
                grabImage(root).save(_screenshotDir + "/shows-current-04-recall-question.png")
                root.answer(test, data.answer)
            }
            tryCompare(snapshotButtonPopover, "shown", false)
            compare(root.parameters.lastSnapshot().value, data.recalled ? 1 : -1)
            compare(root.parameters.snapshotDirty().value, !data.recalled)
            // Either way the mix is shown again.
            if (data.desktop) {
                compare(_rootPresenter.currentPrimaryView, RootPresenter.PRIMARY_VIEW_MIXERVIEW)
            } else {
                compare(_rootPresenter.currentSlideover, RootPresenter.SLIDEOVER_NONE)
                compare(_rootPresenter.currentPrimaryView, RootPresenter.PRIMARY_VIEW_SHOWS)
            }
            _rootPresenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
        }

        function test_renameRefusesThe64thCharacter() {
            root.show.storeNewSnapshot()
            var page = openSnapshot(1)
            compare(snapshotButtonPopover.title, "Snapshot: ")
            var field = findChild(page, "snapshotNameField")
            root.clickAt(test, field)
            tryCompare(field, "activeFocus", true)
            var name = ""
            for (var i = 0; i < 64; ++i)
                name += String.fromCharCode(97 + i % 26)
            activateWindow()
            root.typeText(test, name)
            compare(field.text.length, 63)
            grabImage(root).save(_screenshotDir + "/shows-current-05-rename.png")
            activateWindow()
            keyClick(Qt.Key_Return)
            tryCompare(snapshotButtonPopover, "shown", false)
            compare(root.show.snapshotAtIndex(1).name, name.substring(0, 63))
            compare(findChild(snapshotButton(1), "snapshotName").text, name.substring(0, 63))
        }

        // Return and Tab rename the snapshot with the typing. Escape gives
        // the typing up: the field shows the name again and nothing is
        // renamed, the menu left for the window's Escape to close (open
        // here), and closing it then renames nothing either.
        function test_nameFieldKeys_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, name: "Chorus", closed: true },
                { tag: "Tab", key: Qt.Key_Tab, name: "Chorus", closed: true },
                { tag: "Escape", key: Qt.Key_Escape, name: "Verse", closed: false }
            ]
        }
        function test_nameFieldKeys(data) {
            root.show.storeNewSnapshot()
            root.show.setSnapshotNameAtIndex(1, "Verse")
            var field = findChild(openSnapshot(1), "snapshotNameField")
            compare(field.text, "Verse")
            root.clickAt(test, field)
            tryCompare(field, "activeFocus", true)
            activateWindow()
            root.typeText(test, "Chorus")
            keyClick(data.key)
            // Finished, the menu closes and takes the field with it.
            if (data.closed)
                tryCompare(snapshotButtonPopover, "shown", false)
            else
                tryCompare(field, "activeFocus", false)
            compare(snapshotButtonPopover.shown, !data.closed)
            compare(root.show.snapshotAtIndex(1).name, data.name)
            if (!data.closed) {
                compare(field.text, "Verse")
                snapshotButtonPopover.shown = false
                compare(root.show.snapshotAtIndex(1).name, "Verse")
            }
            compare(findChild(snapshotButton(1), "snapshotName").text, data.name)
        }

        function test_replaceAndDeleteAskFirst_data() {
            return [
                { tag: "replace, No", row: "snapshotReplaceCell", title: "Replace Snapshot", answer: 2 },
                { tag: "replace, Yes", row: "snapshotReplaceCell", title: "Replace Snapshot", answer: 1 },
                { tag: "delete, No", row: "snapshotDeleteCell", title: "Delete Snapshot", answer: 2 },
                { tag: "delete, Yes", row: "snapshotDeleteCell", title: "Delete Snapshot", answer: 1 }
            ]
        }
        function test_replaceAndDeleteAskFirst(data) {
            root.show.storeNewSnapshot()
            root.show.storeNewSnapshot()
            root.show.setSnapshotNameAtIndex(1, "Verse")
            root.show.setSnapshotNameAtIndex(2, "Chorus")
            _testLibrary.setSnapshotTracking(-1, true)
            openSnapshot(1)
            clickRow(data.row)
            compare(root.dialogTitle(), data.title)
            compare(_genericDialogController.buttonsText, ["Yes", "No"])
            compare(_genericDialogController.escapeButton, 2)
            if (data.row === "snapshotReplaceCell")
                compare(_genericDialogController.messageText, "Replace this snapshot with the current state?")
            root.answer(test, data.answer)
            tryCompare(snapshotButtonPopover, "shown", false)
            var yes = data.answer === 1
            if (data.row === "snapshotReplaceCell") {
                // A store makes the snapshot the one loaded last.
                compare(root.parameters.lastSnapshot().value, yes ? 1 : -1)
                compare(root.show.snapshotCount, 3)
            } else {
                compare(root.show.snapshotCount, yes ? 2 : 3)
                compare(root.show.snapshotAtIndex(1).name, yes ? "Chorus" : "Verse")
            }
        }

        function test_menuClosesWhenTheListChanges() {
            root.show.storeNewSnapshot()
            openSnapshot(1)
            // Another store (as from another controller) changes the list.
            root.show.storeNewSnapshot()
            tryCompare(snapshotButtonPopover, "shown", false)
        }

        // The list changes under a name being edited (a snapshot before it
        // deleted, or the edited one): the edit goes to the snapshot the menu
        // was opened for, at its new place, or nowhere.
        function test_nameEditGoesToTheSnapshotItWasOpenedFor_data() {
            return [
                { tag: "an earlier one deleted", deleted: 1, names: ["Encore", "Three"] },
                { tag: "the edited one deleted", deleted: 2, names: ["One", "Three"] },
                { tag: "a later one deleted", deleted: 3, names: ["One", "Encore"] }
            ]
        }
        function test_nameEditGoesToTheSnapshotItWasOpenedFor(data) {
            var start = ["One", "Two", "Three"]
            for (var i = 0; i < start.length; ++i) {
                root.show.storeNewSnapshot()
                root.show.setSnapshotNameAtIndex(i + 1, start[i])
            }
            var page = openSnapshot(2)
            var field = findChild(page, "snapshotNameField")
            root.clickAt(test, field)
            activateWindow()
            tryCompare(field, "activeFocus", true)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            root.typeText(test, "Encore")
            compare(field.text, "Encore")
            root.show.deleteSnapshotAtIndex(data.deleted)
            tryCompare(snapshotButtonPopover, "shown", false)
            compare(root.show.snapshotCount, 3)
            for (i = 0; i < data.names.length; ++i) {
                compare(root.show.snapshotAtIndex(i + 1).name, data.names[i])
                tryCompare(findChild(snapshotButton(i + 1), "snapshotName"), "text", data.names[i])
            }
        }

        // A name confirmed as it was is not set again (a rename stamps the
        // show, and online takes the mixer's show lock).
        function test_unchangedNameIsNotSetAgain() {
            root.show.storeNewSnapshot()
            root.show.setSnapshotNameAtIndex(1, "Verse")
            modifiedSpy.clear()
            var page = openSnapshot(1)
            var field = findChild(page, "snapshotNameField")
            root.clickAt(test, field)
            activateWindow()
            tryCompare(field, "activeFocus", true)
            keyClick(Qt.Key_Return)
            tryCompare(snapshotButtonPopover, "shown", false)
            compare(root.show.snapshotAtIndex(1).name, "Verse")
            compare(modifiedSpy.count, 0)
        }

        function test_deletedSnapshotTakesItsQuestionAway() {
            root.show.storeNewSnapshot()
            root.show.storeNewSnapshot()
            openSnapshot(2)
            clickRow("snapshotReplaceCell")
            tryCompare(_genericDialogController, "shown", true)
            // The snapshot goes while its question is open.
            root.show.deleteSnapshotAtIndex(2)
            tryCompare(snapshotButtonPopover, "shown", false)
            tryCompare(_genericDialogController, "shown", false)
            compare(root.show.snapshotCount, 2)
        }

        function test_safesAreShowParameters_data() {
            return [
                { tag: "input 1", name: "safe_Ch 1", parameter: function () { return _testMixer.channelModel.input(0).safeParameter() } },
                { tag: "main", name: "safe_Main", parameter: function () { return _testMixer.channelModel.mainout().safeParameter() } },
                { tag: "all routing", name: "safe_All Routing", parameter: function () { return root.parameters.routingSafe(0) } }
            ]
        }
        function test_safesAreShowParameters(data) {
            var parameter = data.parameter()
            verify(parameter)
            parameter.value = false
            var toggle = item(data.name)
            verify(toggle.visible)
            compare(toggle.selected, false)
            var before = root.show.modified
            root.clickAt(test, toggle)
            compare(parameter.value, true)
            compare(toggle.selected, true)
            // Kept in the show (which stamped itself).
            verify(root.show.modified !== "N/A")
            root.clickAt(test, toggle)
            compare(parameter.value, false)
        }

        function test_safesOfEveryChannelButSubgroupsAndVcasAmongTheInputs() {
            var inputs = findChild(root.view, "inputSafes")
            var names = []
            for (var i = 0; i < inputs.children.length; ++i) {
                var child = inputs.children[i]
                if (child.objectName.indexOf("safe_") === 0)
                    names.push(child.text)
            }
            compare(names.length, 38)
            compare(names[0], "Ch 1")
            verify(names.indexOf("Sub 1") < 0)
            verify(findChild(root.view, "safe_Sub 1") !== null)
            verify(findChild(root.view, "safe_Aux 8") !== null)
            grabImage(root).save(_screenshotDir + "/shows-current-06-safes.png")
        }

        function test_notesAreKeptWhenEditingEnds() {
            var notes = item("notesArea")
            root.clickAt(test, notes)
            activateWindow()
            tryCompare(notes, "activeFocus", true)
            root.typeText(test, "Wedge 3 feeds back at 2k")
            compare(root.show.notes, "")
            // A press anywhere else ends the editing.
            root.clickAt(test, item("snapshotCountText"))
            tryCompare(notes, "activeFocus", false)
            compare(root.show.notes, "Wedge 3 feeds back at 2k")
        }

        function test_lockedShowTakesNoEdits() {
            _testLibrary.setShowLockLevel(1)
            var current = item("currentShowView")
            compare(current.enabled, false)
            verify(item("showBusyNote").visible)
            grabImage(root).save(_screenshotDir + "/shows-current-07-locked.png")
            root.clickAt(test, storeButton())
            compare(root.show.snapshotCount, 1)
            root.clickAt(test, snapshotButton(0))
            compare(snapshotButtonPopover.shown, false)
            _testLibrary.setShowLockLevel(0)
            compare(current.enabled, true)
            root.clickAt(test, storeButton())
            compare(root.show.snapshotCount, 2)
        }

        function test_desktopLayout() {
            root.isDesktop = true
            root.Window.window.width = 1440
            root.Window.window.height = 900
            root.width = 1440
            root.height = 900
            root.view.width = 1440
            root.view.height = 900
            root.show.storeNewSnapshot()
            root.show.setSnapshotNameAtIndex(1, "Soundcheck")
            root.show.storeNewSnapshot()
            root.show.setSnapshotNameAtIndex(2, "Doors")
            _testLibrary.setSnapshotTracking(2, true)
            tryVerify(function () { return snapshotButton(2) !== null })
            compare(findChild(snapshotButton(2), "snapshotNumber").text, "2*")
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/shows-current-08-desktop.png")
            root.Window.window.width = 1024
            root.Window.window.height = 768
            root.width = 1024
            root.height = 768
        }
    }
}
