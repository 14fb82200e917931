import QtQuick 2.15
import theme 1.0

// What is wrong with a field; hidden while nothing is.
Text {
    textFormat: Text.PlainText
    font.pixelSize: Theme.fontNormal
    color: Theme.fieldError
    visible: text !== ""
}
