import QtQuick
import QtQuick.Window
import KvtPack

// A bar in a right-to-left layout, in a window with a palette of its own.
Window {
    width: 320
    height: 100
    visible: true
    palette.highlight: "#c03020"
    palette.window: "#203040"
    palette.base: "#f0e0a0"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    KvtProgBar {
        objectName: "bar"
        width: 200
        height: 28
        value: 30
    }
}
