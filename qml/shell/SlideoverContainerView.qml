import QtQuick 2.15
import RootPresenter 1.0
import registry 1.0
import theme 1.0

// The slide-overs of the tablet style, under the navigation bar, one per
// row of the view registry. A veil darkens what lies beneath while one is
// open.
Item {
    id: container

    property var navigationBar: null
    // The mixer the window shows, handed to every slide-over's view.
    property var device: null
    readonly property int current: _rootPresenter.currentSlideover
    readonly property bool anyOpen: current !== RootPresenter.SLIDEOVER_NONE
    // The quick-assign panel's view once loaded, which Escape closes as a
    // popover.
    property Item quickAssignView: null

    function pointerFor(kind) {
        return navigationBar ? navigationBar.buttonCentre(kind) - 22 : 32
    }

    // Veil: a click closes only the quick access panel; an upward swipe
    // closes any slide-over.
    Rectangle {
        id: veil
        objectName: "slideoverVeil"
        width: parent.width
        height: parent.height - (container.current === RootPresenter.SLIDEOVER_QUICKASSIGN ? 132 : 0)
        color: Theme.veil
        opacity: container.anyOpen ? Theme.veilOpacity : 0
        visible: opacity > 0
        Behavior on opacity {
            enabled: Theme.animationsEnabled
            NumberAnimation { duration: Theme.durationFast }
        }
        MouseArea {
            anchors.fill: parent
            enabled: container.anyOpen
            property real startY: 0
            onPressed: startY = mouse.y
            onReleased: {
                if (startY - mouse.y > 40)
                    _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
            }
            onClicked: {
                if (container.current === RootPresenter.SLIDEOVER_QUICKACCESSPANEL)
                    _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
            }
        }
    }

    Repeater {
        model: ViewRegistry.slideovers()

        SlideoverView {
            id: slideover
            readonly property var row: modelData
            objectName: row.kind + "Slideover"
            containerItem: container
            source: row.document
            device: container.device
            shown: container.current === row.slideover
            hidesOnRight: row.geometry === "right"
            slidesFromBottom: row.geometry === "bottom"

            x: {
                switch (row.geometry) {
                case "wide": return container.height * 0.02
                case "panel": return container.width - width - container.height * 0.05
                case "bottom": return (container.width - width) / 2
                case "right": return slideover.shown ? container.height * 0.05
                                                     : container.width + container.height * 0.1 + 10
                default: return 22
                }
            }
            width: {
                switch (row.geometry) {
                case "wide": return container.width - container.height * 0.02 - 22
                case "panel": return 243
                case "right": return container.width * 0.95
                case "bottom": return WindowValues.isDesktop ? WindowValues.gQuickAssignMaxLongDimension : container.width * 0.95
                default: return container.width - 44
                }
            }
            height: {
                switch (row.geometry) {
                case "wide": return container.height * 0.98
                // No taller than the container, clear of the window's edge
                // as the full panels are: the content scrolls instead.
                case "panel": return Math.min(container.height - 12,
                                              (slideover.contentItem ? slideover.contentItem.implicitHeight : 300) + 30)
                case "right": return container.height * 0.95
                case "bottom": return WindowValues.isDesktop ? WindowValues.gQuickAssignMaxShortDimension : container.height * 0.72
                default: return container.height - 12
                }
            }
            // Slide-overs dropping from the top point at the centre of the
            // navigation bar button that opened them.
            triangleCenter: row.pointer >= 0 ? row.pointer : container.pointerFor(row.slideover) + 22 - x
            onContentItemChanged: if (row.kind === "quickAssign") container.quickAssignView = contentItem
        }
    }
}
