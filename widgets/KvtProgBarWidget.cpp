#include "KvtProgBarWidget.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

#include <ComponentHost.h>
#include <KVT_ProgBar.h>
#include <SafeInt.h>

#include "KvtHost.h"
#include "QtHost.h"

KvtProgBarWidget::KvtProgBarWidget(QWidget* parent) : QWidget(parent)
{
    kvt::widgets::installAccessibility();
    FHost = std::make_unique<TComponentHost>(nullptr);
    FBar = new TProgBar(FHost.get());
    FHost->SetBounds(0, 0, FBar->Width(), FBar->Height());
    FBar->SetParent(FHost.get());
    FSurface = std::make_unique<kvt::backend::WidgetSurface>(this, FHost.get());
    FBar->SetOnValueChange([this](TObject*) {
        const double now = FBar->Value();
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, now);
            QAccessible::updateAccessibility(&event);
        }
        emit valueChanged(now);
    });
    resize(FBar->Width(), FBar->Height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

KvtProgBarWidget::~KvtProgBarWidget()
{
    FBar->SetOnValueChange(nullptr);
    FSurface.reset();
    FHost.reset();
}

double KvtProgBarWidget::value() const { return FBar->Value(); }
double KvtProgBarWidget::minimum() const { return FBar->Min(); }
double KvtProgBarWidget::maximum() const { return FBar->Max(); }
bool KvtProgBarWidget::isTextVisible() const { return FBar->TextVisible(); }
bool KvtProgBarWidget::showGradient() const { return FBar->ShowColorGradient(); }
KvtProgBarWidget::Direction KvtProgBarWidget::direction() const { return static_cast<Direction>(FBar->Direction()); }
QColor KvtProgBarWidget::colorMin() const { return kvt::widgets::toQColor(FBar->ColorMin()); }
QColor KvtProgBarWidget::colorMax() const { return kvt::widgets::toQColor(FBar->ColorMax()); }
QColor KvtProgBarWidget::backgroundColor() const { return kvt::widgets::toQColor(FBar->ColorBackGnd()); }
KvtProgBarWidget::FrameStyle KvtProgBarWidget::frameStyleOuter() const
{
    return static_cast<FrameStyle>(FBar->FrameStyleOuter());
}
KvtProgBarWidget::FrameStyle KvtProgBarWidget::frameStyleInner() const
{
    return static_cast<FrameStyle>(FBar->FrameStyleInner());
}
bool KvtProgBarWidget::busy() const { return FBar->Busy(); }
QString KvtProgBarWidget::textFormat() const { return QString::fromStdString(FBar->TextFormat()); }

// Qt calls the writers from signals, property writes and events, where no
// exception may pass: what the bar raises (a paint of an empty range, a timer
// that cannot start) goes to the application's handler, as a failing paint does.
template <typename F>
void KvtProgBarWidget::write(F&& Action)
{
    kvt::backend::guarded(FBar, std::forward<F>(Action));
}

void KvtProgBarWidget::setValue(double Value)
{
    write([&] { FBar->SetValue(Value); });
}
void KvtProgBarWidget::setMinimum(double Value)
{
    write([&] { FBar->SetMin(Value); });
}
void KvtProgBarWidget::setMaximum(double Value)
{
    write([&] { FBar->SetMax(Value); });
}
void KvtProgBarWidget::setTextVisible(bool Visible)
{
    write([&] { FBar->SetTextVisible(Visible); });
}
void KvtProgBarWidget::setShowGradient(bool Show)
{
    write([&] { FBar->SetShowColorGradient(Show); });
}

void KvtProgBarWidget::setDirection(Direction Value)
{
    if (Value >= Upward && Value <= Rightward)
        write([&] { FBar->SetDirection(static_cast<TDirection>(Value)); });
}

void KvtProgBarWidget::setColorMin(const QColor& Color)
{
    write([&] { FBar->SetColorMin(kvt::widgets::toTColor(Color)); });
}
void KvtProgBarWidget::setColorMax(const QColor& Color)
{
    write([&] { FBar->SetColorMax(kvt::widgets::toTColor(Color)); });
}
void KvtProgBarWidget::setBackgroundColor(const QColor& Color)
{
    write([&] { FBar->SetColorBackGnd(kvt::widgets::toTColor(Color)); });
}

void KvtProgBarWidget::setFrameStyleOuter(FrameStyle Style)
{
    if (Style >= NoFrame && Style <= Engraved)
        write([&] { FBar->SetFrameStyleOuter(static_cast<TFrameStyle>(Style)); });
}

void KvtProgBarWidget::setFrameStyleInner(FrameStyle Style)
{
    if (Style >= NoFrame && Style <= Engraved)
        write([&] { FBar->SetFrameStyleInner(static_cast<TFrameStyle>(Style)); });
}

void KvtProgBarWidget::setBusy(bool Busy)
{
    write([&] { FBar->SetBusy(Busy); });
}
void KvtProgBarWidget::setTextFormat(const QString& Format)
{
    write([&] { FBar->SetTextFormat(Format.toStdString()); });
}

QSize KvtProgBarWidget::sizeHint() const { return {300, 28}; }

// Room for the margins, two frames on each side and a few pixels of bar.
QSize KvtProgBarWidget::minimumSizeHint() const
{
    using kvt::SatAdd;
    return {SatAdd(SatAdd(FBar->MarginLeft(), FBar->MarginRight()), 16),
            SatAdd(SatAdd(FBar->MarginTop(), FBar->MarginBottom()), 8)};
}

void KvtProgBarWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = kvt::backend::QtSize(this);
    write([&] {
        FHost->SetBounds(0, 0, size.width(), size.height());
        FBar->SetBounds(0, 0, size.width(), size.height());
    });
}

void KvtProgBarWidget::paintEvent(QPaintEvent* event)
{
    write([&] { FHost->Update(); });
    QPainter painter(this);
    FSurface->Draw(painter, event->rect());
}
