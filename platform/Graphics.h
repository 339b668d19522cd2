#pragma once
// Colours, pens, brushes, fonts, canvases and bitmaps. Pixels are the
// framework's own: every primitive is written on a 32-bit pixel buffer with
// exact rules; only text goes through the backend's rasteriser.

#include "KvtPlatformExport.h"
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "KvtPlatformExport.h"
#include "SafeInt.h"
#include "TypInfo.h"
#include "Win32.h"

// ---------------------------------------------------------------- colours

// $00BBGGRR for explicit colours (red in the low byte). A set high bit marks
// a system colour whose index is the low byte.
using TColor = std::int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor SystemColor(int Index) { return static_cast<TColor>(0x80000000u | static_cast<unsigned>(Index)); }

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The current RGB value of a colour: system colours are resolved, every
// other value is returned unchanged.
KVT_PLATFORM_EXPORT TColor ColorToRGB(TColor Color);
// The colour's constant name ("clLime"), or "$" and eight upper-case hex digits.
KVT_PLATFORM_EXPORT std::string ColorToString(TColor Color);
// The cl... names a stored definition may use for a colour.
KVT_PLATFORM_EXPORT const TIdentMap& ColorIdents();

// System colours resolve through one replaceable provider (index 0..30 to an
// explicit colour). The backend installs one reading the running palette.
using TSysColorProvider = std::function<TColor(int Index)>;
KVT_PLATFORM_EXPORT void SetSysColorProvider(TSysColorProvider Provider);
KVT_PLATFORM_EXPORT TColor GetSysColor(int Index);
// The classic fixed defaults, used when no provider is installed.
KVT_PLATFORM_EXPORT TColor ClassicSysColor(int Index);

// Where one item of another toolkit (a widget with its own palette) resolves
// system colours. While a TSysColorScope holds a source, GetSysColor asks it
// first; what it does not answer resolves as without it.
class KVT_PLATFORM_EXPORT TSysColorSource {
public:
    // False leaves Index to the provider or the running palette.
    virtual bool SysColor(int Index, TColor& Color) const = 0;

protected:
    ~TSysColorSource() = default;
};

// Makes Source the one GetSysColor asks until the scope ends; a null Source
// keeps the one in force. Scopes nest; one GUI thread draws.
class KVT_PLATFORM_EXPORT TSysColorScope {
public:
    explicit TSysColorScope(const TSysColorSource* Source);
    ~TSysColorScope();
    TSysColorScope(const TSysColorScope&) = delete;
    TSysColorScope& operator=(const TSysColorScope&) = delete;

    static const TSysColorSource* Current();

private:
    const TSysColorSource* FPrevious;
};

// ---------------------------------------------------------------- geometry

struct KVT_PLATFORM_EXPORT TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct KVT_PLATFORM_EXPORT TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// Covers columns Left..Right-1 and rows Top..Bottom-1.
struct KVT_PLATFORM_EXPORT TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    // Saturated: a rectangle may span more than int can count.
    int Width() const { return kvt::SatSub(Right, Left); }
    int Height() const { return kvt::SatSub(Bottom, Top); }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // The same pixels with its corners in order (as Rectangle takes them).
    TRect Normalized() const
    {
        return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
    }
    // The pixels both cover; the empty rectangle at (0, 0) when none.
    TRect Intersected(const TRect& Other) const
    {
        const TRect r{std::max(Left, Other.Left), std::max(Top, Other.Top), std::min(Right, Other.Right),
                      std::min(Bottom, Other.Bottom)};
        return r.IsEmpty() ? TRect{} : r;
    }
    // Moved by (DX, DY); the edges saturate at the ends of int.
    TRect Offset(int DX, int DY) const
    {
        return {kvt::SatAdd(Left, DX), kvt::SatAdd(Top, DY), kvt::SatAdd(Right, DX), kvt::SatAdd(Bottom, DY)};
    }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
// The far edges saturate at the end of int.
inline TRect Bounds(int Left, int Top, int Width, int Height)
{
    return {Left, Top, kvt::SatAdd(Left, Width), kvt::SatAdd(Top, Height)};
}

// ---------------------------------------------------------------- drawing objects

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;

KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TPenStyle);
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TBrushStyle);
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TFontStyle);
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TFontPitch);
// DEFAULT_CHARSET and the other charset names of a stored definition.
KVT_PLATFORM_EXPORT const TIdentMap& CharsetIdents();

class KVT_PLATFORM_EXPORT TGraphicsObject : public TPersistent {
    KVT_CLASS(TGraphicsObject, TPersistent)
public:
    // Called after every change, so an owner can follow (a control repaints).
    void SetOnChange(std::function<void(TGraphicsObject*)> Handler) { FOnChange = std::move(Handler); }

protected:
    void Changed();

private:
    std::function<void(TGraphicsObject*)> FOnChange;
};

