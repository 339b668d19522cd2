import QtQuick
import QtQuick.Templates as T
import KvtPack

// The colour selector as a combo box: the face and the rows are drawn by the
// selector; the list opens under the face. Assistive technology reads a
// combo box named by Accessible.name (the chosen colour's name by default)
// holding a list of the offered colours' names.
KvtColSelItem {
    id: control

    mirrored: LayoutMirroring.enabled

    Accessible.role: Accessible.ComboBox
    Accessible.name: currentText
    Accessible.description: currentText
    Accessible.focusable: true
    Accessible.onPressAction: popupVisible = !popupVisible

    // The offered names as the list assistive technology reads, open or not.
    Item {
        Accessible.role: Accessible.List
        Accessible.name: control.Accessible.name
        Repeater {
            model: control.names
            Item {
                required property string modelData
                required property int index
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData
                Accessible.selected: index === control.currentIndex
                Accessible.selectable: true
            }
        }
    }

    T.Popup {
        id: popup
        y: control.height
        x: control.mirrored ? control.width - width : 0
        width: control.width
        height: Math.min(control.names.length, control.maxVisibleItems) * control.itemHeight + topPadding + bottomPadding
        padding: 1
        // The selector keeps the keyboard: Escape, the arrows and Return reach it.
        focus: false
        closePolicy: T.Popup.CloseOnPressOutsideParent
        visible: control.popupVisible
        onClosed: control.popupVisible = false

        background: Rectangle {
            color: control.backgroundColor
            border.color: "black"
        }
        contentItem: ListView {
            clip: true
            model: popup.visible ? control.names : []
            currentIndex: control.highlightedIndex
            highlightFollowsCurrentItem: false
            boundsBehavior: Flickable.StopAtBounds
            onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
            delegate: KvtColSelRow {
                required property int index
                required property string modelData
                width: ListView.view.width
                height: control.itemHeight
                selector: control
                row: index
                highlighted: index === control.highlightedIndex
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onEntered: control.highlight(parent.index)
                    onClicked: control.choose(parent.index)
                }
            }
        }
    }
}
