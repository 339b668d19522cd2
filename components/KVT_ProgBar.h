#pragma once
/// @file
/// TProgBar, the pack's progress bar, and its helpers.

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

namespace kvt {
struct ProgBarPaintState;
struct ProgBarGradient;
} // namespace kvt

/// How a gradient bar takes its colours from the colour map.
enum TColorMapping : std::uint8_t {
    cgmCover,   ///< The map spans the whole inner rectangle and the bar uncovers it.
    cgmStretch, ///< The whole map is squeezed into the bar's own length.
    cgmMove     ///< As cgmCover, shifted so that the leading line always shows ColorMax.
};
/// The value names of TColorMapping, as stored definitions write them.
KVT_COMPONENTS_EXPORT const TEnumInfo& EnumInfo(TColorMapping);

/// Called before the value text is drawn, with the bar and the text; the
/// handler may change the text.
using TBeforeShowValueEvent = std::function<void(TObject* Sender, std::string& ValueText)>;

/// Raised when a bar's timer cannot be started; the message names the bar.
KVT_DECLARE_EXCEPTION(EROZEruvIvi, EKVTError);

/// Mixes two colours channel by channel: (Color2 - Color1) x Fraction +
/// Color1, truncated. System colours are not resolved: their low bytes count
/// as channels. Fraction is limited to 0..1 (not a number counts as 0).
KVT_COMPONENTS_EXPORT TColor InterpolateColor(TColor Color1, TColor Color2, double Fraction);

/// Text of Value in a field of |FieldWidth| characters (zero-filled when the width
/// is negative): fixed with DecimalsCode decimals when it is 0 or more, exponent
/// form with a four-digit (-1 and other negatives) or two-digit (-2) exponent.
KVT_COMPONENTS_EXPORT std::string FormatNumber(int FieldWidth, int DecimalsCode, long double Value);

/// The value text a TextFormat asks for: %v the value, %p the percentage of
/// the range (Value - Min) / (Max - Min) x 100 ("0" when Max equals Min), %m
/// Max, %n Min, each as FormatNumber writes it with DecimalsCode, and %% a
/// percent sign. Any other % and the character after it stay as they stand.
KVT_COMPONENTS_EXPORT std::string FormatValueText(const std::string& TextFormat, int DecimalsCode, double Value,
                                                  double Min, double Max);

/// A progress bar drawn with a colour gradient over a colour or a stretched
/// picture, with two frames, a grid and a turnable value text; it can also
/// count on its own on a timer.
///
/// The bar is a graphic control: it draws onto its parent's surface, so it
/// needs a parent before most property writes. A write that changes what the
/// bar shows repaints it at once; a write of the value already held does
/// nothing, except where a property says otherwise. Value is never clamped to
/// Min and Max. Painting fails (EZeroDivide or EInvalidOp) when Max equals
/// Min, and that error reaches the writer's caller.
class KVT_COMPONENTS_EXPORT TProgBar : public TGraphicControl {
    KVT_CLASS(TProgBar, TGraphicControl)
public:
    /// The number of colour map entries: 0 is ColorMin, 1023 is ColorMax.
    static constexpr int ColorMapSize = 1024;
    /// The automatic increment's timer on the bar's hidden window.
    static constexpr win32::UINT_PTR TimerId = 1;
    /// The busy block's timer on the same hidden window.
    static constexpr win32::UINT_PTR BusyTimerId = 2;
    /// Milliseconds between two steps of the busy block.
    static constexpr int BusyInterval = 40;
    /// Steps of the busy block from the base to the leading edge (as many again lead back).
    static constexpr int BusyStepsPerTravel = 50;

    /// Makes a bar of 300 x 28 pixels owned by AOwner, with its hidden timer
    /// window; it paints nothing until it has a parent and a write asks.
    explicit TProgBar(TComponent* AOwner);
    /// Releases the timer window (ending its timers) and the picture.
    ~TProgBar() override;

    /// From another TProgBar: takes its look, value, range, colour map,
    /// picture and value text settings, but not its automatic increment (no
    /// timer starts or stops) nor its name, place, size or font. From anything
    /// else: the framework's Assign (EConvertError unless Source can assign
    /// itself to a bar).
    void Assign(TPersistent* Source) override;
    /// Paints once the stored properties are all in.
    void Loaded() override;
    /// Draws the whole bar off-screen and copies it onto its parent's surface.
    void Paint() override;
    /// The framework's MouseMove (raises OnMouseMove), nothing more.
    void MouseMove(TShiftState Shift, int X, int Y) override;
    /// A progress bar named by the text it shows, with Value between Min and Max.
    TAccessibleInfo AccessibleInfo() const override;

