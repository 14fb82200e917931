import QtQuick 2.15
import QtTest 1.15
import ImportExportPresenter 1.0
import testsupport 1.0

// The offline shows tab alone over the real show library: a button per
// show ("Unnamed" in grey), New Show, and the show menu by show (no "Load"
// for the current show or a show of an incompatible model, no "Delete" for
// the current show), rename, duplicate, delete with its question, Load
// (which brings the Current Show tab back), the icon picker and export.
ShowsWindow {
    id: root

    property var viewComponent: Qt.createComponent("qrc:/qml/shows/ShowsSlideoverView.qml")
    property var view: null
    property var current: null

    KeyTestCase {
        id: test
        name: "OfflineShows"
        when: windowShown

        function init() {
            root.current = _testLibrary.newShow(12, "Current")
            _testLibrary.makeCurrent(root.current)
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
            root.view = viewComponent.createObject(root, { device: _mixers.currentDevice, width: root.width, height: root.height })
            root.view.selection = 1
            tryVerify(function () { return findChild(root.view, "offlineShowsView") !== null })
            waitForRendering(root)
        }
        function cleanup() {
            showsButtonPopover.shown = false
            _genericDialogController.hide(true)
            root.waitForTheDialogToGo(test)
            _importExportPresenter.hide()
            root.view.destroy()
            root.view = null
        }

        // The library position of the show, and its button.
        function indexOf(show) {
            for (var i = 0; i < _testLibrary.showCount(); ++i) {
                if (_testLibrary.showAt(i) === show)
                    return i
            }
            return -1
        }
        // The grid makes the buttons in sight only: it is brought to the
        // show's first. A cell's button is made between frames: it takes
        // presses once its loader has finished it.
        function tileOf(show) {
            var grid = findChild(root.view, "offlineShowsScroller")
            var tile = null
            tryVerify(function () {
                grid.positionViewAtIndex(indexOf(show), GridView.Contain)
                tile = findChild(root.view, "offlineShow_" + indexOf(show))
                return tile !== null && tile.parent.status === Loader.Ready && tile.width > 0
            })
            compare(tile.show, show)
            return tile
        }
        // The header lies above the first row: the grid's content starts at
        // originY.
        function scrollTo(target) {
            root.settle(test, target)
            var scroller = findChild(root.view, "offlineShowsScroller")
            var top = target.mapToItem(scroller.contentItem, 0, 0).y
            scroller.contentY = Math.max(scroller.originY, Math.min(top - 20,
                                         scroller.originY + scroller.contentHeight - scroller.height))
        }
        function openMenu(show) {
            var tile = tileOf(show)
            scrollTo(tile)
            root.clickAt(test, tile)
            tryCompare(showsButtonPopover, "shown", true)
            var page = root.waitForPage(test, showsButtonPopover, "showsTableView")
            compare(showsButtonPopover.show, show)
            return page
        }
        function row(page, name) {
            var found = findChild(page, name)
            verify(found, name)
            return found
        }

        function test_menuRowsByShow_data() {
            return [
                { tag: "the current show", model: 0, load: false, remove: false },
                { tag: "another show of the model", model: 12, load: true, remove: true },
                { tag: "a show of an incompatible model", model: 11, load: false, remove: true }
            ]
        }
        function test_menuRowsByShow(data) {
            var show = data.model === 0 ? root.current : _testLibrary.newShow(data.model, "Other " + data.model)
            var page = openMenu(show)
            compare(row(page, "showLoadCell").visible, data.load)
            compare(row(page, "showDeleteCell").visible, data.remove)
            verify(row(page, "showDuplicateCell").visible)
            verify(row(page, "showExportCell").visible)
            compare(page.height, 40 * (4 + (data.load ? 1 : 0) + (data.remove ? 1 : 0)) + 20)
            compare(findChild(tileOf(show), "showModel").text,
                    data.model === 0 ? "Hollins" : _orvdeviceinfo.stringFromModel(data.model))
            compare(tileOf(show).selected, data.model === 0)
            grabImage(root).save(_screenshotDir + "/shows-offline-01-menu-" + (data.model === 0 ? "current" : data.model) + ".png")
        }

        // A library larger than the window: the grid makes the buttons in
        // sight (each between frames), not one per show; those it makes carry their own show's
        // name, and a show far down, scrolled to, opens its own menu.
        function test_farShowInALargeLibrary() {
            var first = _testLibrary.showCount()
            for (var i = 0; i < 120; ++i)
                _testLibrary.newShow(12, "Far " + i)
            var grid = findChild(root.view, "offlineShowsScroller")
            tryCompare(grid, "count", first + 120)
            // The buttons are made between frames: the first row's last one
            // comes after its first.
            tryVerify(function () { return findChild(root.view, "offlineShow_" + (grid.columns - 1)) !== null })
            var made = 0
            for (var n = 0; n < grid.count; ++n) {
                var tile = findChild(root.view, "offlineShow_" + n)
                if (!tile)
                    continue
                made += 1
                compare(findChild(tile, "showName").text, _testLibrary.showAt(n).name === ""
                        ? "Unnamed" : _testLibrary.showAt(n).name)
            }
            verify(made > 0)
            verify(made < grid.count, made + " buttons for " + grid.count + " shows")

            grid.positionViewAtEnd()
            var far = _testLibrary.showAt(first + 117)
            var page = openMenu(far)
            compare(findChild(tileOf(far), "showName").text, "Far 117")
            compare(findChild(page, "showNameField").text, "Far 117")
            verify(grid.contentY > grid.height, "scrolled down by " + grid.contentY)
            grabImage(root).save(_screenshotDir + "/shows-offline-07-far-menu.png")
            showsButtonPopover.shown = false
            // "New Show" follows the last show, in sight at the end.
            var newShow = findChild(root.view, "newShowButton")
            var last = tileOf(_testLibrary.showAt(grid.count - 1))
            var cell = last.mapToItem(grid.contentItem, 0, 0)
            var after = newShow.mapToItem(grid.contentItem, 0, 0)
            if (grid.count % grid.columns === 0) {
                compare(after.x, 0)
                compare(after.y, cell.y + grid.cellHeight)
            } else {
                compare(after.x, cell.x + grid.cellWidth)
                compare(after.y, cell.y)
            }
            for (var d = 0; d < 120; ++d)
                _showDatabase.deleteShow(_testLibrary.showAt(first))
        }

        function test_unnamedShowInGrey() {
            var show = _testLibrary.newShow(12, "")
            var name = findChild(tileOf(show), "showName")
            compare(name.text, "Unnamed")
            verify(Qt.colorEqual(name.color, "#777777"))
            show.name = "Named"
            compare(name.text, "Named")
            verify(Qt.colorEqual(name.color, "black"))
        }

        function test_newShowAddsAButton() {
            var before = _testLibrary.showCount()
            var button = findChild(root.view, "newShowButton")
            scrollTo(button)
            root.clickAt(test, button)
            compare(_testLibrary.showCount(), before + 1)
            var show = _testLibrary.showAt(before)
            compare(show.name, "")
            tileOf(show)
            grabImage(root).save(_screenshotDir + "/shows-offline-02-grid.png")
        }

        function test_renameThroughTheMenu() {
            var show = _testLibrary.newShow(12, "Matinee")
            var page = openMenu(show)
            var field = findChild(page, "showNameField")
            compare(field.text, "Matinee")
            root.clickAt(test, field)
            tryCompare(field, "activeFocus", true)
            compare(field.selectedText, "Matinee")
            activateWindow()
            root.typeText(test, "Late Show")
            keyClick(Qt.Key_Return)
            tryCompare(showsButtonPopover, "shown", false)
            compare(show.name, "Late Show")
            compare(findChild(tileOf(show), "showName").text, "Late Show")
        }

        // Return and Tab rename with the typing. Escape gives the typing up:
        // the field shows the name again and nothing is renamed, the menu
        // left for the window's Escape to close (open here), and closing it
        // then renames nothing either.
        function test_nameFieldKeys_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, name: "Late Show", closed: true },
                { tag: "Tab", key: Qt.Key_Tab, name: "Late Show", closed: true },
                { tag: "Escape", key: Qt.Key_Escape, name: "Matinee", closed: false }
            ]
        }
        function test_nameFieldKeys(data) {
            var show = _testLibrary.newShow(12, "Matinee")
            var field = findChild(openMenu(show), "showNameField")
            root.clickAt(test, field)
            tryCompare(field, "activeFocus", true)
            activateWindow()
            root.typeText(test, "Late Show")
            keyClick(data.key)
            // Finished, the menu closes and takes the field with it.
            if (data.closed)
                tryCompare(showsButtonPopover, "shown", false)
            else
                tryCompare(field, "activeFocus", false)
            compare(showsButtonPopover.shown, !data.closed)
            compare(show.name, data.name)
            if (!data.closed) {
                compare(field.text, "Matinee")
                grabImage(root).save(_screenshotDir + "/shows-offline-03-name-after-escape.png")
                showsButtonPopover.shown = false
                compare(show.name, "Matinee")
            }
        }

        function test_duplicateAddsACopy() {
            var show = _testLibrary.newShow(12, "Tour")
            var before = _testLibrary.showCount()
            root.clickAt(test, row(openMenu(show), "showDuplicateCell"))
            tryCompare(showsButtonPopover, "shown", false)
            // Copied behind the progress dialog, then listed.
            tryVerify(function () { return _testLibrary.showCount() === before + 1 })
            compare(_testLibrary.showAt(before).name, "Tour Copy")
            tileOf(_testLibrary.showAt(before))
            tryCompare(_genericDialogController, "shown", false)
        }

        function test_deleteAsksFirst() {
            var show = _testLibrary.newShow(12, "Rehearsal")
            var before = _testLibrary.showCount()
            root.clickAt(test, row(openMenu(show), "showDeleteCell"))
            compare(root.dialogTitle(), "Delete Show")
            compare(_genericDialogController.messageText, "Are you sure you want to delete the show?")
            grabImage(root).save(_screenshotDir + "/shows-offline-03-delete-question.png")
            // "No" keeps the show and its menu.
            root.answer(test, 2)
            compare(_testLibrary.showCount(), before)
            compare(showsButtonPopover.shown, true)

            root.clickAt(test, row(findChild(showsButtonPopover, "showsTableView"), "showDeleteCell"))
            root.answer(test, 1)
            tryCompare(showsButtonPopover, "shown", false)
            compare(_testLibrary.showCount(), before - 1)
            compare(indexOf(show), -1)
        }

        function test_loadMakesTheShowCurrentAndShowsItsTab() {
            var show = _testLibrary.newShow(12, "Festival")
            var load = row(openMenu(show), "showLoadCell")
            compare(load.textColor, "#c62a20")
            root.clickAt(test, load)
            tryCompare(showsButtonPopover, "shown", false)
            compare(_testMixer.currentShow, show)
            compare(root.view.selection, 0)
            tryVerify(function () { return findChild(root.view, "currentShowView") !== null })
            compare(findChild(root.view, "currentShowButton").show, show)
        }

        function test_iconMakesTheShowPicture() {
            var show = _testLibrary.newShow(12, "Pictured")
            compare(show.showImageCount, 0)
            root.clickAt(test, row(openMenu(show), "showImageCell"))
            var menu = root.waitForPage(test, showsButtonPopover, "imageAssignTableView")
            root.clickAt(test, findChild(menu, "imageIconCell"))
            var picker = root.waitForPage(test, showsButtonPopover, "iconPicker")
            compare(picker.target, "show")
            tryCompare(showsButtonPopover, "contentHeight", picker.height)
            grabImage(root).save(_screenshotDir + "/shows-offline-04-icons.png")
            root.clickAt(test, findChild(picker, "icon_0"))
            tryCompare(showsButtonPopover, "shown", false)
            compare(show.showImageCount, 1)
            var picture = findChild(tileOf(show), "showPicture")
            tryCompare(picture, "status", Image.Ready)
            grabImage(root).save(_screenshotDir + "/shows-offline-05-pictured.png")
        }

        // A pick from disk that cannot be used (a file that is no picture,
        // or one that cannot be copied) is said by the window's notice; the
        // show keeps its picture, and a question already on screen keeps
        // its title, buttons and answers.
        function test_unusablePickKeepsTheShowPicture_data() {
            return [
                { tag: "not a picture", broken: true, message: "The file is not a picture that can be read.",
                  warning: /normalizeImage\(\): Could not decode the picture at/ },
                { tag: "copy failed", broken: false, message: "The picture could not be copied.",
                  warning: /image copy failed/ }
            ]
        }
        function test_unusablePickKeepsTheShowPicture(data) {
            var show = _testLibrary.newShow(12, "Kept Picture")
            show.setShowImageToIconAtIndex(2)
            compare(show.showImageCount, 1)
            var before = _testLibrary.fileHash(show.image)
            verify(before !== "")
            root.clickAt(test, row(openMenu(show), "showImageCell"))
            var menu = root.waitForPage(test, showsButtonPopover, "imageAssignTableView")
            var picked = data.broken ? _testLibrary.makeBrokenPicture() : "/nonexistent/folder/missing.png"
            // A question the program asked meanwhile is on screen.
            var answered = []
            root.genericDialog.ask("Delete Snapshot", "Delete this snapshot?", [
                { text: "Yes", action: function () { answered.push("Yes") } },
                { text: "No", action: function () { answered.push("No") } }])
            tryCompare(root.genericDialog, "bounce", 1)
            ignoreWarning(data.warning)
            // As the file dialog hands over the file the user chose.
            menu.pickedImage(picked, true)
            tryCompare(root.notice, "shown", true)
            compare(findChild(root.notice, "noticeText").text, "Picture Not Changed: " + data.message)
            compare(root.dialogTitle(), "Delete Snapshot")
            compare(_genericDialogController.messageText, "Delete this snapshot?")
            compare(_genericDialogController.buttonsText, ["Yes", "No"])
            grabImage(root).save(_screenshotDir + "/shows-offline-06-pick-refused-" + data.tag.replace(/ /g, "-") + ".png")
            compare(show.showImageCount, 1)
            compare(_testLibrary.fileHash(show.image), before)
            // The question still answers.
            root.answer(test, 2)
            compare(answered, ["No"])
            showsButtonPopover.shown = false
            var picture = findChild(tileOf(show), "showPicture")
            tryCompare(picture, "status", Image.Ready)
        }

        function test_exportHandsTheShowToTheExport() {
            var show = _testLibrary.newShow(12, "Exported")
            root.clickAt(test, row(openMenu(show), "showExportCell"))
            tryCompare(showsButtonPopover, "shown", false)
            compare(_importExportPresenter.shown, true)
            compare(_importExportPresenter.type, ImportExportPresenter.Shows)
            compare(_importExportPresenter.isImport, false)
            verify(_importExportPresenter.labels.indexOf("Exported") >= 0)
        }

        function test_lockedLibraryTakesNoClicks() {
            _testLibrary.setShowLockLevel(2)
            compare(findChild(root.view, "offlineShowsView").enabled, false)
            var before = _testLibrary.showCount()
            root.clickAt(test, findChild(root.view, "newShowButton"))
            compare(_testLibrary.showCount(), before)
            _testLibrary.setShowLockLevel(0)
        }
    }
}
