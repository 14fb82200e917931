import QtQuick 2.15
import controls 1.0

// The show library and the current show.
EmptyState {
    icon: "nav_icons/qap"
    title: "Shows"
    message: "Shows and snapshots of the current mixer."
}
