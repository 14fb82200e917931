import QtQuick 2.15

// Opened by id from the views it belongs to.
Alert {
    popoverWidth: 300
    popoverHeight: 160
}
