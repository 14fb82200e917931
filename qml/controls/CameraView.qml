import QtQuick 2.15
import QtMultimedia 5.15
import theme 1.0

// The camera's page of the CameraCapturer (its "capturer"): the viewfinder
// or the picture taken, and the bar with "Cancel", the shutter, "Retake"
// and "Proceed". A document of its own, so Qt Multimedia is loaded only
// when the camera is first asked for.
Rectangle {
    id: veil
    color: Theme.cameraVeil
    readonly property bool portrait: veil.height > veil.width
    readonly property bool cameraAvailable: camera.availability === Camera.Available
    readonly property string cameraState: !cameraAvailable ? "no camera" : "live"
    objectName: "cameraVeil"

    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true }

    Camera {
        id: camera
        captureMode: Camera.CaptureStillImage
        exposure.exposureCompensation: -1.0
        exposure.exposureMode: Camera.ExposurePortrait
        focus.focusMode: Camera.FocusAuto
        imageCapture.onImageSaved: {
            capturer.capturedSource = "file://" + path + "?" + Date.now()
            capturer.imageIsCaptured = true
        }
        onAvailabilityChanged: veil.startIfShown()
        onCameraStatusChanged: if (cameraStatus === Camera.UnloadedStatus) veil.startIfShown()
        viewfinder.onResolutionChanged: {
            if (!capturer.showCameraInterface)
                return
            if (imageCapture.resolution !== viewfinder.resolution) {
                camera.stop()
                imageCapture.resolution = viewfinder.resolution
                veil.startIfShown()
            }
        }
    }
    function startIfShown() {
        if (capturer.showCameraInterface && cameraAvailable && camera.cameraState !== Camera.ActiveState)
            camera.start()
    }
    Component.onCompleted: startIfShown()
    Component.onDestruction: camera.stop()

    Rectangle {
        id: preview
        objectName: "cameraPreview"
        color: Theme.cameraBackground
        width: parent.width
        readonly property real aspect: {
            var r = camera.viewfinder.resolution
            if (!r || r.width <= 0 || r.height <= 0)
                return 4 / 3
            return veil.portrait ? r.height / r.width : r.width / r.height
        }
        height: Math.min(parent.height - bar.height, width / aspect)
        anchors.bottom: bar.top

        VideoOutput {
            anchors.fill: parent
            source: camera
            autoOrientation: true
            visible: !capturer.imageIsCaptured && veil.cameraAvailable
            MouseArea { anchors.fill: parent; onClicked: camera.searchAndLock() }
        }
        Image {
            anchors.fill: parent
            visible: capturer.imageIsCaptured
            source: capturer.capturedSource
            fillMode: Image.PreserveAspectFit
            cache: false
        }
        Text {
            objectName: "cameraStatusText"
            anchors.centerIn: parent
            visible: !veil.cameraAvailable
            text: "No camera"
            color: Theme.inkMuted
            font.pixelSize: Theme.fontCamera
        }
    }

    Rectangle {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 70
        color: Theme.cameraBackground
        border.color: Theme.cameraFrame
        border.width: Theme.hairline

        Text {
            objectName: "cameraCancel"
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingHuge
            anchors.verticalCenter: parent.verticalCenter
            text: "Cancel"
            color: Theme.cameraText
            font.pixelSize: Theme.fontCamera
            MouseArea { anchors.fill: parent; anchors.margins: -Theme.cameraTouchMargin; onClicked: capturer.hide() }
        }
        Rectangle {
            objectName: "cameraShutter"
            visible: !capturer.imageIsCaptured
            anchors.centerIn: parent
            width: 50
            height: 50
            radius: width / 2
            color: veil.cameraAvailable ? Theme.cameraShutter : Theme.cameraShutterDisabled
            border.color: Theme.cameraFrame
            border.width: Theme.borderThick
            MouseArea {
                anchors.fill: parent
                enabled: veil.cameraAvailable
                onClicked: camera.imageCapture.captureToLocation(capturer.tempPath)
            }
        }
        Text {
            objectName: "cameraRetake"
            visible: capturer.imageIsCaptured
            anchors.centerIn: parent
            text: "Retake"
            color: Theme.cameraText
            font.pixelSize: Theme.fontCamera
            MouseArea {
                anchors.fill: parent
                anchors.margins: -Theme.cameraTouchMargin
                onClicked: {
                    capturer.imageIsCaptured = false
                    capturer.capturedSource = ""
                }
            }
        }
        Text {
            objectName: "cameraProceed"
            visible: capturer.imageIsCaptured
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingHuge
            anchors.verticalCenter: parent.verticalCenter
            text: "Proceed"
            color: Theme.cameraText
            font.pixelSize: Theme.fontCamera
            MouseArea {
                anchors.fill: parent
                anchors.margins: -Theme.cameraTouchMargin
                onClicked: {
                    if (capturer.delegate)
                        capturer.delegate.pickedImage(capturer.tempPath)
                    capturer.hide()
                }
            }
        }
    }
}
