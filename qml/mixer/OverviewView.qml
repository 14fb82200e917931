import QtQuick 2.15
import controls 1.0

// The overview of all channels.
EmptyState {
    icon: "nav_icons/qap"
    title: "Overview"
    message: "Every channel of the current mixer at a glance."
}
