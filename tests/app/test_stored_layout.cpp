// The demo window's stored layout, whole: every control, every stored
// property, captions and items. The resource must say exactly this, and the
// window made from it must read back every stored value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <FormReader.h>
#include <Forms.h>
#include <TypInfo.h>

#include "mainfrm.h"

namespace {

// One line per control ("Name: Class") and per stored property
// ("Name.Property = value"), lists on one line.
const char* const storedLayout = R"(
Form1: TForm1
Form1.Left = 364
Form1.Top = 216
Form1.BorderStyle = bsDialog
Form1.Caption = 'KVT Progress Bar Demo'
Form1.ClientHeight = 651
Form1.ClientWidth = 532
Form1.Color = clBtnFace
Form1.Font.Charset = DEFAULT_CHARSET
Form1.Font.Color = clWindowText
Form1.Font.Height = -13
Form1.Font.Name = 'MS Sans Serif'
Form1.Font.Style = []
Form1.OldCreateOrder = False
Form1.Position = poScreenCenter
Form1.Scaled = False
Form1.OnShow = FormShow
Form1.PixelsPerInch = 120
Form1.TextHeight = 16
PBar1: TProgBar
PBar1.Left = 56
PBar1.Top = 64
PBar1.Width = 433
PBar1.Height = 289
PBar1.BackGroundImg = 'bakgnd.bmp'
PBar1.ColorBackGnd = clMaroon
PBar1.ColorMapMode = cgmStretch
PBar1.ColorGrid = clNavy
PBar1.ColorMargin = clSilver
PBar1.ColorScheme = csBWG
PBar1.ColorMin = clLime
PBar1.ColorMax = clYellow
PBar1.Font.Charset = DEFAULT_CHARSET
PBar1.Font.Color = clNavy
PBar1.Font.Height = -30
PBar1.Font.Name = 'Times New Roman'
PBar1.Font.Pitch = fpFixed
PBar1.Font.Style = [fsBold, fsItalic]
PBar1.FrameStyleOuter = fsRaised
PBar1.FrameStyleInner = fsLowered
PBar1.GridDist = 0
PBar1.MarginBottom = 14
PBar1.MarginLeft = 24
PBar1.MarginRight = 8
PBar1.MarginTop = 38
PBar1.Max = 100.000000000000000000
PBar1.ParentFont = False
PBar1.Direction = dirRightward
PBar1.ShowColorGradient = True
PBar1.TextAlignment = taCenter
PBar1.TextAngle = 45
PBar1.TextDecPlaces = 0
PBar1.TextPosX = 216
PBar1.TextPosY = 160
PBar1.TextVisible = True
PBar1.Value = 70.000000000000000000
PBar1.OnShowValue = PBar1ShowValue
PBar2: TProgBar
PBar2.Left = 496
PBar2.Top = 64
PBar2.Width = 25
PBar2.Height = 289
PBar2.ColorBackGnd = clSilver
PBar2.ColorMapMode = cgmStretch
PBar2.ColorGrid = clBtnFace
PBar2.ColorMargin = clSilver
PBar2.ColorScheme = csBWG
PBar2.ColorMin = clBlue
PBar2.ColorMax = clRed
PBar2.Font.Charset = DEFAULT_CHARSET
PBar2.Font.Color = clWhite
PBar2.Font.Height = -17
PBar2.Font.Name = 'Arial'
PBar2.Font.Style = [fsBold]
PBar2.FrameStyleOuter = fsRaised
PBar2.FrameStyleInner = fsNone
PBar2.GridDist = 10
PBar2.MarginBottom = 4
PBar2.MarginLeft = 4
PBar2.MarginRight = 4
PBar2.MarginTop = 80
PBar2.Max = 500.000000000000000000
PBar2.ParentFont = False
PBar2.Direction = dirUpward
PBar2.ShowColorGradient = False
PBar2.TextAlignment = taRightJustify
PBar2.TextAngle = 90
PBar2.TextDecPlaces = 0
PBar2.TextPosX = 12
PBar2.TextPosY = 6
PBar2.TextVisible = True
PBar2.Value = 350.000000000000000000
PBar3: TProgBar
PBar3.Left = 8
PBar3.Top = 64
PBar3.Width = 41
PBar3.Height = 289
PBar3.ColorBackGnd = clSilver
PBar3.ColorMapMode = cgmStretch
PBar3.ColorGrid = clBlack
PBar3.ColorMargin = clSilver
PBar3.ColorScheme = csBWG
PBar3.ColorMin = clBlue
PBar3.ColorMax = clRed
PBar3.FrameStyleOuter = fsRaised
PBar3.FrameStyleInner = fsLowered
PBar3.GridDist = 0
PBar3.MarginBottom = 4
PBar3.MarginLeft = 29
PBar3.MarginRight = 4
PBar3.MarginTop = 20
PBar3.Max = 500.000000000000000000
PBar3.Direction = dirUpward
PBar3.ShowColorGradient = True
PBar3.TextAlignment = taCenter
PBar3.TextAngle = 0
PBar3.TextDecPlaces = 1
PBar3.TextPosX = 20
PBar3.TextPosY = 10
PBar3.TextVisible = True
PBar3.Value = 350.000000000000000000
PBar4: TProgBar
PBar4.Left = 8
PBar4.Top = 8
PBar4.Width = 257
PBar4.Height = 44
PBar4.ColorBackGnd = clSilver
PBar4.ColorMapMode = cgmStretch
PBar4.ColorGrid = clBlack
PBar4.ColorMargin = clSilver
PBar4.ColorScheme = csBWG
PBar4.ColorMin = clBlue
PBar4.ColorMax = clRed
PBar4.FrameStyleOuter = fsNone
PBar4.FrameStyleInner = fsNone
PBar4.GridDist = 0
PBar4.MarginBottom = 4
PBar4.MarginLeft = 4
PBar4.MarginRight = 0
PBar4.MarginTop = 4
PBar4.Max = 500.000000000000000000
PBar4.Direction = dirRightward
PBar4.ShowColorGradient = True
PBar4.TextAlignment = taCenter
PBar4.TextAngle = 0
PBar4.TextDecPlaces = 0
PBar4.TextPosX = 10
PBar4.TextPosY = 10
PBar4.TextVisible = False
PBar4.Value = 350.000000000000000000
PBar5: TProgBar
PBar5.Left = 264
PBar5.Top = 8
PBar5.Width = 257
PBar5.Height = 44
PBar5.ColorBackGnd = clSilver
PBar5.ColorMapMode = cgmStretch
PBar5.ColorGrid = clBlack
PBar5.ColorMargin = clSilver
PBar5.ColorScheme = csBWG
PBar5.ColorMin = clBlue
PBar5.ColorMax = clLime
PBar5.Font.Charset = DEFAULT_CHARSET
PBar5.Font.Color = clWindowText
PBar5.Font.Height = -13
PBar5.Font.Name = 'MS Sans Serif'
PBar5.Font.Style = [fsBold]
PBar5.FrameStyleOuter = fsNone
PBar5.FrameStyleInner = fsNone
PBar5.GridDist = 0
PBar5.MarginBottom = 4
PBar5.MarginLeft = 0
PBar5.MarginRight = 4
PBar5.MarginTop = 4
PBar5.Max = 500.000000000000000000
PBar5.ParentFont = False
PBar5.Direction = dirRightward
PBar5.ShowColorGradient = True
PBar5.TextAlignment = taCenter
PBar5.TextAngle = 0
PBar5.TextDecPlaces = 0
PBar5.TextPosX = 10
PBar5.TextPosY = 10
PBar5.TextVisible = False
PBar5.Value = 350.000000000000000000
Label1: TLabel
Label1.Left = 376
Label1.Top = 388
Label1.Width = 113
Label1.Height = 16
Label1.AutoSize = False
Label1.Caption = 'Rotation Angle'
Label2: TLabel
Label2.Left = 8
Label2.Top = 360
Label2.Width = 121
Label2.Height = 16
Label2.Alignment = taRightJustify
Label2.AutoSize = False
Label2.Caption = 'Progress Bar Value'
Label3: TLabel
Label3.Left = 376
Label3.Top = 440
Label3.Width = 108
Label3.Height = 16
Label3.Caption = 'Background Color'
Label4: TLabel
Label4.Left = 168
Label4.Top = 388
Label4.Width = 48
Label4.Height = 16
Label4.Caption = 'Margins'
ScrollBar1: TScrollBar
ScrollBar1.Left = 136
ScrollBar1.Top = 360
ScrollBar1.Width = 385
ScrollBar1.Height = 16
ScrollBar1.Max = 500
ScrollBar1.PageSize = 0
ScrollBar1.Position = 350
ScrollBar1.TabOrder = 0
ScrollBar1.OnChange = ScrollBar1Change
RGDirection: TRadioGroup
RGDirection.Left = 376
RGDirection.Top = 552
RGDirection.Width = 145
RGDirection.Height = 89
RGDirection.Caption = ' Direction '
RGDirection.ItemIndex = 3
RGDirection.Items.Strings = ('upward' 'downward' 'leftward' 'rightward')
RGDirection.TabOrder = 1
RGDirection.OnClick = RGDirectionClick
CBoxGradient: TCheckBox
CBoxGradient.Left = 8
CBoxGradient.Top = 438
CBoxGradient.Width = 137
CBoxGradient.Height = 17
CBoxGradient.Caption = 'Show Gradient'
CBoxGradient.Checked = True
CBoxGradient.State = cbChecked
CBoxGradient.TabOrder = 2
CBoxGradient.OnClick = CBoxGradientClick
ColSelMin: TColSel
ColSelMin.Left = 8
ColSelMin.Top = 456
ColSelMin.Width = 145
ColSelMin.Height = 22
ColSelMin.ColorBarWidth = 30
ColSelMin.Enabled = True
ColSelMin.NumColors = 20
ColSelMin.SelColor = clLime
ColSelMin.TabOrder = 3
ColSelMin.OnChange = ColSelMinChange
ColSelMax: TColSel
ColSelMax.Left = 8
ColSelMax.Top = 480
ColSelMax.Width = 145
ColSelMax.Height = 22
ColSelMax.ColorBarWidth = 30
ColSelMax.Enabled = True
ColSelMax.NumColors = 20
ColSelMax.SelColor = clYellow
ColSelMax.TabOrder = 4
ColSelMax.OnChange = ColSelMaxChange
RGGradMode: TRadioGroup
RGGradMode.Left = 8
RGGradMode.Top = 512
RGGradMode.Width = 145
RGGradMode.Height = 73
RGGradMode.Caption = ' Gradient Mode '
RGGradMode.ItemIndex = 1
RGGradMode.Items.Strings = ('cgmCover' 'cgmStretch' 'cgmMove')
RGGradMode.TabOrder = 5
RGGradMode.OnClick = RGGradModeClick
SBarTextAngle: TScrollBar
SBarTextAngle.Left = 376
SBarTextAngle.Top = 408
SBarTextAngle.Width = 145
SBarTextAngle.Height = 16
SBarTextAngle.Max = 360
SBarTextAngle.PageSize = 0
SBarTextAngle.Position = 45
SBarTextAngle.TabOrder = 6
SBarTextAngle.OnChange = SBarTextAngleChange
BButLoadImage: TBitBtn
BButLoadImage.Left = 376
BButLoadImage.Top = 488
BButLoadImage.Width = 145
BButLoadImage.Height = 25
BButLoadImage.Caption = 'Load Bkgnd Image'
BButLoadImage.TabOrder = 7
BButLoadImage.OnClick = BButLoadImageClick
BButSpecialCurtain1: TBitBtn
BButSpecialCurtain1.Left = 8
BButSpecialCurtain1.Top = 592
BButSpecialCurtain1.Width = 145
BButSpecialCurtain1.Height = 25
BButSpecialCurtain1.Caption = 'Special Curtain 1'
BButSpecialCurtain1.TabOrder = 8
BButSpecialCurtain1.OnClick = Button1Click
BButNoImage: TBitBtn
BButNoImage.Left = 376
BButNoImage.Top = 514
BButNoImage.Width = 145
BButNoImage.Height = 25
BButNoImage.Caption = 'No Bkgnd Image'
BButNoImage.TabOrder = 9
BButNoImage.OnClick = BButNoImageClick
CSelBakgnd: TColSel
CSelBakgnd.Left = 376
CSelBakgnd.Top = 456
CSelBakgnd.Width = 145
CSelBakgnd.Height = 22
CSelBakgnd.ColorBarWidth = 30
CSelBakgnd.Enabled = True
CSelBakgnd.Font.Charset = DEFAULT_CHARSET
CSelBakgnd.Font.Color = clBlack
CSelBakgnd.Font.Height = -13
CSelBakgnd.Font.Name = 'MS Sans Serif'
CSelBakgnd.Font.Style = []
CSelBakgnd.NumColors = 20
CSelBakgnd.ParentFont = False
CSelBakgnd.SelColor = clMaroon
CSelBakgnd.TabOrder = 10
CSelBakgnd.OnChange = CSelBakgndChange
RGOutFrame: TRadioGroup
RGOutFrame.Left = 168
RGOutFrame.Top = 488
RGOutFrame.Width = 193
RGOutFrame.Height = 73
RGOutFrame.Caption = ' Outer Frame '
RGOutFrame.Columns = 2
RGOutFrame.ItemIndex = 3
RGOutFrame.Items.Strings = ('None' 'Simple' 'Lowered' 'Raised' 'Embossed' 'Engraved')
RGOutFrame.TabOrder = 11
RGOutFrame.OnClick = RGOutFrameClick
RGInnerFrame: TRadioGroup
RGInnerFrame.Left = 168
RGInnerFrame.Top = 568
RGInnerFrame.Width = 193
RGInnerFrame.Height = 73
RGInnerFrame.Caption = ' Inner Frame '
RGInnerFrame.Columns = 2
RGInnerFrame.ItemIndex = 2
RGInnerFrame.Items.Strings = ('None' 'Simple' 'Lowered' 'Raised' 'Embossed' 'Engraved')
RGInnerFrame.TabOrder = 12
RGInnerFrame.OnClick = RGInnerFrameClick
BButSpecialCurtain2: TBitBtn
BButSpecialCurtain2.Left = 8
BButSpecialCurtain2.Top = 618
BButSpecialCurtain2.Width = 145
BButSpecialCurtain2.Height = 25
BButSpecialCurtain2.Caption = 'Special Curtain 2'
BButSpecialCurtain2.TabOrder = 13
BButSpecialCurtain2.OnClick = BButSpecialCurtain2Click
SBarMarginTop: TScrollBar
SBarMarginTop.Left = 168
SBarMarginTop.Top = 408
SBarMarginTop.Width = 193
SBarMarginTop.Height = 16
SBarMarginTop.PageSize = 0
SBarMarginTop.Position = 38
SBarMarginTop.TabOrder = 14
SBarMarginTop.OnChange = SBarMarginTopChange
SBarMarginBottom: TScrollBar
SBarMarginBottom.Left = 168
SBarMarginBottom.Top = 426
SBarMarginBottom.Width = 193
SBarMarginBottom.Height = 16
SBarMarginBottom.PageSize = 0
SBarMarginBottom.Position = 14
SBarMarginBottom.TabOrder = 15
SBarMarginBottom.OnChange = SBarMarginBottomChange
SBarMarginLeft: TScrollBar
SBarMarginLeft.Left = 168
SBarMarginLeft.Top = 444
SBarMarginLeft.Width = 193
SBarMarginLeft.Height = 16
SBarMarginLeft.PageSize = 0
SBarMarginLeft.Position = 24
SBarMarginLeft.TabOrder = 16
SBarMarginLeft.OnChange = SBarMarginLeftChange
SBarMarginRight: TScrollBar
SBarMarginRight.Left = 168
SBarMarginRight.Top = 462
SBarMarginRight.Width = 193
SBarMarginRight.Height = 16
SBarMarginRight.PageSize = 0
SBarMarginRight.Position = 8
SBarMarginRight.TabOrder = 17
SBarMarginRight.OnChange = SBarMarginRightChange
OpenDialog1: TOpenDialog
OpenDialog1.Left = 8
OpenDialog1.Top = 8
)";

