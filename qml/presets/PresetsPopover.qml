import QtQuick 2.15
import controls 1.0

// Opened by id (presetPopover) from the views it belongs to. The views that open it set the
// preset type and the channel first; the channel menu shows its pages in
// its own stack (delegateToChannelPopover).
PointyPopover {
    property int type: 0
    property var channel: null
    property var preset: null
    property bool delegateToChannelPopover: false
    popoverWidth: 260
    popoverHeight: 120
}
