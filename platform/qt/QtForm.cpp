// Top-level windows of forms, the event loop and message boxes.
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <thread>
#include <vector>

#include "Forms.h"
#include "QtHost.h"
#include "QtWidgets.h"
#include "backend/Backend.h"

namespace kvt::backend {

namespace {

TShiftState shiftOf(const QMouseEvent* e)
{
    TShiftState s;
    if (e->modifiers() & Qt::ShiftModifier)
        s.Include(ssShift);
    if (e->modifiers() & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (e->modifiers() & Qt::AltModifier)
        s.Include(ssAlt);
    if (e->buttons() & Qt::LeftButton)
        s.Include(ssLeft);
    if (e->buttons() & Qt::RightButton)
        s.Include(ssRight);
    if (e->buttons() & Qt::MiddleButton)
        s.Include(ssMiddle);
    return s;
}

TMouseButton buttonOf(const QMouseEvent* e)
{
    switch (e->button()) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

class FormWidget final : public QWidget {
public:
    explicit FormWidget(TCustomForm* Form) : FForm(Form)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

    void detach() { FForm = nullptr; }
    TCustomForm* form() const { return FForm; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (FForm == nullptr)
            return;
        guarded(FForm, [&] { FForm->Update(); });
        if (QAccessible::isActive())
            NameByLabels(FForm);
        const TBitmap* surface = FForm->Surface();
        const int scale = surface->Scale();
        const QRect area(0, 0, surface->Width(), surface->Height());
        // Into the window's own image, where Qt paints the window there.
        QPoint offset;
        if (QImage* target = backingImage(offset, surface)) {
            // What the painter's Source copy of each rectangle does, on Qt's
            // thread pool or not.
            const long long left = -static_cast<long long>(offset.x()) * scale;
            const long long top = -static_cast<long long>(offset.y()) * scale;
            for (const QRect& r : e->region())
                CopySurfaceInto(*target, left, top, surface,
                                QRect(r.left() * scale + static_cast<int>(left),
                                      r.top() * scale + static_cast<int>(top), r.width() * scale, r.height() * scale),
                                false);
            return;
        }
        QPainter p(this);
        const QImage image = SurfaceImage(surface);
        // The surface is opaque, so its pixels replace what is there: a plain
        // copy of each rectangle asked for, not of the box around them all
        // (Qt blends a large clipped box span by span, on its thread pool).
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& asked : e->region()) {
            const QRect r = asked & area;
            if (!r.isEmpty())
                p.drawImage(r.topLeft(), image,
                            QRect(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale));
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (TControl* c = controlAt(e)) {
            FCaptured = c;
            const QPoint at = local(c, e);
            guarded(c, [&] { c->MouseDown(buttonOf(e), shiftOf(e), at.x(), at.y()); });
        }
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        TControl* c = FCaptured;
        FCaptured = nullptr;
        if (c == nullptr || FForm == nullptr)
            return;
        const QPoint at = local(c, e);
        const bool inside = c->BoundsRect().Left <= e->position().x() && e->position().x() < c->BoundsRect().Right &&
            c->BoundsRect().Top <= e->position().y() && e->position().y() < c->BoundsRect().Bottom;
        guarded(c, [&] {
            if (inside && e->button() == Qt::LeftButton)
                c->Click();
            c->MouseUp(buttonOf(e), shiftOf(e), at.x(), at.y());
        });
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (TControl* c = controlAt(e))
            guarded(c, [&] { c->DblClick(); });
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        TControl* c = FCaptured ? FCaptured : controlAt(e);
        if (c == nullptr)
            return;
        const QPoint at = local(c, e);
        guarded(c, [&] { c->MouseMove(shiftOf(e), at.x(), at.y()); });
    }

    void closeEvent(QCloseEvent* e) override
    {
        e->accept();
        if (FForm != nullptr && Application->MainForm() == FForm)
            QuitEventLoop();
    }

private:
    // The image this paint event paints into, when it is an image of 32-bit
    // opaque pixels at the surface's whole scale, with the widget's place in
    // it (Offset, subtracted); null elsewhere (a grab, another device, a
    // fractional scale), where a painter copies the surface.
    QImage* backingImage(QPoint& Offset, const TBitmap* Surface) const
    {
        QPaintDevice* device = redirected(&Offset);
        if (device == nullptr || device->devType() != QInternal::Image ||
            Surface->ScaleEighths() != Surface->Scale() * ScaleEighthsOne)
            return nullptr;
        auto* image = static_cast<QImage*>(device);
        const bool opaqueCopy =
            image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
        return opaqueCopy && image->devicePixelRatio() == Surface->Scale() ? image : nullptr;
    }

    // The topmost visible graphic control under the mouse.
    TControl* controlAt(const QMouseEvent* e) const
    {
        if (FForm == nullptr)
            return nullptr;
        const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
        for (int i = FForm->ControlCount() - 1; i >= 0; --i) {
            TControl* c = FForm->Controls(i);
            const TRect r = c->BoundsRect();
            if (dynamic_cast<TGraphicControl*>(c) && c->Visible() && x >= r.Left && x < r.Right && y >= r.Top &&
                y < r.Bottom)
                return c;
        }
        return nullptr;
    }

    static QPoint local(const TControl* c, const QMouseEvent* e)
    {
        return QPoint(kvt::SatSub(static_cast<int>(e->position().x()), c->Left()),
                      kvt::SatSub(static_cast<int>(e->position().y()), c->Top()));
    }

    TCustomForm* FForm;
    TControl* FCaptured = nullptr;
};

// The windowed controls of Parent and, after each, its own, each level in
// the order of TabOrder (the controls without one last, in creation order).
void collectTabOrder(const TWinControl* Parent, std::vector<QWidget*>& Chain)
{
    std::vector<TWinControl*> children;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Parent->Controls(i)))
            children.push_back(c);
    std::stable_sort(children.begin(), children.end(), [](const TWinControl* A, const TWinControl* B) {
        const unsigned a = static_cast<unsigned>(A->TabOrder()), b = static_cast<unsigned>(B->TabOrder());
        return a < b; // -1 sorts last
    });
    for (TWinControl* c : children) {
        if (QWidget* w = WidgetOf(c->Native()))
            Chain.push_back(w);
        collectTabOrder(c, Chain);
    }
}

class NativeFormImpl final : public NativeForm {
public:
    explicit NativeFormImpl(TCustomForm* Form)
    {
        EnsureApplication();
        InstallFormAccessibility();
        FWidget = new FormWidget(Form);
    }
    ~NativeFormImpl() override
    {
        FWidget->detach();
        delete FWidget;
    }

