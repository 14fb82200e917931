import QtQuick 2.15
import theme 1.0

// The base of every page of the channel view: the channel view slides it
// through xTransform and yTransform. A swipe on any free area of the page
// asks the channel presenter for the neighbouring page or channel.
Rectangle {
    id: page

    property real xTransform: 0
    property real yTransform: 0
    property var channel: null
    property alias swipeArea: swipe

    color: Theme.channelPage
    clip: true
    transform: Translate { x: page.xTransform; y: page.yTransform }

    SwipeArea {
        id: swipe
        anchors.fill: parent
        z: -1
        delegate: _channelPresenter
    }
}
