import QtQuick 2.15
import controls 1.0
import theme 1.0

// The source an input takes: "A" (blue) or "B" (gold), writing the A/B
// select as 1 and 0, each with the name of the source patched to it.
Row {
    id: buttons
    objectName: "sourceButtons"

    property var channel: null

    property var device: null
    readonly property var select: channel ? channel.inputRoutingABSelectParameter() : null
    readonly property var sourceA: channel ? channel.inputRoutingASourceParameter() : null
    readonly property var sourceB: channel ? channel.inputRoutingBSourceParameter() : null
    readonly property bool aSelected: select !== null && select.value == true

    function sourceName(parameter) {
        if (!parameter || !device)
            return ""
        var name = _orvdeviceinfo.stringFromRoute(parameter.value, device.model)
        return name !== "" ? name : "None"
    }
    function choose(a) {
        if (!select)
            return
        if (select.isBool())
            select.value = a
        else
            select.value = a ? 1 : 0
    }

    visible: select !== null
    spacing: Theme.spacingNormal
    readonly property real buttonWidth: (width - spacing) / 2

    Repeater {
        model: [
            { name: "A", a: true },
            { name: "B", a: false }
        ]
        Column {
            width: buttons.buttonWidth
            spacing: Theme.spacingTiny
            StandardButton {
                objectName: "source" + modelData.name
                width: parent.width
                height: WindowValues.gButtonHeight + Theme.spacingSmall
                text: modelData.name
                textScale: 0.7
                darkStyle: true
                selected: buttons.aSelected === modelData.a
                selectedColor: modelData.a ? Theme.sourceA : Theme.sourceB
                onClicked: buttons.choose(modelData.a)
            }
            Text {
                objectName: "sourceName" + modelData.name
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: buttons.sourceName(modelData.a ? buttons.sourceA : buttons.sourceB)
                color: buttons.aSelected === modelData.a ? Theme.routingValue : Theme.routingLabel
                font.pixelSize: Theme.fontNormal
                elide: Text.ElideRight
            }
        }
    }
}
