import QtQuick 2.15
import controls 1.0

// Opened by id from the views it belongs to.
PointyPopover {
    popoverWidth: 260
    popoverHeight: 120
}
