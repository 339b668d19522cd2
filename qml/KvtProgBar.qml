import QtQuick
import KvtPack

// The progress bar as assistive technology reads it: its value, minimum and
// maximum; the name is Accessible.name, as for any Qt Quick item.
KvtProgBarItem {
    Accessible.role: Accessible.ProgressBar
}
