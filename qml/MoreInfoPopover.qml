import QtQuick 2.15

// More about this version of the program.
PointyPopover {
    id: popover

    popoverWidth: 300
    popoverHeight: info.implicitHeight + 32

    Column {
        id: info
        parent: popover.layoutGuide
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 6
        Text { text: "Tessara"; font.pixelSize: 18; font.bold: true }
        Text { text: "Version " + _versionString + ", build " + _buildNumber; font.pixelSize: 14 }
        Text {
            width: parent.width
            text: "Remote control for Corvane digital mixers on your local network."
            font.pixelSize: 13
            color: "#5A5A5A"
            wrapMode: Text.WordWrap
        }
    }
}
