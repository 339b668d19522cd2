// The demo window: built from its stored layout, then driven the way a user
// drives it, through the real widgets.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <Dialogs.h>
#include <Forms.h>

#include "mainfrm.h"
#include "qt/QtWidgets.h"

namespace {

namespace fs = std::filesystem;

template <typename W>
W* widgetOf(TWinControl* Control)
{
    // ASSERT_NE needs a void function, so a widget of the wrong type is only recorded as a failure
    // and the caller receives null.
    auto* w = qobject_cast<W*>(kvt::backend::WidgetOf(Control->Native()));
    EXPECT_NE(w, nullptr) << Control->Name();
    return w;
}

std::vector<QRadioButton*> buttonsOf(TRadioGroup* Group)
{
    // The tests index this list by radio item, so they rely on the buttons being found in the
    // order of the group's items.
    const QList<QRadioButton*> list = widgetOf<QGroupBox>(Group)->findChildren<QRadioButton*>();
    return {list.begin(), list.end()};
}

// The window created as the program creates it, from a folder of its own
// (with or without the picture), and freed afterwards.
class MainForm : public ::testing::Test {
protected:
    void SetUp() override { start(true); }
    void TearDown() override { stop(); }

    void start(bool WithPicture)
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("kvt_app_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        if (WithPicture)
            fs::copy_file(fs::path(KVT_SOURCE_DIR) / "app" / "bakgnd.bmp", folder / "bakgnd.bmp",
                          fs::copy_options::overwrite_existing);
        // The bar's stored picture name is the relative "bakgnd.bmp", so the working folder has to
        // change before the form is created.
        previous = fs::current_path();
        fs::current_path(folder);
        // Counted before the form exists, so that stop() can compare against a state without the
        // window's fonts.
        fontHandles = win32::LiveFontHandleCount();
        Application->CreateForm(Form1);
        f = Form1;
    }
    // The order matters: the form goes first so that its fonts are released before they are
    // counted, and the working folder is restored before the temporary one is removed, because a
    // process left in a deleted folder can no longer ask for its current path.
    void stop()
    {
        delete Form1;
        Form1 = nullptr;
        // Every font the window made goes with it.
        EXPECT_EQ(win32::LiveFontHandleCount(), fontHandles);
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    void show()
    {
        // Showing only queues part of the work; running the event loop once lets the window handle
        // its pending events before a test clicks or reads pixels.
        f->Show();
        QApplication::processEvents();
    }
    // PBar1's pixel (X, Y) on the window's surface.
    TColor bar1Pixel(int X, int Y) const { return f->Surface()->Canvas()->Pixels(56 + X, 64 + Y); }

    fs::path folder, previous;
    int fontHandles = 0;
    // Set by start() to the same object as Form1. stop() leaves it pointing at the freed form, so
    // it must not be used again until start() has run.
    TForm1* f = nullptr;
};

// Looks at the form before it is shown, so the values are those of the stored layout, untouched by
// anything that showing does.
TEST_F(MainForm, WindowAndControlsMatchTheStoredLayout)
{
    EXPECT_EQ(f->Caption(), "KVT Progress Bar Demo");
    EXPECT_EQ(f->ClientWidth(), 532);
    EXPECT_EQ(f->ClientHeight(), 651);
    EXPECT_EQ(f->BorderStyle(), bsDialog);
    EXPECT_EQ(f->Position(), poScreenCenter);
    EXPECT_EQ(f->Color(), clBtnFace);
    EXPECT_EQ(f->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(f->Font()->Height(), -13);
    EXPECT_FALSE(f->Scaled());
    EXPECT_EQ(Application->MainForm(), f);

    // A tabOrder of -2 marks a row whose tab order is not checked. PBar4 and PBar5 overlap by one
    // column: 8 + 257 = 265, while PBar5 starts at 264.
    struct Expected {
        TControl* control;
        const char* className;
        int left, top, width, height, tabOrder;
    } controls[] = {
        {f->PBar1, "TProgBar", 56, 64, 433, 289, -2},
        {f->PBar2, "TProgBar", 496, 64, 25, 289, -2},
        {f->PBar3, "TProgBar", 8, 64, 41, 289, -2},
        {f->PBar4, "TProgBar", 8, 8, 257, 44, -2},
        {f->PBar5, "TProgBar", 264, 8, 257, 44, -2},
        {f->Label1, "TLabel", 376, 388, 113, 16, -2},
        {f->Label2, "TLabel", 8, 360, 121, 16, -2},
        {f->ScrollBar1, "TScrollBar", 136, 360, 385, 16, 0},
        {f->RGDirection, "TRadioGroup", 376, 552, 145, 89, 1},
        {f->CBoxGradient, "TCheckBox", 8, 438, 137, 17, 2},
        {f->ColSelMin, "TColSel", 8, 456, 145, 22, 3},
        {f->ColSelMax, "TColSel", 8, 480, 145, 22, 4},
        {f->RGGradMode, "TRadioGroup", 8, 512, 145, 73, 5},
        {f->SBarTextAngle, "TScrollBar", 376, 408, 145, 16, 6},
        {f->BButLoadImage, "TBitBtn", 376, 488, 145, 25, 7},
        {f->BButSpecialCurtain1, "TBitBtn", 8, 592, 145, 25, 8},
        {f->BButNoImage, "TBitBtn", 376, 514, 145, 25, 9},
        {f->CSelBakgnd, "TColSel", 376, 456, 145, 22, 10},
        {f->RGOutFrame, "TRadioGroup", 168, 488, 193, 73, 11},
        {f->RGInnerFrame, "TRadioGroup", 168, 568, 193, 73, 12},
        {f->BButSpecialCurtain2, "TBitBtn", 8, 618, 145, 25, 13},
        {f->SBarMarginTop, "TScrollBar", 168, 408, 193, 16, 14},
        {f->SBarMarginBottom, "TScrollBar", 168, 426, 193, 16, 15},
        {f->SBarMarginLeft, "TScrollBar", 168, 444, 193, 16, 16},
        {f->SBarMarginRight, "TScrollBar", 168, 462, 193, 16, 17},
    };
    for (const Expected& e : controls) {
        // Fatal, because the lines below dereference the pointer; the trace then names the control
        // in any later failure of this round.
        ASSERT_NE(e.control, nullptr);
        SCOPED_TRACE(e.control->Name());
        EXPECT_EQ(e.control->ClassName(), e.className);
        EXPECT_EQ(e.control->BoundsRect(), Bounds(e.left, e.top, e.width, e.height));
        EXPECT_EQ(e.control->Parent(), f);
        if (e.tabOrder >= 0) {
            // The static_cast is unchecked, so a row may carry a tabOrder of 0 or more only if its
            // control really is a TWinControl.
            EXPECT_EQ(static_cast<TWinControl*>(e.control)->TabOrder(), e.tabOrder);
        }
    }
    // Labels sized to their text keep their stored place.
    EXPECT_EQ(f->Label3->Left(), 376);
    EXPECT_EQ(f->Label4->Top(), 388);
    EXPECT_EQ(f->Label2->Alignment(), taRightJustify);
    ASSERT_NE(f->OpenDialog1, nullptr);

    EXPECT_EQ(f->ScrollBar1->Max(), 500);
    // The positions agree with the bars' stored state, checked in the next test: 350 of 500 is 70
    // of 100 on PBar1, and 45, 38 and 24 are its text angle, top margin and left margin.
    EXPECT_EQ(f->ScrollBar1->Position(), 350);
    EXPECT_EQ(f->SBarTextAngle->Position(), 45);
    EXPECT_EQ(f->SBarMarginTop->Position(), 38);
    EXPECT_EQ(f->SBarMarginBottom->Position(), 14);
    EXPECT_EQ(f->SBarMarginLeft->Position(), 24);
    EXPECT_EQ(f->SBarMarginRight->Position(), 8);
    EXPECT_EQ(f->SBarMarginRight->Max(), 100);
    EXPECT_EQ(f->RGDirection->ItemIndex(), 3);
    EXPECT_EQ(f->RGGradMode->ItemIndex(), 1);
    EXPECT_EQ(f->RGOutFrame->ItemIndex(), 3);
    EXPECT_EQ(f->RGInnerFrame->ItemIndex(), 2);
    EXPECT_EQ(f->RGOutFrame->Columns(), 2);
    EXPECT_EQ(f->RGOutFrame->Items()->Count(), 6);
    EXPECT_TRUE(f->CBoxGradient->Checked());
    // The selectors start on slots 11, 12 and 2.
    EXPECT_EQ(f->ColSelMin->SelColor(), clLime);
    // Slots count from 1 and ItemIndex from 0, so slot 11 is index 10.
    EXPECT_EQ(f->ColSelMin->ItemIndex(), 10);
    EXPECT_EQ(f->ColSelMax->ItemIndex(), 11);
    EXPECT_EQ(f->CSelBakgnd->ItemIndex(), 1);
    EXPECT_EQ(f->CSelBakgnd->SelColor(), clMaroon);
    EXPECT_FALSE(f->CSelBakgnd->ParentFont());
}

TEST_F(MainForm, BarsHoldTheirStoredStateAndPBar4TurnsOnShowing)
{
    struct Expected {
        TProgBar* bar;
        double max, value;
        TDirection direction;
        TColor colorMin, colorMax;
        int marginTop, marginLeft;
        bool gradient, textVisible;
    } bars[] = {
        {f->PBar1, 100, 70, dirRightward, clLime, clYellow, 38, 24, true, true},
        {f->PBar2, 500, 350, dirUpward, clBlue, clRed, 80, 4, false, true},
        {f->PBar3, 500, 350, dirUpward, clBlue, clRed, 20, 29, true, true},
        {f->PBar4, 500, 350, dirRightward, clBlue, clRed, 4, 4, true, false},
        {f->PBar5, 500, 350, dirRightward, clBlue, clLime, 4, 0, true, false},
    };
    for (const Expected& e : bars) {
        SCOPED_TRACE(e.bar->Name());
        EXPECT_EQ(e.bar->Max(), e.max);
        EXPECT_EQ(e.bar->Value(), e.value);
        EXPECT_EQ(e.bar->Direction(), e.direction);
        EXPECT_EQ(e.bar->ColorMin(), e.colorMin);
        EXPECT_EQ(e.bar->ColorMax(), e.colorMax);
        EXPECT_EQ(e.bar->MarginTop(), e.marginTop);
        EXPECT_EQ(e.bar->MarginLeft(), e.marginLeft);
        EXPECT_EQ(e.bar->ShowColorGradient(), e.gradient);
        EXPECT_EQ(e.bar->TextVisible(), e.textVisible);
        // The map is the stored gradient: no selector handler rebuilt it.
        EXPECT_EQ(e.bar->ColorMapEntry(512), InterpolateColor(e.colorMin, e.colorMax, 512.0 / 1023));
    }
    EXPECT_EQ(f->PBar1->BackGroundImg(), "bakgnd.bmp");
    EXPECT_EQ(f->PBar1->BackgroundBitmap()->Width(), 256);
    EXPECT_EQ(f->PBar1->Font()->Name(), "Times New Roman");
    EXPECT_EQ(f->PBar1->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(f->PBar2->Font()->Color(), clWhite);
    EXPECT_EQ(f->PBar2->TextAngle(), 90);
    EXPECT_EQ(f->PBar2->GridDist(), 10);
    EXPECT_EQ(f->PBar3->TextDecPlaces(), 1);
    EXPECT_TRUE(f->PBar3->ParentFont());
    EXPECT_EQ(f->PBar3->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(f->PBar1->TextAngle(), 45);

    show();
    // Stored as rightward and checked as such above, so the turn must come from showing the
    // window; the value stays as it was.
    EXPECT_EQ(f->PBar4->Direction(), dirLeftward);
    EXPECT_EQ(f->PBar4->Value(), 350);
    // PBar4's bar now runs from its right end, PBar5's from its left.
    TCanvas* surface = f->Surface()->Canvas();
    EXPECT_EQ(surface->Pixels(8 + 255, 30), f->PBar4->ColorMapEntry(6)); // its second line: 1023 / 177
    // Six columns in from the left end lies in the 30 percent that a value of 350 out of 500
    // leaves unfilled.
    EXPECT_EQ(surface->Pixels(8 + 6, 30), clSilver);
    EXPECT_EQ(surface->Pixels(264, 30), clBlue); // the shared column belongs to PBar5's base
}

TEST_F(MainForm, WithoutThePictureTheBarShowsMaroon)
{
    // SetUp() has already started the form with the picture. Stopping it removes the folder and
    // the copy in it, so the second start finds no bakgnd.bmp.
    stop();
    EXPECT_EQ(Application->MainForm(), nullptr); // a freed main form is forgotten
    start(false);
    EXPECT_EQ(Application->MainForm(), f); // and the next form created takes its place
    show();
    EXPECT_EQ(f->PBar1->BackGroundImg(), "");
    // Column 380 lies beyond the filled part, which ends at column 304 for a value of 70, so the
    // background shows here. Maroon is also what CSelBakgnd starts on.
    EXPECT_EQ(bar1Pixel(380, 150), clMaroon);
}

TEST_F(MainForm, ValueScrollBarDrivesAllFiveBars)
{
    show();
    QScrollBar* scroll = widgetOf<QScrollBar>(f->ScrollBar1);
    // One step takes the scroll bar from 350 to 351. PBar1 runs to 100 instead of 500 and so gets
    // a fifth, 351 / 5 = 70.2; the others take the position as it is.
    scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f->PBar1->Value(), 70.2);
    EXPECT_EQ(f->PBar5->Value(), 351);

    // Both ends of the range and the smallest step above 0, where PBar1 must keep the fraction: 1
    // / 5 = 0.2.
    struct Case {
        int position;
        double bar1, others;
    } cases[] = {{0, 0, 0}, {500, 100, 500}, {1, 0.2, 1}};
    for (const Case& c : cases) {
        scroll->setSliderDown(true); // a drag: the bars follow the thumb
        scroll->setSliderPosition(c.position);
        EXPECT_EQ(f->PBar1->Value(), c.bar1) << c.position;
        for (TProgBar* bar : {f->PBar2, f->PBar3, f->PBar4, f->PBar5})
            EXPECT_EQ(bar->Value(), c.others) << c.position;
        // Released before the next round, so that each position is a drag of its own.
        scroll->setSliderDown(false);
    }
}

TEST_F(MainForm, RadioGroupsCheckBoxAndScrollBarsSetTheLargeBar)
{
    show();
    // Every click here picks something other than the stored choice (direction 3, gradient mode 1,
    // frames 3 and 2, box checked), so a handler that did nothing would fail the test.
    QTest::mouseClick(buttonsOf(f->RGDirection)[0], Qt::LeftButton);
    EXPECT_EQ(f->PBar1->Direction(), dirUpward);
    QTest::mouseClick(buttonsOf(f->RGGradMode)[2], Qt::LeftButton);
    EXPECT_EQ(f->PBar1->ColorMapMode(), cgmMove);
    QTest::mouseClick(buttonsOf(f->RGOutFrame)[5], Qt::LeftButton); // "Engraved", second column
    EXPECT_EQ(f->PBar1->FrameStyleOuter(), fsEngraved);
    QTest::mouseClick(buttonsOf(f->RGInnerFrame)[1], Qt::LeftButton);
    EXPECT_EQ(f->PBar1->FrameStyleInner(), fsSimple);
    QTest::mouseClick(widgetOf<QCheckBox>(f->CBoxGradient), Qt::LeftButton);
    EXPECT_FALSE(f->PBar1->ShowColorGradient());

    struct Case {
        TScrollBar* scroll;
        // A pointer to the getter lets one loop check five scroll bars, each against the PBar1
        // property it drives.
        int (TProgBar::*read)() const;
    } cases[] = {{f->SBarTextAngle, &TProgBar::TextAngle},
                 {f->SBarMarginTop, &TProgBar::MarginTop},
                 {f->SBarMarginBottom, &TProgBar::MarginBottom},
                 {f->SBarMarginLeft, &TProgBar::MarginLeft},
                 {f->SBarMarginRight, &TProgBar::MarginRight}};
    for (const Case& c : cases) {
        QScrollBar* scroll = widgetOf<QScrollBar>(c.scroll);
        // The jump to the end checks that the property accepts the scroll bar's whole range; the
        // step back checks that it also follows downwards, by exactly 1.
        scroll->triggerAction(QAbstractSlider::SliderToMaximum);
        EXPECT_EQ((f->PBar1->*c.read)(), c.scroll->Max()) << c.scroll->Name();
        scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ((f->PBar1->*c.read)(), c.scroll->Max() - 1) << c.scroll->Name();
    }
}

TEST_F(MainForm, SelectorsAndPictureButtons)
{
    show();
    auto* minCombo = widgetOf<QComboBox>(f->ColSelMin);
    minCombo->setFocus();
    // From index 10 to index 11, since the selector starts on slot 11.
    QTest::keyClick(minCombo, Qt::Key_Down); // slot 12, yellow
    EXPECT_EQ(f->PBar1->ColorMin(), clYellow);
    auto* backCombo = widgetOf<QComboBox>(f->CSelBakgnd);
    QTest::keyClick(backCombo, Qt::Key_Up); // slot 1, black
    EXPECT_EQ(f->PBar1->ColorBackGnd(), clBlack);

    std::string offered;
    // Stands in for the file dialog, which would otherwise wait for a user. An empty name plays
    // the cancelled dialog, so the same runner serves both clicks below.
    SetOpenDialogRunner([&](TOpenDialog&, std::string& FileName) {
        if (offered.empty())
            return false; // cancelled
        FileName = offered;
        return true;
    });
    QTest::mouseClick(widgetOf<QPushButton>(f->BButLoadImage), Qt::LeftButton);
    // Cancelling must leave the picture as it was.
    EXPECT_EQ(f->PBar1->BackGroundImg(), "bakgnd.bmp");
    // A full path this time, so that the new name differs from the stored relative one although
    // the file is the same.
    offered = (folder / "bakgnd.bmp").string();
    QTest::mouseClick(widgetOf<QPushButton>(f->BButLoadImage), Qt::LeftButton);
    EXPECT_EQ(f->PBar1->BackGroundImg(), offered);
    // Removed before the test ends, because the runner refers to the local variable offered.
    SetOpenDialogRunner(nullptr);

    QTest::mouseClick(widgetOf<QPushButton>(f->BButNoImage), Qt::LeftButton);
    EXPECT_EQ(f->PBar1->BackGroundImg(), "");
    // Lets the pending repaint happen first; the surface would otherwise still be read as last
    // painted.
    f->Update();
    EXPECT_EQ(bar1Pixel(380, 150), clBlack); // the background colour now
}

TEST_F(MainForm, LargeBarsValueTextEndsWithABlankAndPercentSign)
{
    std::string shown;
    const auto handler = f->PBar1->OnShowValue();
    ASSERT_TRUE(static_cast<bool>(handler));
    // Wraps the form's own handler: it runs first and edits Text, and the finished text is then
    // recorded.
    f->PBar1->SetOnShowValue([&](TObject* Sender, std::string& Text) {
        handler(Sender, Text);
        shown = Text;
    });
    // The window is never shown in this test, so the text has to be produced during SetValue()
    // itself and not by a later paint.
    f->PBar1->SetValue(42);
    EXPECT_EQ(shown, "42 %");
    for (TProgBar* bar : {f->PBar2, f->PBar3, f->PBar4, f->PBar5})
        EXPECT_FALSE(static_cast<bool>(bar->OnShowValue())) << bar->Name();
}

// Tab from the value scroll bar visits the window's 18 stops in TabOrder,
// each radio group at its checked item, and back; each stop looks different
// while it has the focus.
TEST_F(MainForm, TabVisitsEveryStopInTabOrderAndEachShowsItsFocus)
{
    show();
    QWidget* window = kvt::backend::WidgetOf(f->Native());
    window->activateWindow();
    // Keyboard focus belongs to the active window; without the wait focusWidget() could still be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Finds the control behind a focused widget. Radio buttons are not controls of the form, so
    // they are named by group and index, as in "RGDirection.3"; a widget that matches nothing
    // gives "?" and fails the comparison at the end.
    const auto nameOf = [&](QWidget* w) -> std::string {
        for (int i = 0; i < f->ControlCount(); ++i)
            if (auto* c = dynamic_cast<TWinControl*>(f->Controls(i))) {
                if (kvt::backend::WidgetOf(c->Native()) == w)
                    return c->Name();
                if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
                    const auto buttons = buttonsOf(group);
                    for (std::size_t b = 0; b < buttons.size(); ++b)
                        if (buttons[b] == w)
                            return c->Name() + "." + std::to_string(b);
                }
            }
        return "?";
    };
    widgetOf<QScrollBar>(f->ScrollBar1)->setFocus(Qt::TabFocusReason);
    std::vector<std::string> order;
    // Eighteen stops and one more round, which must find the focus back on ScrollBar1.
    for (int i = 0; i < 19; ++i) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        order.push_back(nameOf(w));
        // Grabbed while focused, then compared with the same widget after Tab has moved on. The
        // last round skips the comparison, as ScrollBar1 had its turn in the first.
        const QImage withFocus = w->grab().toImage();
        QTest::keyClick(w, Qt::Key_Tab);
        if (i < 18) {
            EXPECT_NE(w->grab().toImage(), withFocus) << order.back() << " shows no focus";
        }
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"ScrollBar1", "RGDirection.3", "CBoxGradient", "ColSelMin", "ColSelMax",
                                        "RGGradMode.1", "SBarTextAngle", "BButLoadImage", "BButSpecialCurtain1",
                                        "BButNoImage", "CSelBakgnd", "RGOutFrame.3", "RGInnerFrame.2",
                                        "BButSpecialCurtain2", "SBarMarginTop", "SBarMarginBottom", "SBarMarginLeft",
                                        "SBarMarginRight", "ScrollBar1"}));
}

