import QtQuick 2.15
import controls 1.0
import theme 1.0

// The quick access panel's effects: per FX return its rack tile (a click
// opens the type list), the return's mute and, while it holds a delay, its
// tap buttons.
Column {
    id: section
    objectName: "fxQuickAccess"

    property var device: null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property int fxCount: channelModel ? channelModel.numberOfFxReturns() : 0

    spacing: Theme.spacingNormal

    Text {
        text: "FX"
        color: Theme.ink
        font.pixelSize: Theme.fontMedium
        font.bold: true
    }
    Repeater {
        model: section.fxCount
        Column {
            id: entry
            readonly property var channel: section.channelModel ? section.channelModel.fxreturn(index) : null
            width: section.width
            spacing: Theme.spacingSmall

            FxRackTile {
                id: tile
                objectName: "quickRackTile_" + index
                width: parent.width
                height: WindowValues.gButtonHeight + Theme.spacingNormal
                fxIndex: index
                device: section.device
                onClicked: fxSelectionPopover.openFor(index, tile)
            }
            Row {
                spacing: Theme.spacingSmall
                ParameterButton {
                    objectName: "quickFxMute_" + index
                    width: 76
                    text: "Mute " + (index + 1)
                    textScale: 0.6
                    selectedColor: Theme.muteHard
                    parameter: entry.channel ? entry.channel.muteParameter() : null
                }
                FxQuickTapButtons {
                    fxIndex: index
                    device: section.device
                }
            }
        }
    }
}