// Splits a text at its newlines and drops empty lines, so the newline that opens the raw string
// table yields no entry. Both tests rest on it: one splits the resource with it, the other the
// table. Lines keep their leading spaces; flattened trims them itself.
std::vector<std::string> linesOf(const std::string& Text)
{
    std::vector<std::string> lines;
    std::istringstream in(Text);
    // getline also returns a last line that has no closing newline, so no text at the end is lost.
    for (std::string l; std::getline(in, l);)
        if (!l.empty())
            lines.push_back(l);
    return lines;
}

// Strips spaces at both ends and nothing else: a tab or carriage return would stay and show up as
// a difference.
std::string trimmed(const std::string& S)
{
    const auto first = S.find_first_not_of(' ');
    // A string that is empty or all spaces has no first character to start from and gives an empty
    // string. Otherwise the length is last minus first plus one: for "  ab " first is 2 and last
    // is 3, so two characters are taken.
    return first == std::string::npos ? std::string() : S.substr(first, S.find_last_not_of(' ') - first + 1);
}

// The resource in the table's form: objects named, properties prefixed with
// their object's name, a list's lines joined.
std::string flattened(const std::string& Resource)
{
    std::string out;
    // The names of the objects open at this point, outermost first. The back is the owner of the
    // property lines being read, which is how nested objects in the resource become flat lines
    // that carry their own prefix.
    std::vector<std::string> objects;
    const std::vector<std::string> lines = linesOf(Resource);
    // An index rather than a range loop, because a list value takes several lines and moves the
    // index past them.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string l = trimmed(lines[i]);
        // rfind with position 0 matches at the start of the line alone, so a caption that happens
        // to hold the word is not taken for an object.
        if (l.rfind("object ", 0) == 0) {
            // "object " is seven characters long. "object PBar1: TProgBar" leaves "PBar1:
            // TProgBar", which is the table's control line as it stands, and the part before the
            // colon is pushed as the prefix.
            const std::string head = l.substr(7);
            objects.push_back(head.substr(0, head.find(':')));
            out += head + "\n";
        } else if (l == "end") {
            // Closing an object makes its parent the owner again. This needs every "end" to have
            // its own object line before it, or the stack would be popped while empty.
            objects.pop_back();
        } else {
            // What is neither an object line nor an end is taken to be a property with " = " in
            // it. The first " = " is the split, so a value that holds the same three characters
            // stays whole.
            std::string value = l.substr(l.find(" = ") + 3);
            // A lone bracket opens a list whose items follow one to a line. They are joined as the
            // table has them: lines 'upward', 'downward', 'leftward' and 'rightward') become
            // ('upward' 'downward' 'leftward' 'rightward').
            if (value == "(") {
                value.clear();
                // This advances the outer loop's own index, so the items are used up here and not
                // read again as properties. The bound ends the loop if the text stops before the
                // list is closed.
                while (++i < lines.size()) {
                    const std::string item = trimmed(lines[i]);
                    // An empty value means this is the first item, which gets the opening bracket;
                    // later ones get a space between.
                    value.append(value.empty() ? "(" : " ").append(item);
                    // The closing bracket stands after the last item's quote. An item with a
                    // bracket inside its quotes still ends in a quote, so it does not end the
                    // list.
                    if (item.back() == ')')
                        break;
                }
            }
            // The key is copied whole, dots included, so Font.Color under PBar1 comes out as
            // PBar1.Font.Color.
            out += objects.back() + "." + l.substr(0, l.find(" = ")) + " = " + value + "\n";
        }
    }
    return out;
}

