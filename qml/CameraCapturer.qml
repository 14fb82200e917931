import QtQuick 2.15

// Takes pictures for channels and shows; opened by id.
Item {
    property bool shown: false
    anchors.fill: parent
    visible: shown
}