TEST(Curtains, WorkedEntries)
{
    // The rows sit on both sides of 127/128, 255/256 and 511/512, where the patterns wrap or turn.
    // In curtain 1 the low byte is n mod 256 and the middle one 0x3F + n mod 128: 1021 gives 0xFD
    // and 0x3F + 0x7D = 0xBC. Entry 1023 is left to the form's own tests below.
    struct Entry {
        int n;
        TColor curtain1, curtain2;
    } entries[] = {{0, 0x8F3F00, 0x00FF80},   {1, 0x8F4001, 0x00FF82},    {2, 0x8F4102, 0x00FF84},
                   {127, 0x8FBE7F, 0x0080ED}, {128, 0x8F3F80, 0x007FEB},  {255, 0x8FBEFF, 0x00010E},
                   {256, 0x8F3F00, 0x00010D}, {383, 0x8FBE7F, 0x00828D},  {511, 0x8FBEFF, 0x00FFE4},
                   {512, 0x8F3F00, 0x00FFE3}, {1021, 0x8FBCFD, 0x00FF05}, {1022, 0x8FBDFE, 0x00FF05}};
    for (const Entry& e : entries) {
        EXPECT_EQ(Curtain1Entry(e.n), e.curtain1) << e.n;
        EXPECT_EQ(Curtain2Entry(e.n), e.curtain2) << e.n;
    }
}

