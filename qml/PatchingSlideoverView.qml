import QtQuick 2.15

// Input and output patching.
EmptyState {
    icon: "nav_icons/patch"
    title: "I/O Patch"
    message: "Input and output routing of the current mixer."
}
