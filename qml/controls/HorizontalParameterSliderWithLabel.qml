import QtQuick 2.15
import theme 1.0

// A parameter slider with its name, inline to the left or centred above.
Item {
    id: labelled

    property var parameter: null
    property var taper: null
    property alias text: label.text
    property real textWidth: 80
    property int elide: Text.ElideRight
    property color fillColor: Theme.sliderLabelledFill
    property bool inlineText: false
    property alias slider: slider

    signal touched()

    height: inlineText ? WindowValues.gButtonHeight : WindowValues.gButtonHeight + label.height + Theme.spacingTiny
    width: 300

    Text {
        id: label
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontLabel
        color: Theme.textOnDark
        elide: labelled.elide
        width: labelled.inlineText ? labelled.textWidth : labelled.width
        horizontalAlignment: labelled.inlineText ? Text.AlignRight : Text.AlignHCenter
        anchors.verticalCenter: labelled.inlineText ? slider.verticalCenter : undefined
    }
    HorizontalParameterSlider {
        id: slider
        parameter: labelled.parameter
        taper: labelled.taper
        fillColor: labelled.fillColor
        onTouched: labelled.touched()
        height: WindowValues.gButtonHeight
        x: labelled.inlineText ? labelled.textWidth + Theme.spacingNormal : 0
        y: labelled.inlineText ? 0 : label.height + Theme.spacingTiny
        width: labelled.width - x
    }
}
