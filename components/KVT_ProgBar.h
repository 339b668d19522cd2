#pragma once
// TProgBar: a progress bar drawn with a colour gradient over a colour or a
// stretched picture, with two frames, a grid and a (rotatable) value text,
// which can also count on its own on a timer.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <Controls.h>
#include <Graphics.h>
#include <Win32.h>

#include "KVT_kvtbase.h"
#include "KvtComponentsExport.h"

enum TColorMapping : std::uint8_t { cgmCover, cgmStretch, cgmMove };
KVT_COMPONENTS_EXPORT const TEnumInfo& EnumInfo(TColorMapping);

// Called before the value text is drawn; the handler may change the text.
using TBeforeShowValueEvent = std::function<void(TObject* Sender, std::string& ValueText)>;

KVT_DECLARE_EXCEPTION(EROZEruvIvi, EKVTError);

// Mixes two colours channel by channel (system colours are not resolved:
// their low bytes count as channels). Fraction is limited to 0..1.
KVT_COMPONENTS_EXPORT TColor InterpolateColor(TColor Color1, TColor Color2, double Fraction);

// Text of Value in a field of |FieldWidth| characters (zero-filled when the width
// is negative): fixed with DecimalsCode decimals when it is 0 or more, exponent
// form with a four-digit (-1 and other negatives) or two-digit (-2) exponent.
KVT_COMPONENTS_EXPORT std::string FormatNumber(int FieldWidth, int DecimalsCode, long double Value);

// The value text a TextFormat asks for: %v the value, %p the percentage of
// the range (Value - Min) / (Max - Min) x 100 ("0" when Max equals Min), %m
// Max, %n Min, each as FormatNumber writes it with DecimalsCode, and %% a
// percent sign. Any other % and the character after it stay as they stand.
KVT_COMPONENTS_EXPORT std::string FormatValueText(const std::string& TextFormat, int DecimalsCode, double Value,
                                                  double Min, double Max);

class KVT_COMPONENTS_EXPORT TProgBar : public TGraphicControl {
    KVT_CLASS(TProgBar, TGraphicControl)
public:
    static constexpr int ColorMapSize = 1024;
    static constexpr win32::UINT_PTR TimerId = 1;
    // The busy block's timer on the same hidden window, its period, and the
    // steps from the base to the leading edge (as many again lead back).
    static constexpr win32::UINT_PTR BusyTimerId = 2;
    static constexpr int BusyInterval = 40;
    static constexpr int BusyStepsPerTravel = 50;

    explicit TProgBar(TComponent* AOwner);
    ~TProgBar() override;

    void Assign(TPersistent* Source) override;
    // Paints once the stored properties are all in.
    void Loaded() override;
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // A progress bar named by the text it shows, with Value between Min and Max.
    TAccessibleInfo AccessibleInfo() const override;