    void SetParent(NativeControl*) override {}
    void SetBounds(int Left, int Top, int Width, int Height) override
    {
        const QRect geometry = QtGeometry(Left, Top, Width, Height);
        FWidget->move(geometry.topLeft());
        if (FFixed)
            FWidget->setFixedSize(geometry.size());
        else
            FWidget->resize(geometry.size());
    }
    void SetVisible(bool) override {}
    void SetEnabled(bool Enabled) override { FWidget->setEnabled(Enabled); }
    void SetFontFrom(const TFont& Font) override { FWidget->setFont(QtFontFor(Font)); }
    void SetColor(std::int32_t) override { FWidget->update(); }
    void Update() override { FWidget->update(); }
    void Repaint() override { FWidget->repaint(); }

    void SetCaption(const std::string& Caption) override { FWidget->setWindowTitle(QString::fromStdString(Caption)); }
    void SetFixedSize(bool Fixed) override
    {
        FFixed = Fixed;
        Qt::WindowFlags flags = Qt::Window;
        if (Fixed)
            flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::WindowSystemMenuHint;
        FWidget->setWindowFlags(flags);
        if (Fixed)
            FWidget->setFixedSize(QtSize(FWidget));
    }
    void Show(bool CenterOnScreen) override
    {
        if (CenterOnScreen) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect avail = screen->availableGeometry();
                const QSize size = QtSize(FWidget);
                FWidget->move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
            }
        }
        // Tab follows TabOrder, not the order in which the widgets were made.
        if (FWidget->form() != nullptr) {
            std::vector<QWidget*> chain;
            collectTabOrder(FWidget->form(), chain);
            for (std::size_t i = 1; i < chain.size(); ++i)
                QWidget::setTabOrder(chain[i - 1], chain[i]);
        }
        FWidget->show();
    }
    void Hide() override { FWidget->hide(); }
    void UpdateRect(int Left, int Top, int Width, int Height) override { FWidget->update(Left, Top, Width, Height); }
    DecodedImage Grab() override
    {
        // The same limit as the form's surface, checked before Qt allocates
        // the shot's device pixels.
        const qreal ratio = QtDeviceRatio(FWidget->devicePixelRatioF());
        const QSize size = QtSize(FWidget);
        CheckPaintSize("Form window", kvt::SatInt(static_cast<long long>(std::ceil(size.width() * ratio))),
                       kvt::SatInt(static_cast<long long>(std::ceil(size.height() * ratio))));
        const QImage image = FWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        DecodedImage out;
        out.Width = image.width();
        out.Height = image.height();
        out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height);
        for (int y = 0; y < out.Height; ++y)
            std::memcpy(out.Pixels.data() + static_cast<std::size_t>(y) * out.Width, image.constScanLine(y),
                        static_cast<std::size_t>(out.Width) * 4);
        return out;
    }

    int DeviceScale() const override { return QtDeviceScale(FWidget->devicePixelRatioF()); }

    QWidget* Widget() const { return FWidget; }

