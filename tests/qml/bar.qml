import QtQuick
import QtQuick.Window
import KvtPack

// One bar at the window's origin, sized and set by the test.
Window {
    width: 320
    height: 200
    visible: true
    color: "#ff00ff"

    KvtProgBar {
        objectName: "bar"
        Accessible.name: "Copying"
    }
}
