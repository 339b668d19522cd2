#pragma once
// Shared pieces of the backend's widgets. Included only inside this folder.

#include <QCoreApplication>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include "Backend.h"
#include "Forms.h"
#include "Graphics.h"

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
QWidget* WidgetOf(NativeControl* Native);

// The form whose surface Widget shows, or null when it is no form's widget.
TCustomForm* FormOfWidget(const QWidget* Widget);
// Makes forms' graphic controls visible to assistive technology (once).
void InstallFormAccessibility();
// Names each windowed control without a caption of its own by the label
// beside it, unless someone else has named it.
void NameByLabels(const TCustomForm* Form);

// A Qt font for a framework font (face substitution, pixel height, style).
QFont QtFontFor(const ::TFont& Font);
QColor QtColor(TColor Color);

// A native control that is one QWidget. The widget is owned here; it is
// taken out of its Qt parent first so Qt never deletes it behind our back.
class NativeWidget : public NativeControl {
public:
    explicit NativeWidget(QWidget* Widget) : FWidget(Widget) {}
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
        FWidget->setGeometry(Left, Top, std::max(Width, 0), std::max(Height, 0));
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