    // ---- published properties
    bool AutoInc() const { return FAutoInc; }
    void SetAutoInc(bool Value);
    double AutoIncStep() const { return FAutoIncStep; }
    void SetAutoIncStep(double Value);
    const std::string& BackGroundImg() const { return FBackGroundImg; }
    void SetBackGroundImg(const std::string& Value);
    TColor ColorBackGnd() const { return FColorBackGnd; }
    void SetColorBackGnd(TColor Value);
    TColorMapping ColorMapMode() const { return FColorMapMode; }
    void SetColorMapMode(TColorMapping Value);
    TColor ColorGrid() const { return FColorGrid; }
    void SetColorGrid(TColor Value);
    TColor ColorMargin() const { return FColorMargin; }
    void SetColorMargin(TColor Value);
    TColorScheme ColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);
    TColor ColorMin() const { return FColorMap[0]; }
    void SetColorMin(TColor Value);
    TColor ColorMax() const { return FColorMap[ColorMapSize - 1]; }
    void SetColorMax(TColor Value);
    TFrameStyle FrameStyleOuter() const { return FFrameStyleOuter; }
    void SetFrameStyleOuter(TFrameStyle Value);
    TFrameStyle FrameStyleInner() const { return FFrameStyleInner; }
    void SetFrameStyleInner(TFrameStyle Value);
    int GridDist() const { return FGridDist; }
    void SetGridDist(int Value);
    int MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int Value);
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int Value);
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int Value);
    int MarginTop() const { return FMarginTop; }
    void SetMarginTop(int Value);
    double Max() const { return FMax; }
    void SetMax(double Value);
    double Min() const { return FMin; }
    void SetMin(double Value);
    TDirection Direction() const { return FDirection; }
    void SetDirection(TDirection Value);
    int RepeatInterval() const { return FRepeatInterval; }
    void SetRepeatInterval(int Value);
    bool ShowColorGradient() const { return FShowColorGradient; }
    void SetShowColorGradient(bool Value);
    int StartInterval() const { return FStartInterval; }
    void SetStartInterval(int Value);
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    int TextAngle() const { return FTextAngle; }
    void SetTextAngle(int Value);
    int TextDecPlaces() const { return FTextDecPlaces; }
    void SetTextDecPlaces(int Value);
    int TextPosX() const { return FTextPosX; }
    void SetTextPosX(int Value);
    int TextPosY() const { return FTextPosY; }
    void SetTextPosY(int Value);
    bool TextVisible() const { return FTextVisible; }
    void SetTextVisible(bool Value);
    double Value() const { return FValue; }
    void SetValue(double Value);
    const TNotifyEvent& OnAutoInc() const { return FOnAutoInc; }
    void SetOnAutoInc(TNotifyEvent Handler);
    const TBeforeShowValueEvent& OnShowValue() const { return FOnShowValue; }
    void SetOnShowValue(TBeforeShowValueEvent Handler);
    // Extensions; at their defaults (false, empty) the bar is drawn as without them.
    bool Busy() const { return FBusy; }
    void SetBusy(bool Value);
    const std::string& TextFormat() const { return FTextFormat; }
    void SetTextFormat(const std::string& Value);

    // Not published, unassigned by default: raised after each change of Value
    // (a write, an automatic step, Assign), before the repaint.
    const TNotifyEvent& OnValueChange() const { return FOnValueChange; }
    void SetOnValueChange(TNotifyEvent Handler) { FOnValueChange = std::move(Handler); }
    // The text the bar shows for its value, after OnShowValue.
    std::string ValueText() const;

    // Write-only colour map entry; no repaint. Indices outside 0..1023 are ignored.
    void SetColorMap(int Index, TColor Color);

    // ---- state that is not published, readable for the bar's users
    TColor FrameDarkColor() const { return FFrameDarkColor; }
    TColor FrameShadowColor() const { return FFrameShadowColor; }
    TColor FrameLightColor() const { return FFrameLightColor; }
    bool StartPhase() const { return FStartPhase; }
    win32::HWND TimerWindow() const { return FTimerWindow; }
    TBitmap* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
    // Entry Index of the colour map (for inspection; clamped to 0..1023).
    TColor ColorMapEntry(int Index) const;
    // Steps the busy block has taken since Busy was switched on, 0 to 99:
    // steps 0 to 50 lead out to the leading edge, 51 to 99 back to the base.
    int BusyStep() const { return FBusyStep; }

protected:
    void AssignTo(TPersistent* Dest) override;
    // One automatic step: ends the start delay, steps the value, reports it.
    virtual void TimerTick();
    // The rows of each band in which Paint paints the bar's bitmap (at Scale
    // device pixels a pixel), one band after another, each copied to the
    // canvas before the next; 0, or the height or more, paints the bitmap
    // whole. A bitmap larger than the caches is painted in bands that fit
    // them. Tests override it to hold the two ways against each other.
    virtual int PaintBandRows(int Scale) const;

