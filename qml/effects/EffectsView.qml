import QtQuick 2.15
import controls 1.0

// The effects processors.
EmptyState {
    icon: "nav_icons/effects"
    title: "Effects"
    message: "The effects processors of the current mixer."
}
