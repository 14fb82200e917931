import QtQuick 2.15

// Escape answers what lies on top, as the desktop's own dialogs do: of the
// popovers and alerts the window holds (the children of scope that can
// cancel), the one drawn topmost is cancelled: an alert takes its "Cancel",
// a popover closes. With none of them open, Escape is left to the views.
Shortcut {
    property Item scope: null
    readonly property Item topmost: {
        if (!scope)
            return null
        var found = null
        var items = scope.children
        for (var i = 0; i < items.length; ++i) {
            var item = items[i]
            if (typeof item.cancel !== "function" || !item.visible)
                continue
            var open = item.shown === true || item.isShown === true || item.showCameraInterface === true
            if (open && (!found || item.z >= found.z))
                found = item
        }
        return found
    }

    sequence: StandardKey.Cancel
    context: Qt.WindowShortcut
    enabled: topmost !== null
    onActivated: topmost.cancel()
}