TEST_F(MainForm, CurtainOneRightAfterStart)
{
    show();
    QTest::mouseClick(widgetOf<QPushButton>(f->BButSpecialCurtain1), Qt::LeftButton);
    // The button also changes the mode, and the radio group and check box must show what the bar
    // now does.
    EXPECT_EQ(f->PBar1->ColorMapMode(), cgmMove);
    EXPECT_EQ(f->RGGradMode->ItemIndex(), 2);
    EXPECT_TRUE(f->CBoxGradient->Checked());
    EXPECT_EQ(f->PBar1->ColorMapEntry(0), 0x8F3F00);
    EXPECT_EQ(f->PBar1->ColorMapEntry(1023), 0x000000);
    EXPECT_EQ(f->PBar1->ColorMapEntry(383), 0x8FBE7F);
    // The selectors only show the ends: ColSelMax finds black in slot 1,
    // ColSelMin's selected slot takes the new colour under its hex name.
    EXPECT_EQ(f->ColSelMax->ItemIndex(), 0);
    EXPECT_EQ(f->ColSelMin->ItemIndex(), 10);
    // SlotColor() and SlotName() count from 1, so slot 11 is the selected index 10.
    EXPECT_EQ(f->ColSelMin->SlotColor(11), 0x8F3F00);
    EXPECT_EQ(f->ColSelMin->SlotName(11), "$008F3F00");
    // Painted at the next cycle: the leading edge shows entry 1023.
    f->Update();
    // With margins of 24 and 8, a width of 433 leaves 401 columns; 70 percent of that is 280.7,
    // which puts the leading edge at 24 + 280 = 304.
    EXPECT_EQ(bar1Pixel(304, 150), clBlack);

    // Picking red in ColSelMin ends the curtain: a gradient from red to black.
    QTest::keyClick(widgetOf<QComboBox>(f->ColSelMin), Qt::Key_Up); // slot 10, red
    EXPECT_EQ(f->PBar1->ColorMin(), clRed);
    // The upper end is still the curtain's last colour, black, so the new gradient starts from the
    // picked colour and keeps that end.
    EXPECT_EQ(f->PBar1->ColorMapEntry(512), InterpolateColor(clRed, clBlack, 512.0 / 1023));
}

