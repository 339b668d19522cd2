// FIXME: font handles are not made yet; text comes with them.
#include "Graphics.h"

#include <cmath>
#include <cstring>

TFont::TFont() = default;
TFont::~TFont() { releaseHandle(); }

void TFont::attributesChanged()
{
    releaseHandle();
    Changed();
}

void TFont::releaseHandle() const
{
    if (FHandle != win32::HFONT::Null) {
        win32::DeleteObject(FHandle);
        FHandle = win32::HFONT::Null;
    }
}

void TFont::SetName(const std::string& Value) { if (FName != Value) { FName = Value; attributesChanged(); } }
void TFont::SetHeight(int Value) { if (FHeight != Value) { FHeight = Value; attributesChanged(); } }
int TFont::Size() const { return -static_cast<int>(std::lround(FHeight * 72.0 / FPixelsPerInch)); }
void TFont::SetSize(int Value) { SetHeight(-static_cast<int>(std::lround(Value * FPixelsPerInch / 72.0))); }
void TFont::SetColor(TColor Value) { if (FColor != Value) { FColor = Value; Changed(); } }
void TFont::SetStyle(TFontStyles Value) { if (!(FStyle == Value)) { FStyle = Value; attributesChanged(); } }
void TFont::SetCharset(TFontCharset Value) { if (FCharset != Value) { FCharset = Value; attributesChanged(); } }
void TFont::SetPitch(TFontPitch Value) { if (FPitch != Value) { FPitch = Value; attributesChanged(); } }

win32::LOGFONTA TFont::LogFont() const
{
    win32::LOGFONTA lf{};
    lf.lfHeight = FHeight;
    lf.lfWeight = FStyle.Contains(fsBold) ? win32::FW_BOLD : win32::FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    std::strncpy(lf.lfFaceName, FName.c_str(), win32::LF_FACESIZE - 1);
    return lf;
}

win32::HFONT TFont::Handle() const { return FHandle; }
void TFont::SetHandle(win32::HFONT Value) { releaseHandle(); FHandle = Value; Changed(); }

void TFont::Assign(TPersistent* Source)
{
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        FName = f->FName; FHeight = f->FHeight; FColor = f->FColor; FStyle = f->FStyle;
        FCharset = f->FCharset; FPitch = f->FPitch; FPixelsPerInch = f->FPixelsPerInch;
        attributesChanged();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TCanvas::TextOut(int, int, const std::string&) {}
void TCanvas::TextRect(const TRect& R, int, int, const std::string&) { FillRect(R); }
TSize TCanvas::TextExtent(const std::string& Text) { return {static_cast<int>(Text.size()) * 6, 13}; }

namespace win32 {
int GetObjectA(HGDIOBJ, int, void*) { return 0; }
HFONT CreateFontIndirectA(const LOGFONTA*) { return HFONT::Null; }
BOOL DeleteObject(HGDIOBJ) { return FALSE; }
int LiveFontHandleCount() { return 0; }
} // namespace win32