class KVT_PLATFORM_EXPORT TPen : public TGraphicsObject {
    KVT_CLASS(TPen, TGraphicsObject)
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    void Assign(TPersistent* Source) override;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
};

class KVT_PLATFORM_EXPORT TBrush : public TGraphicsObject {
    KVT_CLASS(TBrush, TGraphicsObject)
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    void Assign(TPersistent* Source) override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// A font description plus, on demand, an OS font handle made from it.
class KVT_PLATFORM_EXPORT TFont : public TGraphicsObject {
    KVT_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    ~TFont() override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    // Negative: character height in pixels; positive: cell height.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    // Points, at PixelsPerInch.
    int Size() const;
    void SetSize(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

    // Reading makes (and keeps) a handle for the description. Writing hands a
    // handle over: the font owns and destroys it, and takes its description
    // from it; the colour stays.
    win32::HFONT Handle() const;
    void SetHandle(win32::HFONT Value);
    // The description that text is drawn with (from the handle when one was handed over).
    win32::LOGFONTA LogFont() const;

    void Assign(TPersistent* Source) override;

private:
    void attributesChanged();
    void releaseHandle() const;

    std::string FName = "MS Sans Serif";
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontCharset FCharset = win32::DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    int FPixelsPerInch = 96;
    mutable win32::HFONT FHandle = win32::HFONT::Null;
};

// ---------------------------------------------------------------- pixels

// A device scale that need not be whole is counted in eighths of a device
// pixel (8 is one for one, 12 is 1.5). Logical edge X lies on device edge
// round(X * Eighths / 8), halves rounding up: rectangles that meet still
// meet, and a one-pixel rule covers whole device pixels. A whole scale S
// gives X * S exactly.
constexpr int ScaleEighthsOne = 8;
constexpr long long DeviceEdge(long long X, int Eighths) { return (X * Eighths + ScaleEighthsOne / 2) >> 3; }

// Where a canvas draws: a 32-bit pixel buffer (0xAARRGGBB), the offset of the
// canvas's (0, 0) in it and the rectangle (in buffer coordinates) it may touch.
// Width, Height, Origin and Clip count logical pixels; the buffer holds Scale
// x Scale device pixels for each, in rows of Width * Scale. A target of a
// fractional scale gives it in Eighths (Scale is then its whole part), with
// rows of DeviceEdge(Width, Eighths) device pixels.
struct KVT_PLATFORM_EXPORT TDrawTarget {
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    TPoint Origin;
    TRect Clip;
    int Scale = 1;
    int Eighths = 0; // 0: Scale * 8
};

// The target's scale in eighths.
inline int TargetEighths(const TDrawTarget& T) { return T.Eighths > 0 ? T.Eighths : T.Scale * ScaleEighthsOne; }

// The pixel a colour draws as.
KVT_PLATFORM_EXPORT std::uint32_t ColorToPixel(TColor Color);
KVT_PLATFORM_EXPORT TColor PixelToColor(std::uint32_t Pixel);

class TGraphic;

class KVT_PLATFORM_EXPORT TCanvas : public TPersistent {
    KVT_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    TPen* Pen() const { return FPen.get(); }
    TBrush* Brush() const { return FBrush.get(); }
    TFont* Font() const { return FFont.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint Value) { FPenPos = Value; }

    // Outline with the pen, inside filled with the brush unless bsClear.
    // Corners are put in order first; an empty rectangle draws nothing.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void FillRect(const TRect& R);
    void MoveTo(int X, int Y);
    // Includes the start point and excludes (X, Y), which becomes the pen position.
    void LineTo(int X, int Y);
    TColor Pixels(int X, int Y) const;
    void SetPixels(int X, int Y, TColor Color);
    void Draw(int X, int Y, TGraphic* Graphic);
    // The part Source of the graphic (cut to its pixels), its top-left corner
    // at (X, Y): the pixels that Draw of the whole graphic at
    // (X - Source.Left, Y - Source.Top) would place there, and no others.
    void Draw(int X, int Y, TGraphic* Graphic, const TRect& Source);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // The pixels of StretchDraw(R, Graphic) that lie in Area, and no others.
    void StretchDraw(const TRect& R, TGraphic* Graphic, const TRect& Area);

