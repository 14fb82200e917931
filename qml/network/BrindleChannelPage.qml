import QtQuick 2.15
import controls 1.0

// The access point's Wi-Fi channel: automatic or 1 to 11.
BrindlePage {
    name: "channel"
    naturalWidth: 200
    spacing: 0
    Repeater {
        model: ["Automatic", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"]
        delegate: PopoverTableViewCell {
            objectName: "brindleChannel_" + modelData
            width: 200
            height: 32
            text: modelData
            checked: flow.apChannelText === modelData
            hasDividerAtTopOfCell: index > 0
            onClicked: {
                flow.apChannelText = modelData
                answered("chosen")
            }
        }
    }
}
