import QtQuick 2.15
import theme 1.0

// The label above a field of the Wi-Fi assistant.
Text {
    textFormat: Text.PlainText
    font.pixelSize: Theme.fontNormal
    color: Theme.detailText
}
