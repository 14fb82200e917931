import QtQuick 2.15
import SizeClasses 1.0
import controls 1.0
import theme 1.0

// The routing page of an input-side channel: the pre-amp (not for FX
// returns; a linked pair's left and right channel, both in desktop mode,
// one at a time by a "Left"/"Right" choice otherwise), the assignments and,
// except where the desktop shows them on a page of their own, the sends:
// beside the rest on a wide desktop, below it otherwise.
Item {
    id: view
    objectName: "inputRoutingView"

    property var device: null
    property var channel: null

    readonly property bool hasPreAmp: channel !== null && !channel.isFxReturn() && !channel.isSubgroup()
    readonly property bool isPair: channel !== null && channel.isLinked
    readonly property bool bothSides: isPair && WindowValues.isDesktop
    property int side: 0
    onChannelChanged: side = 0
    readonly property var preAmpChannel: !channel ? null : !isPair ? channel
        : side === 0 ? channel.leftChannel() : channel.rightChannel()
    // The desktop's wide layout puts the sends beside; its narrow one has a
    // sends page of its own.
    readonly property bool wideDesktop: WindowValues.isDesktop && _sizeClasses.horizontalSizeClass === SizeClasses.SIZE_CLASS_LARGE
                                        && _sizeClasses.verticalSizeClass === SizeClasses.SIZE_CLASS_LARGE
    readonly property bool showsSends: !WindowValues.isDesktop || wideDesktop

    Item {
        id: upper
        x: Theme.spacingNormal
        y: Theme.spacingNormal
        width: (view.wideDesktop ? view.width * 0.5 : view.width) - 2 * Theme.spacingNormal
        height: Math.max(preAmps.height, assigns.implicitHeight)

        Column {
            id: preAmps
            visible: view.hasPreAmp
            width: visible ? Math.min(360, upper.width - assigns.implicitWidth - Theme.spacingNormal) : 0
            spacing: Theme.spacingSmall

            HorizontalButtonGroup {
                objectName: "preAmpSide"
                visible: view.isPair && !view.bothSides
                width: parent.width
                height: WindowValues.gButtonHeight
                textScale: 0.7
                darkStyle: true
                buttonNames: ["Left", "Right"]
                selection: view.side
                onSelectedButtonAtIndex: view.side = newIndex
            }
            RoutingPreAmpView {
                objectName: "routingPreAmp"
                device: view.device
                width: parent.width
                height: implicitHeight
                channel: view.bothSides ? view.channel.leftChannel() : view.preAmpChannel
                title: view.bothSides ? "Left" : ""
            }
            RoutingPreAmpView {
                objectName: "routingPreAmpRight"
                device: view.device
                visible: view.bothSides
                width: parent.width
                height: implicitHeight
                channel: view.bothSides ? view.channel.rightChannel() : null
                title: "Right"
            }
        }

        InputRoutingAssignsView {
            id: assigns
            device: view.device
            anchors.left: preAmps.right
            anchors.leftMargin: view.hasPreAmp ? Theme.spacingNormal : 0
            anchors.right: parent.right
            height: Math.max(implicitHeight, preAmps.height)
            channel: view.channel
        }
    }

    AuxSendsView {
        objectName: "routingSends"
        device: view.device
        visible: view.showsSends && view.channel !== null && !view.channel.isSubgroup()
        x: view.wideDesktop ? view.width * 0.5 : Theme.spacingNormal
        y: view.wideDesktop ? Theme.spacingNormal : upper.y + upper.height + Theme.spacingNormal
        width: (view.wideDesktop ? view.width * 0.5 : view.width) - Theme.spacingNormal - (view.wideDesktop ? 0 : Theme.spacingNormal)
        height: view.height - y - Theme.spacingNormal
        columns: 1
        channel: view.channel
    }
}