private:
    FormWidget* FWidget;
    bool FFixed = false;
};

} // namespace

QWidget* WidgetOf(NativeControl* Native)
{
    if (Native == nullptr)
        return nullptr;
    if (auto* form = dynamic_cast<NativeFormImpl*>(Native))
        return form->Widget();
    if (auto* widget = dynamic_cast<NativeWidget*>(Native))
        return widget->Widget();
    return nullptr;
}

TCustomForm* FormOfWidget(const QWidget* Widget)
{
    auto* form = dynamic_cast<const FormWidget*>(Widget);
    return form ? form->form() : nullptr;
}

std::unique_ptr<NativeForm> CreateFormWindow(TCustomForm* Form) { return std::make_unique<NativeFormImpl>(Form); }

std::unique_ptr<NativeControl> CreateContainer(TWinControl*)
{
    EnsureApplication();
    return std::make_unique<NativeWidget>(new QWidget);
}

void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // The application object lives as long as the process. It takes the
    // program's name, which names its windows' class and titles its message
    // boxes.
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    // The font configuration loads meanwhile: the application's set-up
    // mostly waits on the display server, and the first window needs fonts.
    std::atomic<bool> fontsLoaded = false;
    std::thread fonts([&fontsLoaded] {
        FcInit();
        fontsLoaded = true;
    });
    new QApplication(argc, argv);
    // While that goes on, the image-format plug-ins: Qt's first image read
    // (a style's picture, drawing a group box) otherwise loads every one of
    // them to ask it about the data.
    if (!fontsLoaded) {
        QBuffer nothing;
        QImageReader(&nothing, "png").canRead();
    }
    fonts.join();
}

void RunEventLoop()
{
    EnsureApplication();
    QApplication::exec();
}

void QuitEventLoop() { QCoreApplication::quit(); }

void ProcessEvents() { QCoreApplication::processEvents(); }

void ShowMessage(const std::string& Text)
{
    EnsureApplication();
    // Without a screen nobody could close the box: say it on stderr.
    if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal") {
        std::fprintf(stderr, "%s\n", Text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), QString::fromStdString(Text),
                    QMessageBox::Ok);
    box.exec();
}

} // namespace kvt::backend