private:
    // Paint steps, in order.
    struct Geometry;
    struct ValueTextPlacement;
    Geometry computeGeometry() const;
    // The bar rectangle; fails when Max equals Min.
    void placeBar(Geometry& G) const;
    // The colours of the gradient's visible lines.
    void placeGradient(Geometry& G) const;
    // The rows G.paintTop..G.paintBottom of every step but the value text.
    void paintRows(TCanvas* Canvas, const Geometry& G);
    void fillMargin(TCanvas* Canvas, const Geometry& G);
    void drawBackground(TCanvas* Canvas, const Geometry& G);
    void drawSolidBar(TCanvas* Canvas, const Geometry& G);
    void drawGradientBar(TCanvas* Canvas, const Geometry& G);
    void drawGrid(TCanvas* Canvas, const Geometry& G);
    void drawGridLine(TCanvas* Canvas, const Geometry& G, long long p);
    void drawFrames(TCanvas* Canvas, const Geometry& G);
    void drawFrame(TCanvas* Canvas, TFrameStyle Style, int Left, int Right, int Top, int Bottom);
    bool showsValueText() const;
    // Gives the canvas the text's font and asks OnShowValue for the text.
    ValueTextPlacement placeValueText(TCanvas* Canvas) const;
    void drawValueText(TCanvas* Canvas, const ValueTextPlacement& Text);
    // Busy mode: the block in place of the bar, and the grid over it.
    void placeBusyBlock(Geometry& G) const;
    void drawBusyGrid(TCanvas* Canvas, const Geometry& G);
    bool startBusyTimer();
    void busyTick();

    void rebuildColorMap();
    void paintUnlessLoading();
    template <typename T>
    void storeAndPaint(T& Field, T Value);
    void storeNumberAndPaint(double& Field, double Value);

    // Automatic increment.
    void beginStartDelay();
    void beginRepeating();
    void rearmIncrementTimer(bool StartPhase, int Interval);
    void stepValue();
    // Raises OnValueChange when Value differs from Old (two NaNs count as equal).
    void valueChanged(double Old);
    void handleTimerMessage(win32::TMessage& Message);

    win32::HWND FTimerWindow = win32::HWND::Null;
    bool FAutoInc = false;
    TNotifyEvent FOnAutoInc;
    double FAutoIncStep = 1.0;
    int FRepeatInterval = 700;
    int FStartInterval = 1500;
    bool FStartPhase = true;
    TFrameStyle FFrameStyleOuter = fsRaised;
    TFrameStyle FFrameStyleInner = fsLowered;
    double FValue = 10.0;
    double FMax = 100.0;
    double FMin = 0.0;
    TDirection FDirection = dirRightward;
    // The entries between the ends are worked out when first read after a
    // change of an end: a stored layout sets both ends, and each would
    // otherwise interpolate all 1022 of them again.
    mutable std::array<TColor, ColorMapSize> FColorMap{};
    mutable bool FColorMapStale = false;
    TColor FColorMapFrom = 0, FColorMapTo = 0; // the ends the stale entries run between
    void flushColorMap() const;
    std::unique_ptr<TBitmap> FBackgroundBitmap;
    TColor FColorMargin = clSilver;
    TColor FColorBackGnd = clSilver;
    bool FShowColorGradient = false;
    TColor FColorGrid = clBlack;
    int FGridDist = 0;
    TColor FFrameDarkColor = clBlack;
    TColor FFrameShadowColor = clGray;
    TColor FFrameLightColor = clWhite;
    TColorScheme FColorScheme = csBWG;
    TColorMapping FColorMapMode = cgmStretch;
    int FMarginLeft = 4;
    int FMarginRight = 4;
    int FMarginTop = 4;
    int FMarginBottom = 4;
    std::string FBackGroundImg;
    int FTextPosX = 14;
    int FTextPosY = 14;
    int FTextDecPlaces = 0;
    int FTextAngle = 0;
    TAlignment FTextAlignment = taCenter;
    TBeforeShowValueEvent FOnShowValue;
    bool FTextVisible = true;
    bool FBusy = false;
    int FBusyStep = 0;
    std::string FTextFormat;
    TNotifyEvent FOnValueChange;
};

// Registers the progress bar's class and published properties.
KVT_COMPONENTS_EXPORT void RegisterProgBar();
