import QtQuick 2.15
import controls 1.0

// Quick assign.
EmptyState {
    icon: "nav_icons/qap"
    title: "Quick Assign"
    message: "Assign a channel to mixes in one place."
}
