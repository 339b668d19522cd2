import QtQuick
import QtQuick.Window
import KvtPack

Window {
    width: 240
    height: 140
    visible: true
    color: "#ff00ff"

    KvtProgBar {
        objectName: "bar"
        x: 0
        y: 0
        width: 200
        height: 28
        Accessible.name: "Copying"
    }
    KvtProgBar {
        objectName: "busy"
        x: 0
        y: 40
        width: 200
        height: 28
        busy: true
    }
    KvtProgBar {
        objectName: "upward"
        x: 210
        y: 0
        width: 28
        height: 120
        orientation: Qt.Vertical
        value: 60
    }
}
