import QtQuick 2.15
import controls 1.0

// Mute group assignment.
EmptyState {
    icon: "nav_icons/qap"
    title: "Mute Groups"
    message: "Assign channels to mute groups."
}
