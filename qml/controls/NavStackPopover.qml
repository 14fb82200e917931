import QtQuick 2.15
import theme 1.0

// A popover holding a navigation stack of pages side by side.
PointyPopover {
    id: popover

    property var childComponents: []
    property int currentDepth: 0
    property string title: ""
    readonly property real titleHeight: 40 * _pointY
    // Below (or above) the pointer, down to the edge margin: the panel's
    // edge stays in sight, so a list cut there reads as one that scrolls.
    readonly property real maximumHeight: pointDirection === "Top" ? height - pointLocation.y - pointerLength - edgeMargin
                                          : pointDirection === "Bottom" ? pointLocation.y - pointerLength - edgeMargin
                                          : height * 0.95
    property real contentHeight: 200

    popoverWidth: 260
    popoverHeight: Math.min(titleHeight + contentHeight, maximumHeight)
    Behavior on contentHeight {
        enabled: popover.visible && Theme.animationsEnabled
        NumberAnimation { duration: Theme.durationPageSlide }
    }

    function push(component) {
        var list = childComponents.slice(0, currentDepth + 1)
        list.push(component)
        childComponents = list
        currentDepth = currentDepth + 1
    }
    function pop() {
        if (currentDepth > 0)
            currentDepth = currentDepth - 1
    }

    // The keyboard goes round the page shown only: the pages beside it are
    // still built, but no key reaches them.
    function keyRoot() {
        var holder = pageRepeater.itemAt(currentDepth)
        return holder ? holder.page : null
    }
    onCurrentDepthChanged: placeKeys()

    Rectangle {
        parent: popover.layoutGuide
        id: titleBar
        width: parent.width
        height: popover.titleHeight
        color: Theme.navigationTitleBar
        z: 2
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: parent.width - 100
            text: popover.title
            font.pixelSize: Theme.fontLarge
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        Text {
            x: Theme.spacingLarge
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2039"
            font.pixelSize: Theme.fontBackMark
            color: Theme.popoverMark
            opacity: popover.currentDepth > 0 ? 1 : 0
            Behavior on opacity {
                enabled: Theme.animationsEnabled
                NumberAnimation { duration: Theme.durationNormal }
            }
        }
        MouseArea {
            width: 48
            height: parent.height
            enabled: popover.currentDepth > 0
            onClicked: popover.pop()
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: Theme.hairline; color: Theme.popoverDivider }
    }

    Item {
        parent: popover.layoutGuide
        y: popover.titleHeight
        width: parent.width
        height: parent.height - y
        clip: true
        Row {
            id: pages
            x: -popover.currentDepth * popover.popoverWidth
            Behavior on x {
                enabled: Theme.animationsEnabled
                NumberAnimation { duration: Theme.durationPageSlide; easing.type: Easing.InOutQuad }
            }
            Repeater {
                id: pageRepeater
                model: popover.childComponents.length
                delegate: Flickable {
                    readonly property Item page: pageLoader.item
                    width: popover.popoverWidth
                    height: popover.popoverHeight - popover.titleHeight
                    contentHeight: pageLoader.item ? pageLoader.item.height : 0
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Loader {
                        id: pageLoader
                        width: parent.width
                        source: popover.childComponents[index]
                        onItemChanged: if (index === popover.currentDepth && item) popover.contentHeight = item.height
                    }
                    Connections {
                        target: popover
                        function onCurrentDepthChanged() {
                            if (index === popover.currentDepth && pageLoader.item)
                                popover.contentHeight = pageLoader.item.height
                        }
                    }
                    // A page that grows or shrinks (rows shown or hidden)
                    // resizes the popover while it is the current page.
                    Connections {
                        target: pageLoader.item
                        function onHeightChanged() {
                            if (index === popover.currentDepth)
                                popover.contentHeight = pageLoader.item.height
                        }
                    }
                }
            }
        }
    }
}