    /// @name Published properties
    /// Writes repaint unless a property says otherwise.
    ///@{
    /// `AutoInc`: while true the bar adds AutoIncStep to Value every RepeatInterval ms, after a first delay of
    /// StartInterval ms, and raises OnAutoInc after each step. False by default.
    bool AutoInc() const { return FAutoInc; }
    /// Writes AutoInc().
    void SetAutoInc(bool Value);
    /// `AutoIncStep`: what each automatic step adds to Value, 1 by default; may be negative. A write of 0 is ignored;
    /// no repaint.
    double AutoIncStep() const { return FAutoIncStep; }
    /// Writes AutoIncStep().
    void SetAutoIncStep(double Value);
    /// `BackGroundImg`: the Windows bitmap file stretched over the inner rectangle; empty (the default) shows
    /// ColorBackGnd. Every write loads the file and repaints; a file that cannot be loaded keeps the previous name and
    /// picture, without an error.
    const std::string& BackGroundImg() const { return FBackGroundImg; }
    /// Writes BackGroundImg().
    void SetBackGroundImg(const std::string& Value);
    /// `ColorBackGnd`: the inner rectangle's colour when no picture is shown, clSilver by default.
    TColor ColorBackGnd() const { return FColorBackGnd; }
    /// Writes ColorBackGnd().
    void SetColorBackGnd(TColor Value);
    /// `ColorMapMode`: how a gradient bar takes its colours from the colour map, cgmStretch by default.
    TColorMapping ColorMapMode() const { return FColorMapMode; }
    /// Writes ColorMapMode().
    void SetColorMapMode(TColorMapping Value);
    /// `ColorGrid`: the colour of the grid lines, clBlack by default.
    TColor ColorGrid() const { return FColorGrid; }
    /// Writes ColorGrid().
    void SetColorGrid(TColor Value);
    /// `ColorMargin`: the colour of the margins around the inner rectangle, clSilver by default.
    TColor ColorMargin() const { return FColorMargin; }
    /// Writes ColorMargin().
    void SetColorMargin(TColor Value);
    /// `ColorScheme`: the frames' shadow and light colours, csBWG by default; a write sets FrameShadowColor() and
    /// FrameLightColor().
    TColorScheme ColorScheme() const { return FColorScheme; }
    /// Writes ColorScheme().
    void SetColorScheme(TColorScheme Value);
    /// `ColorMin`: colour map entry 0, where the gradient starts (clBlue by default). Every write, also of the same
    /// colour, rebuilds entries 1 to 1022 between ColorMin and ColorMax and repaints.
    TColor ColorMin() const { return FColorMap[0]; }
    /// Writes ColorMin().
    void SetColorMin(TColor Value);
    /// `ColorMax`: colour map entry 1023, where the gradient ends (clRed by default). Every write, also of the same
    /// colour, rebuilds entries 1 to 1022 and repaints.
    TColor ColorMax() const { return FColorMap[ColorMapSize - 1]; }
    /// Writes ColorMax().
    void SetColorMax(TColor Value);
    /// `FrameStyleOuter`: the frame along the control's edge, fsRaised by default.
    TFrameStyle FrameStyleOuter() const { return FFrameStyleOuter; }
    /// Writes FrameStyleOuter().
    void SetFrameStyleOuter(TFrameStyle Value);
    /// `FrameStyleInner`: the frame around the inner rectangle, fsLowered by default.
    TFrameStyle FrameStyleInner() const { return FFrameStyleInner; }
    /// Writes FrameStyleInner().
    void SetFrameStyleInner(TFrameStyle Value);
    /// `GridDist`: the grid's spacing in pixels; no grid unless it exceeds 1 (0 by default).
    int GridDist() const { return FGridDist; }
    /// Writes GridDist().
    void SetGridDist(int Value);
    /// `MarginBottom`: pixels between the bottom edge and the inner rectangle, 4 by default; not clamped.
    int MarginBottom() const { return FMarginBottom; }
    /// Writes MarginBottom().
    void SetMarginBottom(int Value);
    /// `MarginLeft`: pixels between the left edge and the inner rectangle, 4 by default; not clamped.
    int MarginLeft() const { return FMarginLeft; }
    /// Writes MarginLeft().
    void SetMarginLeft(int Value);
    /// `MarginRight`: pixels between the right edge and the inner rectangle, 4 by default; not clamped.
    int MarginRight() const { return FMarginRight; }
    /// Writes MarginRight().
    void SetMarginRight(int Value);
    /// `MarginTop`: pixels between the top edge and the inner rectangle, 4 by default; not clamped.
    int MarginTop() const { return FMarginTop; }
    /// Writes MarginTop().
    void SetMarginTop(int Value);
    /// `Max`: the value at which the bar is full, 100 by default. Not a number is never stored.
    double Max() const { return FMax; }
    /// Writes Max().
    void SetMax(double Value);
    /// `Min`: the value at which the bar is empty, 0 by default; may exceed Max. Not a number is never stored.
    double Min() const { return FMin; }
    /// Writes Min().
    void SetMin(double Value);
    /// `Direction`: the edge from which the bar grows, dirRightward by default.
    TDirection Direction() const { return FDirection; }
    /// Writes Direction().
    void SetDirection(TDirection Value);
    /// `RepeatInterval`: milliseconds between automatic steps, 700 by default; values below 10 become 10.
    int RepeatInterval() const { return FRepeatInterval; }
    /// Writes RepeatInterval().
    void SetRepeatInterval(int Value);
    /// `ShowColorGradient`: a gradient bar from the colour map (true) or a solid bar in ColorMin (false, the default).
    bool ShowColorGradient() const { return FShowColorGradient; }
    /// Writes ShowColorGradient().
    void SetShowColorGradient(bool Value);
    /// `StartInterval`: milliseconds before the first automatic step, 1500 by default; values below 10 become 10.
    int StartInterval() const { return FStartInterval; }
    /// Writes StartInterval().
    void SetStartInterval(int Value);
    /// `TextAlignment`: which point of the value text lies at its anchor (TextPosX, TextPosY), taCenter by default.
    TAlignment TextAlignment() const { return FTextAlignment; }
    /// Writes TextAlignment().
    void SetTextAlignment(TAlignment Value);
    /// `TextAngle`: the value text's counter-clockwise turn in degrees, clamped to 0..360; always repaints.
    int TextAngle() const { return FTextAngle; }
    /// Writes TextAngle().
    void SetTextAngle(int Value);
    /// `TextDecPlaces`: the value text's decimals, clamped to -2..10 (negative: exponent form, as FormatNumber writes
    /// it); always repaints.
    int TextDecPlaces() const { return FTextDecPlaces; }
    /// Writes TextDecPlaces().
    void SetTextDecPlaces(int Value);
    /// `TextPosX`: x of the value text's anchor, clamped to 0..Width at the time of the write, 14 by default; always
    /// repaints.
    int TextPosX() const { return FTextPosX; }
    /// Writes TextPosX().
    void SetTextPosX(int Value);
    /// `TextPosY`: y of the value text's anchor, clamped to 0..Height at the time of the write, 14 by default; always
    /// repaints.
    int TextPosY() const { return FTextPosY; }
    /// Writes TextPosY().
    void SetTextPosY(int Value);
    /// `TextVisible`: whether the value text is drawn, true by default; always repaints.
    bool TextVisible() const { return FTextVisible; }
    /// Writes TextVisible().
    void SetTextVisible(bool Value);
    /// `Value`: the value shown, 10 by default; not clamped to Min and Max. Not a number is never stored.
    double Value() const { return FValue; }
    /// Writes Value().
    void SetValue(double Value);
    /// `OnAutoInc`: called with the bar after each automatic step; unassigned by default.
    const TNotifyEvent& OnAutoInc() const { return FOnAutoInc; }
    /// Writes OnAutoInc().
    void SetOnAutoInc(TNotifyEvent Handler);
    /// `OnShowValue`: called before the value text is drawn and may change it; unassigned by default. A write repaints
    /// nothing.
    const TBeforeShowValueEvent& OnShowValue() const { return FOnShowValue; }
    /// Writes OnShowValue().
    void SetOnShowValue(TBeforeShowValueEvent Handler);
    ///@}

