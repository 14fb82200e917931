import QtQuick 2.15
import controls 1.0

// The access limits page.
EmptyState {
    icon: "nav_icons/setup"
    title: "Access Limits"
    message: "Lock areas of the program behind a passcode."
}
