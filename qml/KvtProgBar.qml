import QtQuick
import KvtPack

// The progress bar as assistive technology reads it (its value, minimum and
// maximum; the name is Accessible.name, as for any Qt Quick item), mirrored
// with its layout.
KvtProgBarItem {
    mirrored: LayoutMirroring.enabled
    Accessible.role: Accessible.ProgressBar
}
