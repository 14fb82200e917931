import QtQuick 2.15
import controls 1.0

// View group assignment.
EmptyState {
    icon: "nav_icons/qap"
    title: "View Groups"
    message: "Assign channels to view groups."
}
