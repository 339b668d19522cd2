import QtQuick
import QtQuick.Window
import KvtPack

Window {
    width: 240
    height: 260
    visible: true

    KvtColSel {
        objectName: "colors"
        x: 10
        y: 10
        width: 180
        focus: true
        Accessible.name: "Top colour"
    }
    KvtProgBar {
        objectName: "bar"
        x: 10
        y: 220
        width: 200
        height: 28
    }
}
