import QtQuick 2.15
import controls 1.0

// The quick access panel.
EmptyState {
    implicitHeight: 220
    icon: "nav_icons/qap"
    title: "Quick Access"
    message: "Your most used controls."
}
