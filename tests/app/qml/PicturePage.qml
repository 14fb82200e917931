import QtQuick 2.15
import controls 1.0

// The picture menu in a white panel, with a show that records what it gets.
Rectangle {
    objectName: "picturePage"
    color: "white"
    property alias menu: menu
    property var received: []
    property alias show: recordingShow

    QtObject {
        id: recordingShow
        function addShowImageAtPath(path) { received = received.concat(["show:" + path]) }
        function removeShowImage() { received = received.concat(["removed"]) }
    }

    ImageAssignTableView {
        id: menu
        x: 40
        y: 40
        show: recordingShow
    }
}
