/*
 * Keeps a font as a set of attributes with a system handle made on demand, and draws and measures
 * text with it on a canvas. TFont::LogFont joins the two halves: it describes the held handle if
 * there is a live one and the attributes otherwise, and the canvas methods pass that description
 * to the backend. Setters that alter the description drop the handle, so that the next request
 * builds a new one. Drawing shifts canvas coordinates by the target's origin, clips in device
 * pixels and reports the touched area through Changed.
 */
#include "Graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "GraphicsInternal.h"
#include "backend/Backend.h"

// ---------------------------------------------------------------- font

namespace {

// Compares field by field, as the bytes after the face name's terminator may differ between equal
// fonts; strncmp stops at that terminator.
bool sameDescription(const win32::LOGFONTA& A, const win32::LOGFONTA& B)
{
    return A.lfHeight == B.lfHeight && A.lfWidth == B.lfWidth && A.lfEscapement == B.lfEscapement &&
        A.lfOrientation == B.lfOrientation && A.lfWeight == B.lfWeight && A.lfItalic == B.lfItalic &&
        A.lfUnderline == B.lfUnderline && A.lfStrikeOut == B.lfStrikeOut && A.lfCharSet == B.lfCharSet &&
        A.lfOutPrecision == B.lfOutPrecision && A.lfClipPrecision == B.lfClipPrecision && A.lfQuality == B.lfQuality &&
        A.lfPitchAndFamily == B.lfPitchAndFamily && std::strncmp(A.lfFaceName, B.lfFaceName, win32::LF_FACESIZE) == 0;
}

// False for Null and for a handle from which GetObjectA does not fill a whole LOGFONTA. Out is
// meaningful only when this returns true.
bool describes(win32::HFONT Handle, win32::LOGFONTA& Out)
{
    return Handle != win32::HFONT::Null &&
        win32::GetObjectA(Handle, sizeof(win32::LOGFONTA), &Out) == static_cast<int>(sizeof(win32::LOGFONTA));
}

// Converting a double outside int's range is undefined behaviour, so both ends are tested before
// the cast.
int clampToInt(double Value)
{
    if (!(Value > INT_MIN)) // NaN counts as the low end
        return INT_MIN;
    if (Value >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(Value);
}

} // namespace

TFont::TFont() = default;
TFont::~TFont() { releaseHandle(); }

// The handle goes first, so that code run by Changed cannot pick up one made from the old
// attributes.
void TFont::attributesChanged()
{
    releaseHandle();
    Changed();
}

// Const because the handle is only a cache that const methods such as Handle fill and replace.
// Setting it to Null makes a second call harmless.
void TFont::releaseHandle() const
{
    if (FHandle != win32::HFONT::Null) {
        win32::DeleteObject(FHandle);
        FHandle = win32::HFONT::Null;
    }
}

void TFont::SetName(const std::string& Value)
{
    // Setting an equal value keeps the handle and raises no Changed; the other setters do the
    // same.
    if (FName != Value) {
        FName = Value;
        attributesChanged();
    }
}

void TFont::SetHeight(int Value)
{
    if (FHeight != Value) {
        FHeight = Value;
        attributesChanged();
    }
}

// Points and pixels convert at PixelsPerInch, rounding halves away from zero;
// a nonsensical resolution counts as 96.
int TFont::Size() const
{
    const int ppi = FPixelsPerInch > 0 ? FPixelsPerInch : 96;
    // Height is negative for a positive point size: -13 at 96 per inch is -9.75, rounds to -10 and
    // reads as size 10. The sign goes through SatNeg because plain negation overflows for INT_MIN.
    return kvt::SatNeg(clampToInt(std::round(FHeight * 72.0 / ppi)));
}

// Only the height is stored, so a coarse resolution can alter the size read back. At 96 per inch,
// 10 points become 13.33 and the height -13, which reads as 10 again; at 48 they become -7, which
// reads as 10.5, rounded to 11.
void TFont::SetSize(int Value)
{
    const int ppi = FPixelsPerInch > 0 ? FPixelsPerInch : 96;
    SetHeight(kvt::SatNeg(clampToInt(std::round(Value * static_cast<double>(ppi) / 72.0))));
}

void TFont::SetColor(TColor Value)
{
    if (FColor != Value) {
        FColor = Value; // the colour is no part of the handle, which stays
        Changed();
    }
}

void TFont::SetStyle(TFontStyles Value)
{
    if (!(FStyle == Value)) {
        FStyle = Value;
        attributesChanged();
    }
}

void TFont::SetCharset(TFontCharset Value)
{
    if (FCharset != Value) {
        FCharset = Value;
        attributesChanged();
    }
}

void TFont::SetPitch(TFontPitch Value)
{
    if (FPitch != Value) {
        FPitch = Value;
        attributesChanged();
    }
}

// A live handle takes precedence over the attributes, since an adopted one may hold details they
// have no room for, such as an escapement or a weight of 650.
win32::LOGFONTA TFont::LogFont() const
{
    win32::LOGFONTA lf{};
    if (describes(FHandle, lf))
        return lf;
    // Cleared again in case the failed query wrote part of it; the fields not set below must be
    // zero.
    lf = {};
    lf.lfHeight = FHeight;
    lf.lfWeight = FStyle.Contains(fsBold) ? win32::FW_BOLD : win32::FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = win32::OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = win32::CLIP_DEFAULT_PRECIS;
    lf.lfQuality = win32::DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FPitch == fpFixed ? win32::FIXED_PITCH
        : FPitch == fpVariable              ? win32::VARIABLE_PITCH
                                            : win32::DEFAULT_PITCH;
    // At most 31 characters are copied into the zeroed array, so a longer name is cut and the last
    // byte stays zero.
    std::strncpy(lf.lfFaceName, FName.c_str(), win32::LF_FACESIZE - 1);
    return lf;
}

// Creates the handle on the first request and keeps it. The font still owns the result, so callers
// must not delete it, and any later change of the description ends its life.
win32::HFONT TFont::Handle() const
{
    win32::LOGFONTA held;
    if (FHandle != win32::HFONT::Null && !describes(FHandle, held))
        FHandle = win32::HFONT::Null; // deleted behind our back: not ours to delete again
    if (FHandle == win32::HFONT::Null) {
        // FHandle is Null here, so LogFont builds from the attributes.
        const win32::LOGFONTA lf = LogFont();
        FHandle = win32::CreateFontIndirectA(&lf);
    }
    return FHandle;
}

// Takes ownership of Value: a later releaseHandle deletes it. The attributes are read back from
// it, while the colour and PixelsPerInch, which it does not hold, stay as they were.
void TFont::SetHandle(win32::HFONT Value)
{
    // Going on with the handle already held would delete it in releaseHandle and then adopt it
    // again. Null is let through to be refused below.
    if (Value == FHandle && Value != win32::HFONT::Null)
        return;
    win32::LOGFONTA lf;
    // Checked before anything is altered, so a refused handle leaves the font as it was.
    if (!describes(Value, lf))
        throw EInvalidGraphic(std::string(msg::InvalidFontHandle));
    releaseHandle();
    // Fields are set directly: the setters would release the handle being adopted.
    FName.assign(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + win32::LF_FACESIZE, '\0'));
    FHeight = lf.lfHeight;
    FStyle = {};
    // The exact weight survives only in the handle. Once an attribute changes, a weight of 650
    // becomes FW_BOLD, which is 700.
    if (lf.lfWeight >= 600) // where text starts to be drawn bold
        FStyle.Include(fsBold);
    if (lf.lfItalic)
        FStyle.Include(fsItalic);
    if (lf.lfUnderline)
        FStyle.Include(fsUnderline);
    if (lf.lfStrikeOut)
        FStyle.Include(fsStrikeOut);
    FCharset = lf.lfCharSet;
    // The low two bits hold the pitch; the rest is the family, which has no attribute here.
    switch (lf.lfPitchAndFamily & 0x03) {
    case win32::FIXED_PITCH: FPitch = fpFixed; break;
    case win32::VARIABLE_PITCH: FPitch = fpVariable; break;
    default: FPitch = fpDefault; break;
    }
    FHandle = Value;
    Changed();
}

