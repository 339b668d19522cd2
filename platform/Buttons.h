#pragma once
// Buttons that may carry a glyph. Glyphs are not modelled: a bitmap button
// is a push button with a caption.

#include "KvtPlatformExport.h"
#include "StdCtrls.h"

class KVT_PLATFORM_EXPORT TBitBtn : public TButton {
    KVT_CLASS(TBitBtn, TButton)
public:
    explicit TBitBtn(TComponent* AOwner) : TButton(AOwner) {}
};
