import QtQuick 2.15

// Escape answers what lies on top, as the desktop's own dialogs do: of the
// popovers and alerts the window holds (the children of scope that can
// cancel), the one drawn topmost is cancelled: an alert takes its "Cancel",
// a popover closes. Under them lie panels that close as popovers do (the
// selectors beside the selection column, the quick-assign panel): with no
// popover or alert open, the first open one of panels closes. With none of
// them open, Escape is left to the views.
Shortcut {
    property Item scope: null
    // Topmost first; each has shown and cancel().
    property var panels: []
    readonly property Item topmost: {
        var found = scope ? topmostOf(scope.children) : null
        if (found)
            return found
        for (var i = 0; i < panels.length; ++i) {
            var panel = panels[i]
            if (panel && panel.shown === true)
                return panel
        }
        return null
    }
    function topmostOf(items) {
        var found = null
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