void TFont::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TFont*>(Source);
    // A null Source also ends up here, as dynamic_cast gives null for it.
    if (source == nullptr) {
        TGraphicsObject::Assign(Source);
        return;
    }
    if (source == this)
        return;
    // Taken as a description, not as the handle: each font deletes its own, so sharing one would
    // delete it twice.
    const win32::LOGFONTA sourceDrawn = source->LogFont();
    FName = source->FName;
    FHeight = source->FHeight;
    FColor = source->FColor;
    FStyle = source->FStyle;
    FCharset = source->FCharset;
    FPitch = source->FPitch;
    FPixelsPerInch = source->FPixelsPerInch;
    // Must come before the comparison, or LogFont would describe this font's old handle instead of
    // the attributes just copied. For a source turned by 900 tenths of a degree the attributes
    // give an escapement of 0, so the two differ and a handle is made; otherwise it waits for the
    // first request.
    releaseHandle();
    // A handed-over handle may say more than the attributes (a rotation): the copy gets its own.
    if (!sameDescription(sourceDrawn, LogFont()))
        FHandle = win32::CreateFontIndirectA(&sourceDrawn);
    Changed();
}

// ---------------------------------------------------------------- text on a canvas

namespace {

int clampToInt(long long Value) { return static_cast<int>(std::clamp<long long>(Value, INT_MIN, INT_MAX)); }

kvt::backend::TextSurface surfaceOf(const TDrawTarget& T)
{
    kvt::backend::TextSurface s;
    // Device pixels: the buffer's limits keep these products in int.
    s.Bits = T.Bits;
    s.Width = static_cast<int>(kvt::graphics::deviceEdge(T, T.Width));
    s.Height = static_cast<int>(kvt::graphics::deviceEdge(T, T.Height));
    s.Scale = T.Scale;
    s.Eighths = TargetEighths(T);
    // The clip never reaches outside the buffer, whatever the target says.
    s.ClipLeft = static_cast<int>(kvt::graphics::deviceEdge(T, std::max(T.Clip.Left, 0)));
    s.ClipTop = static_cast<int>(kvt::graphics::deviceEdge(T, std::max(T.Clip.Top, 0)));
    s.ClipRight = static_cast<int>(kvt::graphics::deviceEdge(T, std::min(T.Clip.Right, T.Width)));
    s.ClipBottom = static_cast<int>(kvt::graphics::deviceEdge(T, std::min(T.Clip.Bottom, T.Height)));
    return s;
}

} // namespace

