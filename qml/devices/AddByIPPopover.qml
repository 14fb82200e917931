import QtQuick 2.15
import TolvanEnums 1.0
import controls 1.0
import theme 1.0

// Adds a mixer by its address: the address and model are stored in the
// settings and shown as a cell of the mixer list.
Alert {
    id: alert

    popoverWidth: 300
    // There for what is typed: its field first, after a hold too.
    fieldFirst: true
    popoverHeight: 190 + modelRowHeight
    readonly property real modelRowHeight: WindowValues.gButtonHeight + 24
    readonly property var models: [TolvanEnums.CORVANE_MODEL_CALDER, TolvanEnums.CORVANE_MODEL_FENWICK, TolvanEnums.CORVANE_MODEL_HOLLINS,
                                   TolvanEnums.CORVANE_MODEL_ELSTOW, TolvanEnums.CORVANE_MODEL_GARROW, TolvanEnums.CORVANE_MODEL_ARDWICK,
                                   TolvanEnums.CORVANE_MODEL_BEXLEY].filter(function(m) { return _orvdeviceinfo.isSupportedModel(m) })

    Loader {
        parent: alert.layoutGuide
        anchors.fill: parent
        anchors.margins: Theme.panelPadding
        active: alert.shown
        sourceComponent: Item {
            property int modelIndex: 0
            Text {
                id: title
                width: parent.width
                text: "Add by IP Address"
                font.pixelSize: Theme.fontAlertTitleLarge
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                id: label
                anchors.top: title.bottom
                anchors.topMargin: Theme.spacingLarge
                text: "IP Address"
                font.pixelSize: Theme.fontNormal
                color: Theme.detailText
            }
            MouseAwareTextField {
                id: addressField
                objectName: "addByIpField"
                anchors.top: label.bottom
                anchors.topMargin: Theme.spacingSmall
                width: parent.width
                height: 32
                placeholderText: "0.0.0.0"
                text: ""
                validator: RegularExpressionValidator { regularExpression: /^[0-9\.]*$/ }
                inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                Component.onCompleted: forceActiveFocus()
            }
            Text {
                id: modelLabel
                anchors.top: addressField.bottom
                anchors.topMargin: Theme.spacingRow
                text: "Model"
                font.pixelSize: Theme.fontNormal
                color: Theme.detailText
            }
            HorizontalButtonGroup {
                id: modelSelector
                objectName: "addByIpModel"
                anchors.top: modelLabel.bottom
                anchors.topMargin: Theme.spacingSmall
                width: parent.width
                textScale: 0.75
                buttonNames: alert.models.map(function(m) { return _orvdeviceinfo.stringFromModel(m) })
                selection: parent.modelIndex
                onSelectedButtonAtIndex: parent.modelIndex = newIndex
            }
            Row {
                anchors.bottom: parent.bottom
                width: parent.width
                spacing: Theme.spacingRow
                StandardButton {
                    objectName: "addByIpCancel"
                    width: (parent.width - parent.spacing) / 2
                    textScale: 0.75
                    text: "Cancel"
                    onClicked: alert.shown = false
                }
                StandardButton {
                    objectName: "addByIpOK"
                    isDefault: true
                    width: (parent.width - parent.spacing) / 2
                    textScale: 0.75
                    text: "OK"
                    selected: true
                    onClicked: {
                        _globalSettings.addFixedIP(addressField.text, alert.models[parent.parent.modelIndex])
                        alert.shown = false
                    }
                }
            }
        }
    }
}
