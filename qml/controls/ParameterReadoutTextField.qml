import QtQuick 2.15
import QtQuick.Controls 2.15
import theme 1.0

// The value of one parameter as the readout writes it, one text field per
// entry (a delay distance in metres, feet and milliseconds; a held EQ band's
// gain and frequency). A number typed into a field of a float parameter is
// converted for that field (feet, milliseconds of sound travel, Fahrenheit,
// percent, pre-amp steps) and written as the parameter's value; while the
// EQ graph is held, field 0 sets the band's gain and field 1 its frequency.
// Text that is not a number is dropped and the field shows the value again.
Item {
    id: field

    property var parameter: null
    property int readoutFontPixelSize: 15
    property color color: Theme.brandGreen

    // The mixer and the formatter, handed in by the view; from the mixer its
    // readout (for the texts and the EQ graph flag), its channels and its
    // temperature.
    property var device: null
    property var formatter: null
    property var readoutModel: device ? device.readoutViewModel : null
    property var channelModel: device ? device.channelModel : null
    property var temperatureParameter: device ? device.parameterModel.temperature() : null

    // The texts shown, one per field.
    property var texts: []
    readonly property int fieldCount: texts.length
    readonly property bool editable: parameter !== null && parameter.isTextFieldEditable()

    readonly property int peqSection: 43
    readonly property int delaySection: 5
    readonly property int distanceKind: 13
    // A parametric-EQ control shown as its band's gain and frequency.
    readonly property bool isBandPair: parameter !== null && !parameter.getIsFxParameter()
                                       && parameter.getEffect() === peqSection && texts.length > 1
    readonly property bool isDelayDistance: parameter !== null && parameter.getEffect() === delaySection
                                            && parameter.getParameter() === distanceKind

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(readoutFontPixelSize + 12, row.implicitHeight)

    // Recomputes the texts and puts them into the fields; a field the user
    // has typed into keeps its text until the edit ends (then forced).
    function refresh(force) {
        texts = (readoutModel && parameter) ? readoutModel.parameterValueForParameter(parameter, false) : []
        for (var i = 0; i < repeater.count; ++i) {
            var item = repeater.itemAt(i)
            if (!item || texts[i] === undefined)
                continue
            if (force === true || !item.activeFocus || item.text === item.shownText) {
                item.shownText = texts[i]
                item.text = texts[i]
            }
        }
    }

    // The parameter a field writes.
    function targetForField(index) {
        if (!isBandPair)
            return parameter
        var channel = channelModel ? channelModel.getChannel(parameter.getChannel(), parameter.getChannelInstance() - 1) : null
        if (!channel)
            return null
        var band = 5 - parameter.getQualifier()
        return index === 0 ? channel.eqGainParameter(band) : channel.eqFrequencyParameter(band)
    }

    // A typed text for field index; false when it is not a number or is the
    // text shown (pressing return on "25 L" must not write 25).
    function commit(index, text) {
        if (texts[index] !== undefined && String(text) === String(texts[index]))
            return false
        // From here the field shows the value again, whatever was typed.
        var number = parseFloat(String(text).replace(",", "."))
        var target = targetForField(index)
        if (isNaN(number) || !isFinite(number) || !target || !formatter) {
            refresh(true)
            return false
        }
        target.value = formatter.convertedValueForParameter(target, number, index)
        refresh(true)
        return true
    }

    function finishEdit(index, text, wasBandPair) {
        commit(index, text)
        if (wasBandPair && readoutModel)
            readoutModel.isEqGraphTouch = false
    }

    onParameterChanged: refresh()
    onReadoutModelChanged: refresh()
    Component.onCompleted: refresh()

    Connections {
        target: field.parameter
        ignoreUnknownSignals: true
        function onValueChanged() { field.refresh() }
    }
    Connections {
        target: field.isDelayDistance ? field.temperatureParameter : null
        ignoreUnknownSignals: true
        function onValueChanged() { field.refresh() }
    }
    Connections {
        target: field.readoutModel
        ignoreUnknownSignals: true
        function onIsEqGraphTouchChanged() { field.refresh() }
        function onIsRadioButtonPressChanged() { field.refresh() }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingSmall

        Repeater {
            id: repeater
            model: field.fieldCount

            TextField {
                id: textField
                objectName: "readoutField" + index
                // The text last put in by the field, to tell typing from showing.
                property string shownText: ""
                Component.onCompleted: {
                    shownText = field.texts[index] !== undefined ? field.texts[index] : ""
                    text = shownText
                }
                readOnly: !field.editable
                selectByMouse: true
                color: field.color
                font.pixelSize: field.readoutFontPixelSize
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                padding: 2
                leftPadding: 6
                rightPadding: 6
                implicitWidth: Math.max(60, contentWidth + 12)
                background: Rectangle {
                    color: Theme.readoutField
                    radius: Theme.radiusSmall
                    border.width: Theme.hairline
                    border.color: textField.activeFocus ? field.color : Theme.readoutFieldBorder
                }

                // The band pair holds the EQ graph's texts while a field has focus.
                onActiveFocusChanged: {
                    if (activeFocus && field.isBandPair && field.readoutModel && !field.readoutModel.isEqGraphTouch)
                        field.readoutModel.isEqGraphTouch = true
                }
                // Finished later: the edit can change the number of fields.
                onEditingFinished: {
                    if (readOnly)
                        return
                    Qt.callLater(field.finishEdit, index, text, field.isBandPair)
                }
            }
        }
    }
}