    // Draws Count one-pixel lines side by side, line i in Colors[i], each
    // exactly as MoveTo and LineTo with a solid pen of its colour would, but
    // row by row; the pen and its position are neither used nor changed.
    // Vertical: line i runs along column X + i from row Y1 towards row Y2,
    // which it stops short of.
    void VerticalLines(int X, int Y1, int Y2, const TColor* Colors, int Count);
    // Horizontal: line i runs along row Y + i from column X1 towards column X2.
    void HorizontalLines(int Y, int X1, int X2, const TColor* Colors, int Count);
    // Count vertical lines in the pen's colour (unless the pen is clear) at
    // columns X, X + Step, X + 2 * Step, ..., each from row Y1 towards row
    // Y2, which it stops short of: the pixels of MoveTo(x, Y1), LineTo(x, Y2)
    // for every such x, stored row by row. The pen position is not changed.
    void SpacedVerticalLines(int X, int Step, int Count, int Y1, int Y2);
    // The same across: rows Y, Y + Step, ..., each from column X1 towards X2,
    // as MoveTo(X1, y), LineTo(X2, y) draws it.
    void SpacedHorizontalLines(int Y, int Step, int Count, int X1, int X2);

    // Text in the canvas font; (X, Y) is the top-left of the first character cell.
    void TextOut(int X, int Y, const std::string& Text);
    void TextRect(const TRect& R, int X, int Y, const std::string& Text);
    TSize TextExtent(const std::string& Text);
    // The rectangle (canvas coordinates) that TextOut(X, Y, Text) may change
    // in the canvas font: nothing outside it is drawn. Empty when nothing is.
    TRect TextBounds(int X, int Y, const std::string& Text);
    // Whether a clip that cuts TextOut's text in the canvas font cuts it pixel
    // by pixel, as a bitmap's own edge would (see backend/Text.h).
    bool TextCutByPixel(const std::string& Text);
    int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
    int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

    // Device pixels a side of each canvas pixel: lines and fills cover whole
    // blocks, text and stretched pictures are drawn at the device's resolution.
    // A bitmap painted off-screen and then drawn here is best made at this
    // scale. Throws, as drawing does, when the canvas has no pixels.
    int Scale() const { return Target().Scale; }
    // The same in eighths, for a canvas shown at a fractional scale (a light
    // host's item): edges are rounded to device pixels, see DeviceEdge.
    int ScaleEighths() const { return TargetEighths(Target()); }

protected:
    // The pixels to draw on; throws when the canvas has none.
    virtual TDrawTarget Target() const = 0;
    // Told after a primitive changed pixels of R (canvas coordinates).
    virtual void Changed(const TRect& R);

private:
    void fillClipped(const TDrawTarget& t, long long X1, long long Y1, long long X2, long long Y2, std::uint32_t Pixel);

    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    TPoint FPenPos;
};

// ---------------------------------------------------------------- graphics

class KVT_PLATFORM_EXPORT TGraphic : public TPersistent {
    KVT_CLASS(TGraphic, TPersistent)
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    virtual void LoadFromFile(const std::string& FileName) = 0;
    // Device pixels a side of each of the Width x Height pixels.
    virtual int Scale() const { return 1; }
    // The same in eighths (see DeviceEdge); the whole Scale unless fractional.
    virtual int ScaleEighths() const { return Scale() * ScaleEighthsOne; }
    // Source pixels (0xAARRGGBB, Height * Scale rows of Width * Scale pixels,
    // DeviceEdge(Height) rows of DeviceEdge(Width) at a fractional scale)
    // for Draw and StretchDraw.
    virtual const std::uint32_t* PixelData() const = 0;
    // Names the graphic's present pixels: a new id, never given before to any
    // graphic, whenever its size or pixels may have changed; 0 when unknown.
    // StretchDraw keeps a stretched picture under it.
    virtual std::uint64_t ContentId() const { return 0; }
};

// Keeps a canvas's pen (colour, width, style), brush (colour, style) and font
// colour for one scope and puts them back when it ends, whichever way it
// ends, so that a routine that changes them leaves nothing to compensate.
class KVT_PLATFORM_EXPORT TCanvasStateSaver {
public:
    explicit TCanvasStateSaver(TCanvas* Canvas)
        : FCanvas(Canvas), FPenColor(Canvas->Pen()->Color()), FPenWidth(Canvas->Pen()->Width()),
          FPenStyle(Canvas->Pen()->Style()), FBrushColor(Canvas->Brush()->Color()),
          FBrushStyle(Canvas->Brush()->Style()), FFontColor(Canvas->Font()->Color())
    {
    }
    ~TCanvasStateSaver()
    {
        FCanvas->Pen()->SetColor(FPenColor);
        FCanvas->Pen()->SetWidth(FPenWidth);
        FCanvas->Pen()->SetStyle(FPenStyle);
        FCanvas->Brush()->SetColor(FBrushColor);
        FCanvas->Brush()->SetStyle(FBrushStyle);
        FCanvas->Font()->SetColor(FFontColor);
    }
    TCanvasStateSaver(const TCanvasStateSaver&) = delete;
    TCanvasStateSaver& operator=(const TCanvasStateSaver&) = delete;

private:
    TCanvas* FCanvas;
    TColor FPenColor;
    int FPenWidth;
    TPenStyle FPenStyle;
    TColor FBrushColor;
    TBrushStyle FBrushStyle;
    TColor FFontColor;
};

class TBitmapCanvas;

class KVT_PLATFORM_EXPORT TBitmap : public TGraphic {
    KVT_CLASS(TBitmap, TGraphic)
public:
    // Largest bitmap that may be had: bigger sizes fail with EOutOfResources.
    // Both count device pixels.
    static constexpr long long MaxPixels = 1LL << 26;
    static constexpr int MaxDimension = 65535;
    static constexpr int MaxScale = 4;

