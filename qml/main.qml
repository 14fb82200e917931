import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    id: root
    objectName: "mainWindow"
    title: "Tessara"
    width: 1280
    height: 800
    visible: true
    color: "#1e1e22"
}