    /// @name Extensions
    /// At their defaults (false, empty) the bar is drawn as without them.
    ///@{

    /// `Busy`: while true, a block a fifth of the bar long travels from the
    /// bar's base to its leading edge and back (50 steps each way, one every
    /// BusyInterval ms) in place of the bar, with no value text; Min, Max and
    /// Value are not read. False by default.
    bool Busy() const { return FBusy; }
    /// Writes Busy().
    void SetBusy(bool Value);
    /// `TextFormat`: the value text as a pattern for FormatValueText (%v the
    /// value, %p the percentage of the range, %m Max, %n Min, %% a percent
    /// sign). Empty, the default, shows the plain value.
    const std::string& TextFormat() const { return FTextFormat; }
    /// Writes TextFormat().
    void SetTextFormat(const std::string& Value);
    ///@}

    /// `OnValueChange` (not published, unassigned by default): raised after
    /// each change of Value (a write, an automatic step, Assign), before the repaint.
    const TNotifyEvent& OnValueChange() const { return FOnValueChange; }
    /// Writes OnValueChange().
    void SetOnValueChange(TNotifyEvent Handler) { FOnValueChange = std::move(Handler); }
    /// The value text the bar's last paint drew, as OnShowValue left it; empty
    /// until the bar has drawn its text. Reading it runs no handler.
    const std::string& ValueText() const { return FShownValueText; }

