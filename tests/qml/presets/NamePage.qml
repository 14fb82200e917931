import QtQuick 2.15
import controls 1.0

// A first page with a name field, as the channel menu's is: under the pages
// pushed after it, built still but not shown.
Column {
    objectName: "namePage"
    width: parent ? parent.width : 300

    MouseAwareTextField {
        objectName: "pageNameField"
        width: parent.width
        height: 32
        text: "Kick"
        sendsOnFinish: true
    }
}