// Draws with its origin at X, Y and moves the pen to the end of the text. Empty text draws nothing
// but still sets the pen position.
void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    const win32::LOGFONTA font = FFont->LogFont();
    const int width = kvt::backend::MeasureText(font, Text).Width;
    if (!Text.empty()) {
        const TDrawTarget t = Target();
        kvt::backend::TextRun run;
        // Added as long long, since X plus the origin may not fit in int.
        run.X = static_cast<long long>(X) + t.Origin.X;
        run.Y = static_cast<long long>(Y) + t.Origin.Y;
        run.Color = ColorToPixel(FFont->Color());
        // Any brush style but bsClear has the background painted in the brush colour along with
        // the text.
        run.Opaque = FBrush->Style() != bsClear;
        run.Background = ColorToPixel(FBrush->Color());
        const kvt::backend::TextBox box = kvt::backend::DrawText(surfaceOf(t), font, Text, run);
        // The box comes back in the target's coordinates, so the origin is taken off again: with
        // an origin of 100, a left edge of 110 is reported as 10. An empty box means nothing was
        // drawn and raises no Changed.
        if (box.Left < box.Right && box.Top < box.Bottom)
            Changed({clampToInt(box.Left - t.Origin.X), clampToInt(box.Top - t.Origin.Y),
                     clampToInt(box.Right - t.Origin.X), clampToInt(box.Bottom - t.Origin.Y)});
    }
    FPenPos = {clampToInt(static_cast<long long>(X) + width), Y};
}