    TBitmap();
    ~TBitmap() override;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    // Negative sizes count as 0. Pixels inside both sizes are kept; new ones are white.
    void SetSize(int Width, int Height);
    // SetSize for a caller that paints every pixel before any is read: the
    // pixels of an empty bitmap's new size are left as they come (a reused
    // buffer keeps what it held), which spares filling them white. A bitmap
    // that is not empty is sized as SetSize does.
    void SetSizeUnfilled(int Width, int Height);
    // Device pixels a side of each pixel, 1 to MaxScale (other values are
    // brought into that range); Width and Height and every canvas coordinate
    // stay as they are. A picture held is kept, each pixel taken from the one
    // at its place before. Fails with EOutOfResources, changing nothing, when
    // the device pixels would pass the size limits.
    int Scale() const override { return FScale; }
    void SetScale(int Value);
    // A scale that may be fractional, in eighths, 8 to MaxScale * 8 (other
    // values are brought into that range), as SetScale otherwise; Scale is
    // then its whole part. Device sides are DeviceEdge(Width) x
    // DeviceEdge(Height).
    int ScaleEighths() const override { return FEighths; }
    void SetScaleEighths(int Value);
    TCanvas* Canvas() const;
    // Where the canvas's (0, 0) lies on the bitmap, (0, 0) unless set. With
    // (0, -100) the canvas's row 100 is the bitmap's first row, so that a
    // bitmap can take a part of a larger picture in the picture's own
    // coordinates. Only the canvas moves: the pixels, and Draw of the bitmap
    // on another canvas, stay as they are.
    TPoint CanvasOrigin() const { return FCanvasOrigin; }
    void SetCanvasOrigin(TPoint Value) { FCanvasOrigin = Value; }

    // Loads a Windows bitmap file, one file pixel a pixel at scale 1. Fails
    // with EFOpenError when the file cannot be read and EInvalidGraphic when it
    // is no valid bitmap; the picture is unchanged then.
    void LoadFromFile(const std::string& FileName) override;
    void LoadFromMemory(const std::uint8_t* Data, std::size_t Size);
    // Writes the picture as a Windows bitmap file (24 bits a pixel, rows bottom
    // up). Fails with EFCreateError when the file cannot be written.
    void SaveToFile(const std::string& FileName) const;
    // Writes the picture as a PNG file, encoded by the backend. Fails with
    // EFCreateError when the file cannot be written and EInvalidGraphic when
    // the bitmap is empty or cannot be encoded.
    void SaveToPngFile(const std::string& FileName) const;
    void Assign(TPersistent* Source) override;

    const std::uint32_t* PixelData() const override { return FPixels.data(); }
    // Write access: the pixels may change, so they get a new content id.
    std::uint32_t* PixelData()
    {
        touched();
        return FPixels.data();
    }
    std::uint64_t ContentId() const override { return FContentId; }

private:
    int FWidth = 0;
    int FHeight = 0;
    int FScale = 1;
    int FEighths = ScaleEighthsOne;
    TPoint FCanvasOrigin;
    std::vector<std::uint32_t> FPixels;
    mutable std::unique_ptr<TBitmapCanvas> FCanvas;

    void resize(int Width, int Height, bool Fill);
    void touched();
    std::uint64_t FContentId = 0;
};

// Whether a Width x Height picture is within what a TBitmap may hold; sides
// below zero count as zero.
inline bool FitsPaintLimit(int Width, int Height)
{
    const long long width = std::max(Width, 0), height = std::max(Height, 0);
    return width <= TBitmap::MaxDimension && height <= TBitmap::MaxDimension && width * height <= TBitmap::MaxPixels;
}

// Fails with EOutOfResources naming What (a control, a window) when a picture
// of its size is beyond the limit.
KVT_PLATFORM_EXPORT void CheckPaintSize(std::string_view What, int Width, int Height);
