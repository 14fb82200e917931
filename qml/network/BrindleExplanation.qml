import QtQuick 2.15
import theme 1.0

// A line of the Wi-Fi assistant that says what a choice does.
Text {
    textFormat: Text.PlainText
    width: parent ? parent.width : 300
    font.pixelSize: Theme.fontMedium
    color: Theme.detailText
    wrapMode: Text.WordWrap
}
