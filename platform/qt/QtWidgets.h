#pragma once
// Shared pieces of the backend's widgets. Included only inside this folder.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "Forms.h"
#include "Graphics.h"
#include "KvtPlatformExport.h"
// The Qt layers (widgets, Qt Quick) speak the contract through this header
// alone; a direct include of it from them still fails.
#define KVT_BACKEND_THROUGH_QT_SIDE
#include "backend/Backend.h"
#undef KVT_BACKEND_THROUGH_QT_SIDE

namespace kvt::backend {

// Runs framework code from a Qt event or signal; what escapes goes to the
// application's handler, since nothing may unwind through Qt's event loop.
template <typename F>
void guarded(TObject* Sender, F&& f)
{
    try {
        f();
    } catch (...) {
        Application->HandleException(Sender);
    }
}

// Where the errors of an adopted widget's control go instead of the
// application's handler: its maker's own report. Empty: the handler.
using ErrorReport = std::function<void(const std::string& Message)>;

template <typename F>
void guarded(TObject* Sender, const ErrorReport& Report, F&& f)
{
    if (!Report) {
        guarded(Sender, std::forward<F>(f));
        return;
    }
    try {
        f();
    } catch (const std::exception& e) {
        Report(e.what());
    } catch (...) {
        Report("Unknown exception");
    }
}

// The QWidget behind a native control (forms included), or null.
KVT_PLATFORM_INTERNAL QWidget* WidgetOf(NativeControl* Native);

// The form whose surface Widget shows, or null when it is no form's widget.
TCustomForm* FormOfWidget(const QWidget* Widget);
// Makes forms' graphic controls visible to assistive technology (once).
void InstallFormAccessibility();
// Names each windowed control without a caption of its own by the label
// beside it, unless someone else has named it.
void NameByLabels(const TCustomForm* Form);

// System colour Index (0..30) as Palette's Group shows it; none for an index
// the palette has no role for.
KVT_PLATFORM_INTERNAL std::optional<std::int32_t> PaletteSysColor(const QPalette& Palette, QPalette::ColorGroup Group,
                                                                  int Index);

// The colour group Widget draws in: disabled, inactive (its window is not the
// active one) or active, as Qt's styles choose it.
inline QPalette::ColorGroup ColorGroupOf(const QWidget* Widget)
{
    if (!Widget->isEnabled())
        return QPalette::Disabled;
    return Widget->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

// System colours from one palette and group, for drawing that shows inside a
// widget with a palette of its own.
class PaletteColors final : public TSysColorSource {
public:
    PaletteColors(const QPalette& Palette, QPalette::ColorGroup Group) : FPalette(Palette), FGroup(Group) {}
    bool SysColor(int Index, TColor& Color) const override
    {
        const auto c = PaletteSysColor(FPalette, FGroup, Index);
        if (c)
            Color = *c;
        return c.has_value();
    }

private:
    QPalette FPalette;
    QPalette::ColorGroup FGroup;
};

// A Qt font for a framework font (face substitution, pixel height, style).
KVT_PLATFORM_INTERNAL QFont QtFontFor(const ::TFont& Font);
QColor QtColor(TColor Color);

// A control's bounds as Qt can hold them: sizes within 0..QWIDGETSIZE_MAX and
// corners within +-2^30, so that Qt's own right = left + width - 1 cannot wrap.
inline QRect QtGeometry(int Left, int Top, int Width, int Height)
{
    constexpr int farthest = 1 << 30;
    return {std::clamp(Left, -farthest, farthest), std::clamp(Top, -farthest, farthest),
            std::clamp(Width, 0, QWIDGETSIZE_MAX), std::clamp(Height, 0, QWIDGETSIZE_MAX)};
}

// A rectangle's size from its edges, each side within 0..QWIDGETSIZE_MAX.
// With a scale factor of 0 or NaN Qt hands out rectangles whose far edge is
// at INT_MAX, where its own width() and height() overflow.
inline QSize QtSize(const QRect& R)
{
    const auto side = [](int First, int Last) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(Last) - First + 1, 0, QWIDGETSIZE_MAX));
    };
    return {side(R.left(), R.right()), side(R.top(), R.bottom())};
}
inline QSize QtSize(const QWidget* Widget) { return QtSize(Widget->geometry()); }

