import QtQuick 2.15
import RootPresenter 1.0

// The slide-overs of the tablet style, under the navigation bar. A veil
// darkens what lies beneath while one is open.
Item {
    id: container

    property var navigationBar: null
    readonly property int current: _rootPresenter.currentSlideover
    readonly property bool anyOpen: current !== RootPresenter.SLIDEOVER_NONE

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
        color: "black"
        opacity: container.anyOpen ? 0.5 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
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

    component FullSlideover: SlideoverView {
        containerItem: container
        width: container.width - 44
        height: container.height - 12
    }

    FullSlideover {
        objectName: "effectsSlideover"
        shown: container.current === RootPresenter.SLIDEOVER_EFFECTS
        x: container.height * 0.02
        width: container.width - container.height * 0.02 - 22
        height: container.height * 0.98
        triangleCenter: container.pointerFor(RootPresenter.SLIDEOVER_EFFECTS) + 22 - x
        content: Component { EffectsView {} }
    }
    FullSlideover {
        objectName: "devicesSlideover"
        shown: container.current === RootPresenter.SLIDEOVER_DEVICES
        triangleCenter: container.pointerFor(RootPresenter.SLIDEOVER_DEVICES)
        content: Component { DevicesSlideoverView {} }
    }
    FullSlideover {
        objectName: "setupSlideover"
        shown: container.current === RootPresenter.SLIDEOVER_SETUP
        triangleCenter: container.pointerFor(RootPresenter.SLIDEOVER_SETUP)
        content: Component { SetupSlideoverView {} }
    }
    FullSlideover {
        objectName: "patchingSlideover"
        shown: container.current === RootPresenter.SLIDEOVER_IO_PATCHING
        triangleCenter: container.pointerFor(RootPresenter.SLIDEOVER_IO_PATCHING)
        content: Component { PatchingSlideoverView {} }
    }
    FullSlideover {
        objectName: "recordingSlideover"
        shown: container.current === RootPresenter.SLIDEOVER_RECORDING
        triangleCenter: container.pointerFor(RootPresenter.SLIDEOVER_RECORDING)
        content: Component { RecordingSlideoverView {} }
    }
    FullSlideover {
        objectName: "showsSlideover"
        shown: container.current === RootPresenter.SLIDEOVER_SHOWS
        triangleCenter: container.pointerFor(RootPresenter.SLIDEOVER_SHOWS)
        content: Component { ShowsSlideoverView {} }
    }
    SlideoverView {
        id: qap
        objectName: "qapSlideover"
        containerItem: container
        shown: container.current === RootPresenter.SLIDEOVER_QUICKACCESSPANEL
        width: 243
        height: Math.min(container.height, (contentItem && contentItem.implicitHeight ? contentItem.implicitHeight : 300) + 30)
        x: container.width - width - container.height * 0.05
        triangleCenter: container.pointerFor(RootPresenter.SLIDEOVER_QUICKACCESSPANEL) + 22 - x
        content: Component { QapSlideoverView {} }
    }
    SlideoverView {
        objectName: "muteGroupSlideover"
        containerItem: container
        hidesOnRight: true
        shown: container.current === RootPresenter.SLIDEOVER_MUTE_GROUP_CONFIG
        width: container.width * 0.95
        height: container.height * 0.95
        triangleCenter: 50
        content: Component { MuteGroupAssignView {} }
    }
    SlideoverView {
        objectName: "viewGroupSlideover"
        containerItem: container
        hidesOnRight: true
        shown: container.current === RootPresenter.SLIDEOVER_VIEW_GROUP_CONFIG
        width: container.width * 0.95
        height: container.height * 0.95
        triangleCenter: 400
        content: Component { ViewGroupAssignView {} }
    }
    SlideoverView {
        objectName: "quickAssignSlideover"
        containerItem: container
        slidesFromBottom: true
        triangleCenter: 0
        shown: container.current === RootPresenter.SLIDEOVER_QUICKASSIGN
        width: isDesktop ? 820 : container.width * 0.95
        height: isDesktop ? 520 : container.height * 0.72
        x: (container.width - width) / 2
        content: Component { QuickAssignView {} }
    }
}
