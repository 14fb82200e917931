import QtQuick 2.15

// The recorder and player.
EmptyState {
    icon: "nav_icons/record"
    title: "Recording"
    message: "Record and play back on the mixer's USB drive."
}
