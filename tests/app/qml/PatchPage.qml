import QtQuick 2.15
import "qrc:/qml"

// The I/O patch page as the window shows it.
PatchingSlideoverView {
    objectName: "patchPage"
}
