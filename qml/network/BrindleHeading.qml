import QtQuick 2.15
import theme 1.0

// The title of a Wi-Fi assistant page.
Text {
    objectName: "brindleTitle"
    textFormat: Text.PlainText
    width: parent ? parent.width : 300
    font.pixelSize: Theme.fontTitle
    font.bold: true
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
