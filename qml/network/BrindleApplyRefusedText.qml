import QtQuick 2.15

// Shown on a confirmation page when the settings could not be sent.
BrindleErrorText {
    width: parent ? parent.width : 300
    wrapMode: Text.WordWrap
    text: "Nothing was sent: the mixer has not reported its network settings yet. Please try again in a moment."
}
