import QtQuick 2.15
import RootPresenter 1.0
import controls 1.0
import theme 1.0

// The first page of the snapshot menu. The built-in "Default" snapshot
// (number 0) can only be recalled.
Column {
    id: page
    objectName: "snapshotPopoverTableView"

    readonly property int index: snapshotButtonPopover.snapshotIndex
    readonly property var snapshot: snapshotButtonPopover.snapshot
    readonly property var show: snapshotButtonPopover.device ? snapshotButtonPopover.device.currentShow : null
    readonly property real cellHeight: 40 * _pointY
    // A question of this page is on screen.
    property bool asking: false
    // The snapshot the menu was opened for, kept from when the page was
    // built: the index can pass to another snapshot when another controller
    // stores or deletes one while the name is being edited.
    property var openedFor: null
    Component.onCompleted: openedFor = snapshot

    width: parent ? parent.width : 260
    height: index === 0 ? cellHeight : 4 * cellHeight

    function close() { snapshotButtonPopover.shown = false }

    // Names the snapshot the menu was opened for, wherever it is now; a
    // snapshot gone from the list, or a name it already has, sends nothing.
    function rename(name) {
        var show = page.show
        if (!show || !openedFor)
            return
        var at = show.snapshots.indexOf(openedFor)
        if (at < 1 || openedFor.name === name)
            return
        show.setSnapshotNameAtIndex(at, name)
    }

    // Asks, then closes the popover and, on "Yes", acts. The answers use
    // only what they hold: the page may be gone by then (the action can
    // change the snapshot list, which closes the popover).
    function ask(title, message, yes) {
        var popover = snapshotButtonPopover
        asking = true
        Confirm.yesNo(title, message, function () {
            page.asking = false
            popover.shown = false
            yes()
        }, function () {
            page.asking = false
            popover.shown = false
        })
    }

    // The snapshot of the question went (deleted here or by another
    // controller): its question goes with it.
    Component.onDestruction: if (asking) _genericDialogController.hide(true)

    PopoverTableViewCell {
        objectName: "snapshotRecallCell"
        height: page.cellHeight
        hasDividerAtTopOfCell: false
        text: "Recall"
        textColor: Theme.mixChangingAction
        Accessible.name: "Snapshot Recall"
        onClicked: {
            var show = page.show
            var index = page.index
            var popover = snapshotButtonPopover
            var presenter = _rootPresenter
            var desktop = WindowValues.isDesktop
            var leave = function () {
                popover.shown = false
                if (desktop)
                    presenter.currentPrimaryView = RootPresenter.PRIMARY_VIEW_MIXERVIEW
                else
                    presenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
            }
            if (!_globalSettings.confirmSnapshotRecall) {
                show.loadSnapshotAtIndex(index)
                leave()
                return
            }
            page.asking = true
            Confirm.yesNo("Recall Snapshot", "Recall this snapshot?", function () {
                page.asking = false
                show.loadSnapshotAtIndex(index)
                leave()
            }, function () {
                page.asking = false
                leave()
            })
        }
    }
    PopoverTextFieldCell {
        objectName: "snapshotNameCell"
        visible: page.index !== 0
        height: page.cellHeight
        label: "Name:"
        field.objectName: "snapshotNameField"
        fieldText: page.snapshot ? page.snapshot.name : ""
        maximumLength: 63
        onEditingFinished: {
            var popover = snapshotButtonPopover
            page.rename(fieldText)
            popover.shown = false
        }
    }
    PopoverTableViewCell {
        objectName: "snapshotReplaceCell"
        visible: page.index !== 0
        height: page.cellHeight
        text: "Replace"
        Accessible.name: "Snapshot Replace"
        onClicked: {
            var show = page.show
            var index = page.index
            page.ask("Replace Snapshot", "Replace this snapshot with the current state?",
                     function () { show.storeSnapshotAtIndex(index) })
        }
    }
    PopoverTableViewCell {
        objectName: "snapshotDeleteCell"
        visible: page.index !== 0
        height: page.cellHeight
        text: "Delete"
        Accessible.name: "Snapshot Delete"
        onClicked: {
            var show = page.show
            var index = page.index
            page.ask("Delete Snapshot", "Delete this snapshot?", function () { show.deleteSnapshotAtIndex(index) })
        }
    }
}
