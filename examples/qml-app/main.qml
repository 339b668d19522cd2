import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KvtPack

ApplicationWindow {
    id: window
    title: "KVT items in a Qt Quick window"
    width: 520
    height: 120
    visible: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 9

        RowLayout {
            spacing: 6
            // The bar shows its percentage; its top colour is the selector's.
            KvtProgBar {
                id: bar
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                showGradient: true
                colorMin: "#40a0ff"
                colorMax: colors.color
                textFormat: "%p %"
                value: slider.value
                Accessible.name: "Progress"
            }
            // For work of unknown length: a block travels to and fro.
            KvtProgBar {
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                busy: true
                Accessible.name: "Working"
            }
        }

        GridLayout {
            columns: 2
            Label { text: "Value" }
            Slider {
                id: slider
                Layout.fillWidth: true
                from: 0
                to: 100
                stepSize: 1
                value: 65
                Accessible.name: "Value"
            }
            Label { text: "Top colour" }
            KvtColSel {
                id: colors
                color: "yellow"
                Accessible.name: "Top colour"
            }
        }
        Item { Layout.fillHeight: true }
    }
}