// Fills R unless the brush is clear, then draws the text cut off at R's edges. Unlike TextOut it
// leaves the pen where it was.
void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text)
{
    if (R.IsEmpty())
        return;
    const TDrawTarget t = Target();
    if (FBrush->Style() != bsClear)
        fillClipped(t, R.Left, R.Top, R.Right, R.Bottom, ColorToPixel(FBrush->Color()));
    if (!Text.empty()) {
        kvt::backend::TextSurface s = surfaceOf(t);
        // R is moved by the origin and scaled to device pixels, the unit of the surface's clip.
        const long long left = kvt::graphics::deviceEdge(t, static_cast<long long>(R.Left) + t.Origin.X);
        const long long top = kvt::graphics::deviceEdge(t, static_cast<long long>(R.Top) + t.Origin.Y);
        const long long right = kvt::graphics::deviceEdge(t, static_cast<long long>(R.Right) + t.Origin.X);
        const long long bottom = kvt::graphics::deviceEdge(t, static_cast<long long>(R.Bottom) + t.Origin.Y);
        // Within the surface's clip, so that each fits in int.
        const int clipLeft = s.ClipLeft, clipTop = s.ClipTop, clipRight = s.ClipRight, clipBottom = s.ClipBottom;
        // Narrows the clip to its overlap with R. With a clip from 0 to 200, an R from 150 to 300
        // leaves 150 to 200, and one from 250 to 300 leaves 200 to 200, which is empty and skips
        // the drawing.
        s.ClipLeft = static_cast<int>(std::clamp<long long>(left, clipLeft, clipRight));
        s.ClipTop = static_cast<int>(std::clamp<long long>(top, clipTop, clipBottom));
        s.ClipRight = static_cast<int>(std::clamp<long long>(right, clipLeft, clipRight));
        s.ClipBottom = static_cast<int>(std::clamp<long long>(bottom, clipTop, clipBottom));
        if (s.ClipLeft < s.ClipRight && s.ClipTop < s.ClipBottom) {
            kvt::backend::TextRun run;
            run.X = static_cast<long long>(X) + t.Origin.X;
            run.Y = static_cast<long long>(Y) + t.Origin.Y;
            run.Color = ColorToPixel(FFont->Color());
            kvt::backend::DrawText(s, FFont->LogFont(), Text, run); // R is already filled
        }
    }
    Changed(R);
}

// Works from the font alone, without the target, so the result is in the coordinates of X and Y
// and is not clipped. Text that reaches no pixels gives an empty rectangle.
TRect TCanvas::TextBounds(int X, int Y, const std::string& Text)
{
    const kvt::backend::TextBox box = kvt::backend::TextReach(FFont->LogFont(), Text, X, Y);
    if (box.Left >= box.Right || box.Top >= box.Bottom)
        return {};
    return {clampToInt(box.Left), clampToInt(box.Top), clampToInt(box.Right), clampToInt(box.Bottom)};
}

bool TCanvas::TextCutByPixel(const std::string& Text)
{
    return kvt::backend::TextCutByPixel(surfaceOf(Target()), FFont->LogFont(), Text);
}

// The width is the same measure by which TextOut advances the pen.
TSize TCanvas::TextExtent(const std::string& Text)
{
    const kvt::backend::TextCell cell = kvt::backend::MeasureText(FFont->LogFont(), Text);
    return {cell.Width, cell.Height};
}

// Pairs each name with the number that SetCharset stores and LogFont passes on as lfCharSet.
const TIdentMap& CharsetIdents()
{
    static const TIdentMap idents{"TFontCharset",
                                  {{"ANSI_CHARSET", 0},
                                   {"DEFAULT_CHARSET", 1},
                                   {"SYMBOL_CHARSET", 2},
                                   {"MAC_CHARSET", 77},
                                   {"SHIFTJIS_CHARSET", 128},
                                   {"HANGEUL_CHARSET", 129},
                                   {"JOHAB_CHARSET", 130},
                                   {"GB2312_CHARSET", 134},
                                   {"CHINESEBIG5_CHARSET", 136},
                                   {"GREEK_CHARSET", 161},
                                   {"TURKISH_CHARSET", 162},
                                   {"VIETNAMESE_CHARSET", 163},
                                   {"HEBREW_CHARSET", 177},
                                   {"ARABIC_CHARSET", 178},
                                   {"BALTIC_CHARSET", 186},
                                   {"RUSSIAN_CHARSET", 204},
                                   {"THAI_CHARSET", 222},
                                   {"EASTEUROPE_CHARSET", 238},
                                   {"OEM_CHARSET", 255}}};
    return idents;
}

// The argument's type only selects the overload; its value is not used.
const TEnumInfo& EnumInfo(TFontStyle)
{
    static const TEnumInfo info{"TFontStyle", "Graphics", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
    return info;
}

const TEnumInfo& EnumInfo(TFontPitch)
{
    static const TEnumInfo info{"TFontPitch", "Graphics", {"fpDefault", "fpVariable", "fpFixed"}};
    return info;
}