// A device pixel ratio as the framework takes it: a finite number within
// 1/64..64; anything else (0, NaN, infinities) counts as 1.
inline qreal QtDeviceRatio(qreal Ratio)
{
    if (!std::isfinite(Ratio) || Ratio <= 0)
        return 1;
    return std::clamp<qreal>(Ratio, 1.0 / 64, 64);
}
// The whole device scale a surface takes for Ratio: fractions round down,
// Qt scales what is left over.
inline int QtDeviceScale(qreal Ratio)
{
    const qreal ratio = QtDeviceRatio(Ratio);
    return ratio >= TBitmap::MaxScale ? TBitmap::MaxScale : std::max(1, static_cast<int>(ratio));
}
// The scale in eighths a light host's surface takes for Ratio (1.5 is 12):
// the nearest eighth, 8 to TBitmap::MaxScale * 8.
inline int QtDeviceEighths(qreal Ratio)
{
    const qreal eighths = std::round(QtDeviceRatio(Ratio) * ScaleEighthsOne);
    return static_cast<int>(std::clamp<qreal>(eighths, ScaleEighthsOne, TBitmap::MaxScale * ScaleEighthsOne));
}

// Qt's styles paint a control's face through pixmaps of its whole size, so a
// control beyond the bitmap limit would allocate without bound. Its paint
// events are refused instead, each with EOutOfResources handed to the
// application as any failing paint is. The control's own size is checked
// (the widget's is at most that, Qt cutting it at QWIDGETSIZE_MAX).
class PaintSizeGuard final : public QObject {
public:
    PaintSizeGuard(QWidget* Widget, TControl* Control, ErrorReport Report)
        : QObject(Widget), FControl(Control), FReport(std::move(Report))
    {
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        const int width = std::max(FControl->Width(), 0), height = std::max(FControl->Height(), 0);
        if (FitsPaintLimit(width, height))
            return false;
        guarded(FControl, FReport, [&] { CheckPaintSize(FControl->DisplayName(), width, height); });
        return true;
    }

private:
    TControl* FControl;
    ErrorReport FReport;
};

// A native control that is one QWidget. The widget is owned here; it is
// taken out of its Qt parent first so Qt never deletes it behind our back.
// With a Control its painting is bounded by PaintSizeGuard.
// An adopted widget stays its maker's: its parent, geometry, visibility and
// life are the maker's own, and the framework's pushes of them do nothing.
class NativeWidget : public NativeControl {
public:
    enum class Ownership { Owned, Adopted };

    explicit NativeWidget(QWidget* Widget, TControl* Control = nullptr, Ownership Own = Ownership::Owned,
                          ErrorReport Report = nullptr)
        : FWidget(Widget), FAdopted(Own == Ownership::Adopted)
    {
        if (Control != nullptr) {
            FGuard = new PaintSizeGuard(Widget, Control, std::move(Report));
            Widget->installEventFilter(FGuard);
        }
    }
    ~NativeWidget() override
    {
        if (FAdopted) {
            delete FGuard.data(); // it calls back the control, which goes now
            return;
        }
        if (FWidget) {
            // Once the application object is gone a widget can no longer
            // become a window of its own; deleting it still takes it out.
            if (QCoreApplication::instance() != nullptr)
                FWidget->setParent(nullptr);
            delete FWidget.data();
        }
    }

    void SetParent(NativeControl* Parent) override
    {
        if (FAdopted)
            return;
        const bool visible = FVisible;
        FWidget->setParent(WidgetOf(Parent));
        FWidget->setVisible(visible && Parent != nullptr);
    }
    void SetBounds(int Left, int Top, int Width, int Height) override
    {
        if (!FAdopted)
            FWidget->setGeometry(QtGeometry(Left, Top, Width, Height));
    }
    void SetVisible(bool Visible) override
    {
        if (FAdopted)
            return;
        FVisible = Visible;
        FWidget->setVisible(Visible && FWidget->parentWidget() != nullptr);
    }
    void SetEnabled(bool Enabled) override
    {
        // An adopted widget disabled with its Qt parent is not disabled on its own.
        if (!FAdopted || FWidget->isEnabled() != Enabled)
            FWidget->setEnabled(Enabled);
    }
    void SetFontFrom(const ::TFont& Font) override { FWidget->setFont(QtFontFor(Font)); }
    void SetColor(std::int32_t) override {}
    void Update() override { FWidget->update(); }
    void Repaint() override { FWidget->repaint(); }

    QWidget* Widget() const { return FWidget; }
    bool Adopted() const { return FAdopted; }

private:
    QPointer<QWidget> FWidget;
    QPointer<PaintSizeGuard> FGuard;
    bool FVisible = true;
    bool FAdopted = false;
};

} // namespace kvt::backend
