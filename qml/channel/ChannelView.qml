import QtQuick 2.15
import controls 1.0

// The channel view: the selected channel's processing.
EmptyState {
    icon: "nav_icons/effects"
    title: "Channel"
    message: "The processing of the selected channel."
}
