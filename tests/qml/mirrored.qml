import QtQuick
import QtQuick.Window
import KvtPack

// A selector in a right-to-left layout.
Window {
    width: 240
    height: 260
    visible: true
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    KvtColSel {
        objectName: "colors"
        x: 10
        y: 10
        width: 180
        focus: true
    }
}
