import QtQuick 2.15
import StripMeter 1.0
import controls 1.0
import effects 1.0
import theme 1.0

// The dynamics box of a strip: the gate's and the compressor's gain
// reduction, the rack icon of an effects return (its effect's picture, name
// and tint), or the VCA's quick button that shows the VCA's members.
Rectangle {
    id: box
    objectName: "dynamicsBox"

    property var device: null
    property var channel: null
    property bool isCurrentMaster: false
    property bool drawing: true
    signal tapped()

    readonly property bool isVca: channel ? channel.isVca() : false
    readonly property bool isFx: channel ? channel.isFx() : false

    color: area.pressed ? Theme.stripButtonPressed : Theme.stripBox
    border.width: Theme.hairline
    border.color: Theme.stripBoxBorder
    radius: Theme.radiusSmall
    antialiasing: false  // opaque: drawn unblended

    Column {
        visible: !box.isVca && !box.isFx
        anchors.fill: parent
        anchors.margins: Theme.spacingSmall
        spacing: Theme.stripInset
        // A fixed model: another channel rebinds the rows, it does not
        // build them again.
        Repeater {
            model: ["G", "C"]
            Row {
                readonly property var parameter: !box.channel || box.isVca || box.isFx ? null
                                                 : index === 0 ? box.channel.gateReductionMeterParameter()
                                                               : box.channel.compReductionMeterParameter()
                spacing: Theme.stripInset
                height: (box.height - 11) / 2
                Text {
                    textFormat: Text.PlainText
                    width: 8
                    height: parent.height
                    text: modelData
                    color: parent.parameter ? Theme.stripBoxText : Theme.stripBoxMuted
                    font.pixelSize: Theme.fontTiny
                    verticalAlignment: Text.AlignVCenter
                }
                StripMeter {
                    objectName: "reductionMeter" + modelData
                    width: box.width - 19
                    height: parent.height
                    horizontal: true
                    reductionParameter: box.drawing ? parent.parameter : null
                    trackColor: Theme.meterTrack
                    reductionColor: Theme.gainReduction
                }
            }
        }
    }
    Loader {
        active: box.isFx
        anchors.fill: parent
        anchors.margins: Theme.stripInset
        sourceComponent: FxRackIcon {
            objectName: "stripFxRackIcon"
            device: box.device
            fxIndex: box.channel.instance
        }
    }
    Text {
        objectName: "vcaQuickButton"
        textFormat: Text.PlainText
        visible: box.isVca
        anchors.fill: parent
        text: box.isCurrentMaster ? "Back" : "Spill"
        color: box.isCurrentMaster ? Theme.highlight : Theme.stripBoxText
        font.pixelSize: Theme.fontNormal
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: box.tapped()
    }
}
