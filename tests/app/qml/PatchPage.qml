import QtQuick 2.15
import routing 1.0

// The I/O patch page as the window shows it.
PatchingSlideoverView {
    objectName: "patchPage"
    device: _mixers.currentDevice
}