TEST_F(MainForm, CurtainTwoWithTheGradientOffChecksTheBoxOnTheWay)
{
    show();
    QTest::mouseClick(widgetOf<QCheckBox>(f->CBoxGradient), Qt::LeftButton);
    // Fatal, because the test is about nothing unless the gradient is really off before the button
    // is pressed.
    ASSERT_FALSE(f->PBar1->ShowColorGradient());
    QTest::mouseClick(widgetOf<QPushButton>(f->BButSpecialCurtain2), Qt::LeftButton);
    EXPECT_TRUE(f->CBoxGradient->Checked());
    EXPECT_TRUE(f->PBar1->ShowColorGradient()); // the nested click handler ran
    // The first and last entries are the curtain's, so the check box handler that ran in between
    // has not left an ordinary gradient behind.
    EXPECT_EQ(f->PBar1->ColorMapEntry(0), 0x00FF80);
    EXPECT_EQ(f->PBar1->ColorMapEntry(1023), 0xFF0000);
    EXPECT_EQ(f->ColSelMax->ItemIndex(), 12); // blue
    EXPECT_EQ(f->ColSelMin->SlotName(11), "$0000FF80");
    // Pressing it again finds both colours offered: nothing else changes.
    QTest::mouseClick(widgetOf<QPushButton>(f->BButSpecialCurtain2), Qt::LeftButton);
    // Slot 11 now holds the curtain's first colour and slot 13 is blue, so both selections stay
    // where the first press put them.
    EXPECT_EQ(f->ColSelMin->ItemIndex(), 10);
    EXPECT_EQ(f->ColSelMax->ItemIndex(), 12);
    f->Update();
    // Column 304 is the leading edge again, and it shows entry 1023, which is 0xFF0000, the value
    // of clBlue.
    EXPECT_EQ(bar1Pixel(304, 150), clBlue);
}

} // namespace