// A live property value written as a stored definition writes it.
std::string valueText(const TPropInfo& Prop, TObject* Object)
{
    // Calls the getter without a check; the caller must have let the property through readBack,
    // which refuses one that has no getter.
    const TPropValue v = Prop.Read(Object);
    switch (Prop.Kind) {
    case TTypeKind::Integer:
        // A value that has a name in the property's own table is written by that name. With no
        // table, or no name for this value, the plain number is written.
        if (Prop.Idents != nullptr)
            if (auto name = Prop.Idents->NameOf(v.Int))
                return *name;
        return std::to_string(v.Int);
    case TTypeKind::Boolean: return v.Int != 0 ? "True" : "False";
    case TTypeKind::Enumeration: return Prop.EnumType->NameOf(static_cast<int>(v.Int));
    case TTypeKind::Set: {
        // Bit i of the value stands for name i of the element type, and names come out in that
        // type's order. If fsBold and fsItalic are names 0 and 1, the value 3 gives [fsBold,
        // fsItalic]; the value 0 gives [], as in the table.
        std::string s;
        for (int i = 0; i < static_cast<int>(Prop.EnumType->Names.size()); ++i)
            if ((v.Int >> i) & 1)
                s.append(s.empty() ? "" : ", ").append(Prop.EnumType->Names[static_cast<std::size_t>(i)]);
        return "[" + s + "]";
    }
    case TTypeKind::Float: {
        std::ostringstream s;
        // With std::fixed the precision counts the digits after the point, so 70 is written as
        // 70.000000000000000000, the eighteen decimals the table uses. The default format would
        // give a bare 70 and fail the text comparison.
        s.precision(18);
        s << std::fixed << static_cast<double>(v.Float);
        return s.str();
    }
    // The text is quoted as it is, with no escaping, which is enough because no string in the
    // table has an apostrophe inside it.
    case TTypeKind::String: return "'" + v.Str + "'";
    case TTypeKind::Ident: return v.Str;
    case TTypeKind::StringList: {
        std::string s = "(";
        for (const std::string& item : v.List) {
            // The opening bracket alone makes the size 1. Every item adds at least its two quotes,
            // even when empty, so a larger size means an item has gone before and a space is due.
            if (s.size() > 1)
                s += ' ';
            s.append(1, '\'').append(item).append(1, '\'');
        }
        return s + ")";
    }
    // No stored value in the table is a bare question mark, so a kind without a case here turns up
    // as a mismatch instead of passing unnoticed.
    default: return "?";
    }
}

