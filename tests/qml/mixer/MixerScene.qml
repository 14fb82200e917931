import QtQuick 2.15
import QtQuick.Window 2.15
import RootPresenter 1.0
import mixer 1.0
import presets 1.0
import testsupport 1.0

// The window around the mixer view's documents in these tests: the
// window's values, fakes of the root and channel presenters, the current
// mixer (an offline mixer of model 11 or 12 with its real presenter and
// layout) and the popovers and alert the strips open by id.
TestWindow {
    id: root

    property var mixer: _testMixer12
    readonly property var mainWindow: root

    property var _mixers: QtObject {
        property var currentDevice: root.mixer
    }
    property var _rootPresenter: QtObject {
        property int currentPrimaryView: RootPresenter.PRIMARY_VIEW_MIXERVIEW
        property int currentSlideover: RootPresenter.SLIDEOVER_NONE
        property bool quickAssignVisible: false
        property bool qapVisible: false
    }
    property var _channelPresenter: QtObject {
        property int currentChannelView: 2
    }

    function useMixer(device) {
        _testSupport.setCurrentDevice(device)
        mixer = device
    }

    // Over the views, as in the window; documents reach them by these names.
    readonly property alias touchCatcher: touchCatcherItem
    readonly property alias channelPopover: channelPopoverItem
    readonly property alias sendSourcePopover: sendSourcePopoverItem
    readonly property alias linkerAlert: linkerAlertItem
    readonly property alias presetPopover: presetsPopoverItem
    // As the window's: while a field is edited, a press elsewhere only ends
    // the editing.
    MouseArea {
        id: touchCatcherItem
        anchors.fill: parent
        enabled: false
        z: 1000
        onPressed: {
            var field = root.Window.activeFocusItem
            if (field && field.contains(field.mapFromItem(touchCatcherItem, mouse.x, mouse.y))) {
                mouse.accepted = false
                return
            }
            root.screenTouched()
        }
    }
    ChannelPopover { id: channelPopoverItem; device: _mixers.currentDevice; z: 200 }
    SendSourcePopover { id: sendSourcePopoverItem; z: 200 }
    LinkerAlert { id: linkerAlertItem; z: 210 }
    PresetsPopover { id: presetsPopoverItem; device: _mixers.currentDevice; z: 200 }
}