    /// Writes colour map entry Index, with no repaint (the caller repaints when
    /// done). Indices outside 0..1023 are ignored.
    void SetColorMap(int Index, TColor Color);

    /// @name State that is not published, readable for the bar's users
    ///@{

    /// The darkest frame colour, clBlack; only Assign changes it.
    TColor FrameDarkColor() const { return FFrameDarkColor; }
    /// The frames' shadow colour, set by ColorScheme.
    TColor FrameShadowColor() const { return FFrameShadowColor; }
    /// The frames' light colour, set by ColorScheme.
    TColor FrameLightColor() const { return FFrameLightColor; }
    /// True while the automatic increment waits out StartInterval.
    bool StartPhase() const { return FStartPhase; }
    /// The hidden window that receives the bar's timer messages.
    win32::HWND TimerWindow() const { return FTimerWindow; }
    /// The picture loaded from BackGroundImg, owned by the bar.
    TBitmap* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
    /// Entry Index of the colour map (for inspection; Index is clamped to 0..1023).
    TColor ColorMapEntry(int Index) const;
    /// Steps the busy block has taken since Busy was switched on, 0 to 99:
    /// steps 0 to 50 lead out to the leading edge, 51 to 99 back to the base.
    int BusyStep() const { return FBusyStep; }
    ///@}

protected:
    /// Assigns the bar to Dest when Dest is a TProgBar whose class the bar is
    /// an instance of; otherwise the framework's AssignTo.
    void AssignTo(TPersistent* Dest) override;
    /// One automatic step: ends the start delay, steps the value, reports it.
    virtual void TimerTick();

private:
    // Paint steps, in order: every value the paint reads, the value text
    // (where OnShowValue runs), then the picture: straight on the surface,
    // or off screen whole or in bands.
    using PaintState = kvt::ProgBarPaintState;
    // The size checked, the inner rectangle and the bar on it: what can fail.
    void placeOnAxis(PaintState& S) const;
    PaintState takePaintState();
    // The bar rectangle; fails when Max equals Min.
    void placeBar(PaintState& S) const;
    // Busy mode: the block in place of the bar.
    void placeBusyBlock(PaintState& S) const;
    // The colours of the gradient's visible lines.
    void placeGradient(PaintState& S) const;
    bool showsValueText() const;
    std::string formattedValueText() const;
    // Gives the canvas the text's font, lets OnShowValue change the text, places
    // it; false when the handler freed the bar.
    bool showValueText(TCanvas* Canvas, PaintState& S);
    // Lets OnShowValue change Text and keeps it as the text shown; false when
    // the handler freed the bar.
    bool settleValueText(std::string& Text);
    // Whether the picture can go straight on the surface with the pixels an
    // off-screen bitmap would give.
    static bool paintsStraight(TControlPaintCanvas& Canvas, const PaintState& S);
    void paintOffScreen(TControlPaintCanvas& Canvas, PaintState& S);
    void paintInBands(TCanvas& Canvas, TBitmap& Bitmap, TBitmap& TextBand, PaintState& S);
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
    // Counts the changes of the map's entries, so that what was taken from
    // them can tell whether it still holds.
    unsigned FColorMapVersion = 0;
    // The gradient's line colours of the last paint, for the next with the
    // same map, mode and lengths. A paint takes them over while it runs (the
    // bar holds none meanwhile, so that a nested paint makes its own and the
    // outer one keeps those it started with) and gives them back at its end.
    mutable std::shared_ptr<kvt::ProgBarGradient> FGradientLines;
    std::shared_ptr<const kvt::ProgBarGradient> gradientLines(const PaintState& S, long long First,
                                                              long long Last) const;
    void keepGradientLines(PaintState& S) const;
    // Replaced, never changed in place, so that a paint keeps the picture it
    // started with.
    std::shared_ptr<TBitmap> FBackgroundBitmap;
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
    std::string FShownValueText;
};

/// Registers the progress bar's class and published properties for stored
/// definitions (RegisterKvtPack() calls it).
KVT_COMPONENTS_EXPORT void RegisterProgBar();
