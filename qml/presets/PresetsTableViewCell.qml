import QtQuick 2.15
import Preset 1.0
import theme 1.0

// One preset row: picture, name ("Unnamed" in grey when it has none), a grey
// description (the effect type of an effect preset, the era of an EQ,
// compressor or gate preset) and, on user rows, the info button and the
// disclosure mark.
Item {
    id: cell

    property var device: null
    property var preset: null
    property bool isUser: false
    readonly property string presetName: preset ? preset.name : ""
    readonly property string picture: preset ? preset.image : ""

    signal clicked()
    signal infoClicked()

    width: parent ? parent.width : 320
    height: 64 * _pointY

    // The picture file keeps its name when it is replaced; a new address
    // makes the uncached image read it again.
    property int pictureRevision: 0
    Connections {
        target: cell.preset
        function onImageChanged() { cell.pictureRevision += 1 }
    }

    function description() {
        if (!preset)
            return ""
        if (preset.isFXTypeApplicable())
            return cell.device.fxParameterModel.nameForFxType(preset.fxType)
        if (preset.type === Preset.PresetTypeEqualizer || preset.type === Preset.PresetTypeCompressor
                || preset.type === Preset.PresetTypeGate)
            return preset.era === Preset.PresetEraVintage ? "Vintage" : "Modern"
        return ""
    }

    Rectangle {
        anchors.fill: parent
        visible: area.pressed
        color: Theme.withAlpha(Theme.black, 0.1)
    }
    Rectangle {
        width: parent.width
        height: Theme.hairline
        color: Theme.popoverDivider
    }

    Image {
        id: image
        objectName: "presetImage"
        visible: cell.picture !== ""
        x: Theme.spacingLarge
        anchors.verticalCenter: parent.verticalCenter
        width: cell.height - 2 * Theme.spacingLarge
        height: width
        source: cell.picture === "" ? ""
                : cell.picture.indexOf("file:") === 0 ? cell.picture + "?r=" + cell.pictureRevision
                : cell.picture
        cache: false
        // A long user list: read off the GUI thread.
        asynchronous: true
        sourceSize: Qt.size(128, 128)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Text {
        objectName: "presetName"
        textFormat: Text.PlainText
        x: image.visible ? image.x + image.width + Theme.spacingLarge : 16
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: descriptionText.text !== "" ? -Theme.spacingSmall : 0
        width: (cell.isUser ? info.x - Theme.spacingNormal : cell.width - Theme.spacingLarge) - x
        text: !cell.preset ? "<null preset>" : (cell.presetName === "" ? "Unnamed" : cell.presetName)
        color: cell.preset && cell.presetName === "" ? Theme.unnamedText : Theme.black
        font.pixelSize: Theme.fontLarge
        elide: Text.ElideRight
    }
    Text {
        id: descriptionText
        objectName: "presetDescription"
        textFormat: Text.PlainText
        visible: text !== ""
        anchors.right: cell.isUser ? info.left : parent.right
        anchors.rightMargin: Theme.spacingNormal
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingSmall
        text: cell.description()
        color: Theme.presetDescription
        font.pixelSize: Theme.fontNormal
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: cell.clicked()
    }

    // The info button sits above the row's own area.
    Rectangle {
        id: info
        objectName: "presetInfoButton"
        visible: cell.isUser
        x: disclosure.x - width - Theme.spacingNormal
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        radius: width / 2
        color: infoArea.pressed ? Theme.withAlpha(Theme.infoButton, 0.2) : Theme.transparent
        border.width: Theme.borderNormal
        border.color: Theme.infoButton
        Text {
            anchors.centerIn: parent
            text: "i"
            font.pixelSize: Theme.fontLarge
            font.bold: true
            font.italic: true
            color: Theme.infoButton
        }
        MouseArea {
            id: infoArea
            anchors.fill: parent
            anchors.margins: -Theme.spacingNormal
            onClicked: cell.infoClicked()
        }
    }
    Text {
        id: disclosure
        visible: cell.isUser
        x: cell.width - width - Theme.spacingLarge
        anchors.verticalCenter: parent.verticalCenter
        text: "\u203A"
        color: Theme.inkMuted
        font.pixelSize: Theme.fontHuge
    }
}
