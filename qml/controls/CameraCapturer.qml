import QtQuick 2.15
import theme 1.0

// Takes a picture with the computer's camera for the picture menu that
// opened it: shutter, then "Retake" or "Proceed"; "Cancel" at any time.
// Without a camera the view stays dark and "Cancel" closes it.
Item {
    id: capturer
    objectName: "cameraCapturer"

    property bool showCameraInterface: false
    property var delegate: null
    property bool imageIsCaptured: false
    // The show library's folder; the photo is replaced by the next one.
    readonly property string tempPath: _showDatabase.getPath() + "/temp.jpg"

    anchors.fill: parent
    z: 10000
    visible: showCameraInterface

    onDelegateChanged: if (!delegate) hide()
    onShowCameraInterfaceChanged: if (!showCameraInterface) { imageIsCaptured = false; capturedSource = "" }
    property string capturedSource: ""

    function hide() {
        showCameraInterface = false
        imageIsCaptured = false
        capturedSource = ""
    }
    // Escape: as "Cancel".
    function cancel() { hide() }

    Loader {
        id: loader
        anchors.fill: parent
        active: capturer.showCameraInterface
        // Qt Multimedia comes with the page, on first use.
        source: "CameraView.qml"
    }
}
