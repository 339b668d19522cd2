#pragma once
// Shared pieces of the backend's widgets. Included only inside this folder.

#include <algorithm>
#include <string>
#include <string_view>

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "Forms.h"
#include "Graphics.h"
#include "KvtPlatformExport.h"
#include "backend/Backend.h"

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

// The QWidget behind a native control (forms included), or null.
KVT_PLATFORM_INTERNAL QWidget* WidgetOf(NativeControl* Native);

// The form whose surface Widget shows, or null when it is no form's widget.
TCustomForm* FormOfWidget(const QWidget* Widget);
// Makes forms' graphic controls visible to assistive technology (once).
void InstallFormAccessibility();
// Names each windowed control without a caption of its own by the label
// beside it, unless someone else has named it.
void NameByLabels(const TCustomForm* Form);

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

// Qt's styles paint a control's face through pixmaps of its whole size, so a
// control beyond the bitmap limit would allocate without bound. Its paint
// events are refused instead, each with EOutOfResources handed to the
// application as any failing paint is. The control's own size is checked
// (the widget's is at most that, Qt cutting it at QWIDGETSIZE_MAX).
class PaintSizeGuard final : public QObject {
public:
    PaintSizeGuard(QWidget* Widget, TControl* Control) : QObject(Widget), FControl(Control) {}

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        const int width = std::max(FControl->Width(), 0), height = std::max(FControl->Height(), 0);
        if (FitsPaintLimit(width, height))
            return false;
        guarded(FControl, [&] { CheckPaintSize(FControl->DisplayName(), width, height); });
        return true;
    }

private:
    TControl* FControl;
};

// A native control that is one QWidget. The widget is owned here; it is
// taken out of its Qt parent first so Qt never deletes it behind our back.
// With a Control its painting is bounded by PaintSizeGuard.
class NativeWidget : public NativeControl {
public:
    explicit NativeWidget(QWidget* Widget, TControl* Control = nullptr) : FWidget(Widget)
    {
        if (Control != nullptr)
            Widget->installEventFilter(new PaintSizeGuard(Widget, Control));
    }
    ~NativeWidget() override
    {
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
        const bool visible = FVisible;
        FWidget->setParent(WidgetOf(Parent));
        FWidget->setVisible(visible && Parent != nullptr);
    }
    void SetBounds(int Left, int Top, int Width, int Height) override
    {
        FWidget->setGeometry(QtGeometry(Left, Top, Width, Height));
    }
    void SetVisible(bool Visible) override
    {
        FVisible = Visible;
        FWidget->setVisible(Visible && FWidget->parentWidget() != nullptr);
    }
    void SetEnabled(bool Enabled) override { FWidget->setEnabled(Enabled); }
    void SetFontFrom(const ::TFont& Font) override { FWidget->setFont(QtFontFor(Font)); }
    void SetColor(std::int32_t) override {}
    void Update() override { FWidget->update(); }
    void Repaint() override { FWidget->repaint(); }

    QWidget* Widget() const { return FWidget; }

private:
    QPointer<QWidget> FWidget;
    bool FVisible = true;
};

} // namespace kvt::backend
