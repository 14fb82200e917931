import QtQuick 2.15
import TolvanEnums 1.0
import controls 1.0
import theme 1.0

// A show as a square button: its picture, its name ("Unnamed" in grey when
// it has none) and its mixer model at the top; green while it is the current
// mixer's show. A click opens the show menu beside it.
StandardButton {
    id: button
    objectName: "showButton"

    property var show: null
    property var device: null
    readonly property bool isCurrent: !!show && !!device && device.currentShow === show
    readonly property string showName: show ? show.name : ""

    width: 100
    height: 100
    radius: Theme.radiusLarge
    selected: isCurrent
    Accessible.name: "Shows Button"

    // The picture file keeps its name when it changes; a new address makes
    // the uncached image read it again.
    property int pictureRevision: 0
    Connections {
        // Null, not undefined, while its cell is being let go.
        target: button.show || null
        function onShowImageChanged() { button.pictureRevision += 1 }
    }
    // "file://" and the path, each part of it escaped.
    function fileUrl(path) {
        if (path === "")
            return ""
        return "file://" + path.split("/").map(encodeURIComponent).join("/") + "?r=" + pictureRevision
    }

    onClicked: {
        if (!show)
            return
        var centre = button.mapToItem(showsButtonPopover, button.width / 2, button.height / 2)
        var onLeft = centre.x < showsButtonPopover.width / 2
        showsButtonPopover.openFor(show, onLeft ? "Left" : "Right",
                                   Qt.point(onLeft ? centre.x + button.width / 2 : centre.x - button.width / 2, centre.y))
    }

    Text {
        objectName: "showModel"
        textFormat: Text.PlainText
        x: Theme.spacingNormal
        y: Theme.spacingSmall
        width: button.width - 2 * Theme.spacingNormal
        text: !button.show ? ""
              : (button.show.deviceModel === TolvanEnums.CORVANE_MODEL_ARDWICK
                 || button.show.deviceModel === TolvanEnums.CORVANE_MODEL_BEXLEY) ? "Ardwick-Bexley"
              : button.show.deviceName
        font.pixelSize: Theme.fontSmall
        color: button.selected ? Theme.textOnDarkMuted : Theme.detailLabel
        elide: Text.ElideRight
    }

    // The show's picture; without one, its mixer model's.
    Rectangle {
        id: well
        x: (button.width - width) / 2
        y: button.height * 0.2
        width: button.height * 0.5
        height: width
        radius: Theme.radiusSmall
        color: Theme.showTile
        border.width: Theme.hairline
        border.color: Theme.showTileFrame
        visible: picture.status === Image.Ready
        Image {
            id: picture
            objectName: "showPicture"
            anchors.fill: parent
            anchors.margins: Theme.hairline
            source: button.show ? button.fileUrl(button.show.image) : ""
            cache: false
            // Read and scaled off the GUI thread: a library of pictured
            // shows must not hold the window while its grid fills.
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(128, 128)
            smooth: true
        }
    }
    // Not while the show's own picture is still being read.
    Image {
        objectName: "showModelPicture"
        visible: !!button.show && (picture.status === Image.Null || picture.status === Image.Error)
        x: (button.width - width) / 2
        y: button.height * 0.16
        width: button.height * 0.58
        height: width
        source: !button.show ? ""
                : button.selected ? _orvdeviceinfo.imageSmallGreen(button.show.deviceModel)
                : _orvdeviceinfo.imageSmallGrey(button.show.deviceModel)
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        opacity: 0.8
        smooth: true
    }

    Text {
        objectName: "showName"
        textFormat: Text.PlainText
        x: Theme.spacingSmall
        width: button.width - 2 * Theme.spacingSmall
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingSmall + 2
        text: button.showName === "" ? "Unnamed" : button.showName
        // On the green of the current show the grey would not read.
        color: button.showName === "" ? (button.selected ? Theme.textOnDarkMuted : Theme.unnamedText)
                                      : (button.selected ? Theme.textOnDark : Theme.black)
        font.pixelSize: Theme.fontMedium
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
}
