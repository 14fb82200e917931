import QtQuick 2.15
import controls 1.0

// Opened by id (presetPopover) from the views it belongs to, which set the
// preset type and the channel first.
PointyPopover {
    property int type: 0
    property var channel: null
    popoverWidth: 260
    popoverHeight: 120
}