// Events are bound, and the handlers' own tests run them; the window's
// stored place gives way to centring; labels sized to their text take the
// size of the font that stands in for "MS Sans Serif".
bool readBack(const std::string& Path, const TPropInfo& Prop)
{
    // Whole paths are compared, so the exceptions stay narrow: Label3.Left is still checked, and
    // so are the sizes of Label1 and Label2, which are stored with AutoSize = False.
    for (const char* moved :
         {"Form1.Left", "Form1.Top", "Label3.Width", "Label3.Height", "Label4.Width", "Label4.Height"})
        if (Path == moved)
            return false;
    // The last term tests that the property has a getter at all, since valueText calls it straight
    // away.
    return Prop.Kind != TTypeKind::Method && Prop.Kind != TTypeKind::Class && Prop.Read;
}

// Gives each test a newly made window in the global Form1, with the current directory set to the
// demo's own folder for as long as the window lives. Both are process-wide state, so TearDown has
// to put both back for the tests that follow.
class StoredLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the directory is changed, or TearDown would have nothing to return
        // to.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(KVT_SOURCE_DIR) / "app"); // where bakgnd.bmp lies
        // Comes after the change of directory because the stored BackGroundImg is the bare name
        // bakgnd.bmp, which is looked up relative to the current directory.
        Application->CreateForm(Form1);
    }
    void TearDown() override
    {
        // Runs even when an ASSERT has ended the test early. The pointer is cleared after the
        // delete so that nothing later in the process finds a dangling Form1.
        delete Form1;
        Form1 = nullptr;
        std::filesystem::current_path(previous);
    }
    std::filesystem::path previous;
};

