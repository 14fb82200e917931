import QtQuick 2.15
import controls 1.0

// Opened by id from the views it belongs to, for one block (type) of one
// channel.
PointyPopover {
    property int type: 0
    property var channel: null
    popoverWidth: 260
    popoverHeight: 120
}
