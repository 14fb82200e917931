import QtQuick 2.15

// Opened by id from the views it belongs to.
PointyPopover {
    popoverWidth: 260
    popoverHeight: 120
}
