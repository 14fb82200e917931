import QtQuick 2.15
import controls 1.0
import theme 1.0

// The routing page of a master channel: its own assignments and, for the
// main output, a subgroup or a VCA, the channels assigned to it ("Channel
// Assignment"). On low-resolution tablets a "Group"/"Channel" choice shows
// one of the two at a time.
Item {
    id: view
    objectName: "outputRoutingView"

    property var device: null
    property var channel: null

    readonly property bool hasReverse: reverse.hasSections
    readonly property bool hasOwn: own.shownColumns.length > 0
    readonly property bool oneAtATime: WindowValues.isLowResolutionTablet && hasReverse && hasOwn
    // Where there is room, the channels stand beside the master's own
    // assignments rather than under them.
    readonly property bool beside: !oneAtATime && hasOwn && hasReverse && width - own.implicitWidth >= 480
    property int choice: 0

    HorizontalButtonGroup {
        id: chooser
        objectName: "groupChannelChoice"
        visible: view.oneAtATime
        x: Theme.spacingNormal
        y: visible ? Theme.spacingNormal : 0
        width: Math.min(260, parent.width - 2 * x)
        height: visible ? WindowValues.gButtonHeight : 0
        textScale: 0.7
        buttonNames: ["Group", "Channel"]
        selection: view.choice
        onSelectedButtonAtIndex: view.choice = newIndex
    }

    MasterAssignmentView {
        id: own
        device: view.device
        visible: view.hasOwn && (!view.oneAtATime || view.choice === 0)
        x: Theme.spacingNormal
        y: chooser.y + chooser.height + Theme.spacingNormal
        width: Math.max(implicitWidth, view.oneAtATime ? view.width - 2 * Theme.spacingNormal : 0)
        height: visible ? implicitHeight : 0
        channel: view.channel
    }

    Text {
        objectName: "noAssignmentsText"
        visible: !view.hasOwn && !view.hasReverse
        anchors.centerIn: parent
        text: "This channel has no assignments"
        color: Theme.ink
        font.pixelSize: Theme.fontLarge
    }

    // Auxes, FX sends and matrices take their channels through the sends.
    Text {
        objectName: "sendsNote"
        textFormat: Text.PlainText
        visible: view.hasOwn && !view.hasReverse && view.channel !== null
                 && (view.channel.isAux() || view.channel.isFxSend() || view.channel.isMatrix())
        x: own.x + own.width + Theme.spacingHuge
        y: own.y + Theme.spacingNormal
        width: view.width - x - Theme.spacingNormal
        text: view.channel ? view.channel.name + " takes its channels through their sends." : ""
        color: Theme.ink
        font.pixelSize: Theme.fontMedium
        wrapMode: Text.WordWrap
    }

    MasterReverseAssignmentView {
        id: reverse
        device: view.device
        visible: view.hasReverse && (!view.oneAtATime || view.choice === 1)
        x: view.beside ? own.x + own.width + Theme.spacingNormal : Theme.spacingNormal
        y: view.oneAtATime || view.beside ? own.y : (view.hasOwn ? own.y + own.height + Theme.spacingNormal : own.y)
        width: view.width - x - Theme.spacingNormal
        height: view.height - y - Theme.spacingNormal
        masterChannel: view.channel
    }
}