// Compares the resource's text with the table as one string, so a missing, extra, changed or
// reordered line fails it. No property of the live window is read here.
TEST_F(StoredLayout, ResourceHoldsExactlyTheTable)
{
    const std::string* resource = FindFormResource("TFORM1");
    ASSERT_NE(resource, nullptr);
    // substr(1) drops the newline that follows the opening of the raw string. The one before its
    // end stays, matching the newline flattened puts after its last line.
    EXPECT_EQ(flattened(*resource), std::string(storedLayout).substr(1));
}

// Goes from the table to the window: each path is resolved through the property information, its
// live value is written as text, and the two texts are compared. Even a property that readBack
// leaves out must exist, because the lookup is asserted before the filter is applied.
TEST_F(StoredLayout, WindowReadsBackEveryStoredValue)
{
    // Both sides are collected and compared once at the end, so one run shows all differing
    // values, each with its path, rather than stopping at the first.
    std::string expected, actual;
    for (const std::string& line : linesOf(storedLayout)) {
        const auto eq = line.find(" = ");
        // A line without " = " is a control line such as "PBar1: TProgBar". It checks that the
        // component exists and is of the named class, and adds nothing to the two texts.
        if (eq == std::string::npos) {
            const std::string name = line.substr(0, line.find(':'));
            // The form is taken directly because FindComponent searches the components it owns,
            // not the form itself.
            TComponent* c = name == "Form1" ? Form1 : Form1->FindComponent(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->ClassName(), line.substr(line.find(": ") + 2)) << name;
            continue;
        }
        const std::string path = line.substr(0, eq);
        // The path splits at its first dot: PBar1.Font.Color gives the name PBar1 and the rest
        // Font.Color, which may hold further dots.
        std::string rest = path.substr(path.find('.') + 1);
        const std::string name = path.substr(0, path.find('.'));
        TObject* object = name == "Form1" ? static_cast<TObject*>(Form1) : Form1->FindComponent(name);
        ASSERT_NE(object, nullptr) << path;
        const TPropInfo* prop = nullptr;
        // Follows the dots one step at a time. For Font.Color the first pass finds Font on the
        // bar, moves object to the font and cuts rest to Color; the second finds Color there and
        // stops. On leaving, prop is the last property and object is the one that holds it, the
        // pair valueText needs.
        for (;;) {
            // Looks in the class of the object reached so far, so object and rest must move on
            // together. With no dot left, find gives npos and substr takes the whole of rest.
            prop = FindPropInfo(object->ClassType(), rest.substr(0, rest.find('.')));
            ASSERT_NE(prop, nullptr) << path;
            if (rest.find('.') == std::string::npos)
                break;
            // A property with a dot after it must be one that holds an object, such as Font or
            // Items.
            object = prop->Object(object);
            rest = rest.substr(rest.find('.') + 1);
        }
        // Skipped before either text grows, so a property left out is missing from both sides and
        // cannot cause a difference.
        if (!readBack(path, *prop))
            continue;
        // Three characters on from the match is just past " = ". The value is kept exactly as the
        // table spells it, so valueText has to match it to the letter, quotes and decimals
        // included.
        std::string stored = line.substr(eq + 3);
        expected += path + " = " + stored + "\n";
        actual += path + " = " + valueText(*prop, object) + "\n";
    }
    EXPECT_EQ(actual, expected);
}

} // namespace
