#!/usr/bin/env bash
# Plants small faults in the core files, one at a time, and runs the whole
# release test suite against each: a mutant is killed when some test fails.
# Run on demand (not in CI), from a clean checkout of these files:
#   bash scripts/mutate.sh            # every mutant
#   bash scripts/mutate.sh 3 7        # mutants 3 and 7 only
# Each mutant is a Perl substitution on one file; the file is put back
# (and rebuilt) before the next, also when the script is interrupted.
set -uo pipefail
cd "$(dirname "$0")/.."
build=build/release
jobs=6

# file | substitution (perl -0, so it may span lines) | what a user would see
mutants=(
  'app/mainfrm.cpp|s/ValueText \+= " %"/ValueText += "%"/|the value text ends in "%" without a blank'
  'components/KVT_Colsel.cpp|s/\n\s*canvas->Font\(\)->SetColor\(clBlack\);//|selected names in the open list white on white'
  'components/KVT_Colsel.cpp|s/(FSlotNames\[FSelSlot\] = name;\n    \}\n)    Refresh\(\);\n/$1/|the face keeps the old colour after SelColor'
  "app/mainfrm.dfm|s/(object PBar2.*?TextAlignment = )taRightJustify/\$1taCenter/s|PBar2's value text centred"
  "app/mainfrm.dfm|s/'Embossed'\n(\s*)'Engraved'/'Engraved'\n\$1'Embossed'/|Embossed and Engraved swapped in the outer frame group"
  'components/KVT_ProgBar_paint.cpp|s/S.textX = toCanvas\(x\);/S.textX = toCanvas(x + 1);/|the value text one pixel right of its anchor'
  'components/KVT_ProgBar_paint.cpp|s/extent.cy \/ 2/(extent.cy + 1) \/ 2/|the value text half height rounded up'
  'components/KVT_ProgBar.cpp|s/(FTextVisible = source->FTextVisible;\n)/$1    FStartInterval = source->FStartInterval;\n    FRepeatInterval = source->FRepeatInterval;\n    FOnAutoInc = source->FOnAutoInc;\n/|Assign copies the automatic increment'
  'components/KVT_ProgBar.cpp|s/InheritsFrom\(dest->ClassType\(\)\)/dest->InheritsFrom(ClassType())/|AssignTo copies into a descendant'
  'components/KVT_Colsel.cpp|s/canvas->Pen\(\)->SetColor\(FSystemLook \? clBtnShadow : clGray\);/canvas->Pen()->SetColor(FSystemLook ? clBtnShadow : clBlack);/|disabled swatch outlined black'
  'app/mainfrm.cpp|s/65536 \* 143/65536 * 142/|Curtain 1 one step less blue'
  'app/mainfrm.dfm|s/SelColor = clYellow/SelColor = clOlive/|ColSelMax starts on olive'
  "app/mainfrm.dfm|s/'leftward'\n(\s*)'rightward'/'rightward'\n\$1'leftward'/|leftward and rightward swapped in the direction group"
  'app/mainfrm.dfm|s/Caption = '"'"'Margins'"'"'/Caption = '"'"'Margin'"'"'/|the margins label loses its s'
  'components/KVT_Colsel.cpp|s/canvas->TextRect\(nameRect, SatAdd\(textLeft, 3\),/canvas->TextRect(nameRect, SatAdd(textLeft, 4),/|colour names one pixel right'
  'components/KVT_Colsel.cpp|s/(canvas->Brush\(\)->SetColor\(FSlotColors\[Slot\]\);\n\s*canvas->Rectangle\()swatchLeft,/$1SatSub(swatchLeft, 1),/|enabled swatch one pixel wider on the left'
  'components/KVT_Colsel.cpp|s/Rect.Top \+ spare \/ 2\)/Rect.Top + (spare + 1) \/ 2)/|colour names half a pixel lower, rounded up'
  'components/KVT_Colsel.cpp|s/FNumColors = Value;\n    FSelSlot = 1;\n/FNumColors = Value;\n/|NumColors keeps the old selection'
  'components/KVT_Colsel.cpp|s/FSelSlot = index \+ 1;/FSelSlot = index;/|a user'"'"'s pick selects the slot above'
  'app/mainfrm.cpp|s/PBar4->SetDirection\(dirLeftward\)/PBar4->SetDirection(dirRightward)/|the top bars do not grow from the middle'
  'app/mainfrm.cpp|s/SetValue\(position \/ 5\)/SetValue(position \/ 4)/|the large bar overshoots the scroll bar'
  'app/mainfrm.cpp|s/std::cos\(n \/ 81\)/std::cos(n \/ 80)/|Curtain 2 with a shorter green wave'
  'components/KVT_ProgBar_paint.cpp|s/FTextDecPlaces == -1 \? -2 : FTextDecPlaces == -2 \? -1/FTextDecPlaces == -1 ? -1 : FTextDecPlaces == -2 ? -2/|decimals codes -1 and -2 not traded'
  'components/KVT_ProgBar_paint.cpp|s/Canvas->SetPixels\(Left, Bottom - 1, S.margin\);/Canvas->SetPixels(Left, Bottom - 1, S.grid);/|a frame corner pixel in the grid colour'
  'components/KVT_ProgBar_paint.cpp|s/if \(S.gridDist > 1\)/if (S.gridDist > 2)/|no grid at distance 2'
  'components/KVT_Colsel.cpp|s/\n\s*\.Hide\("Sorted"\)//|a definition may sort the selector'"'"'s list'
  'platform/qt/QtForm.cpp|s/QWidget::setTabOrder\(chain\[i - 1\], chain\[i\]\);/(void)chain;/|Tab in the order of creation'
  'platform/qt/QtStdCtrls.cpp|s/stop \? Qt::StrongFocus : Qt::ClickFocus/Qt::StrongFocus/|Tab enters a radio group at its first item'
  'platform/qt/QtStdCtrls.cpp|s/\n\s*case Qt::Key_Left: step = -1; break;/\n            step = -1;\n            break;/|Left does nothing in a one-column group'
  'platform/qt/QtStdCtrls.cpp|s/if \(!hasFocus\(\)\)\n\s*return;\n\s*QPainter painter/return;\n        QPainter painter/|a focused scroll bar shows no frame'
  'platform/qt/QtForm.cpp|s/\{program_invocation_short_name, nullptr\}/{const_cast<char*>("kvt"), nullptr}/|windows and message boxes named kvt'
  'platform/Graphics_bitmap.cpp|s/(decodeBitmap\(data.data\(\), data.size\(\), &FileName\);\n)    touched\(\);\n/$1/|a new picture file shows the old stretched picture'
  'platform/qt/Backend.cpp|s/\(v \* 255 \+ m \/ 2\) \/ m/v * 256 \/ (m + 1)/|16-bit white shows as light grey'
  'tools/formshot.cpp|s/\n\s*if \(!paintError.empty\(\)\)\n\s*return fail\(paintError\);//|formshot saves a picture whose paint failed'
  'components/KVT_ProgBar_paint.cpp|s/\n\s*if \(!FitsPaintLimit\(Width\(\), Height\(\)\)\)[^\n]*\n\s*CheckPaintSize\(DisplayName\(\)[^\n]*//|a bar too large to paint does not say which'
  'components/KVT_ProgBar.cpp|s/if \(!Loading\(\)\)\n(\s*)Paint\(\);/$1Paint();/|a stored Max 0 before a negative Min makes the form unreadable'
  "components/KVT_ProgBar_format.cpp|s/case 'm': text \+= number\(Max\)/case 'm': text += number(Min)/|%m shows the minimum"
  'components/KVT_ProgBar_timer.cpp|s/ && !std::isnan\(Value\)//|a NaN step is stored and every paint fails'
  'components/KVT_ProgBar_paint.cpp|s/drawGridLines\(Canvas, S, low, high - 1\);/drawGridLines(Canvas, S, low, high - 2);/|the busy block loses a grid line on its last row'
  'components/KVT_ProgBar_paint.cpp|s/while \(s.eighths > 8 &&\s*/while (false \&\& /|a bar too large for the screen'"'"'s scale does not paint'
  'platform/Graphics_canvas.cpp|s/put\(Bits \+ Width - 4\);/put(Bits + Width - 3);/|a narrow fill spills one pixel to the right'
  'platform/Graphics_canvas.cpp|s/\(From \+ Width - 4\)/(From + Width - 3)/|the last pixels of a narrow bar copied one place off'
  'components/KVT_ProgBar_paint.cpp|s/toCanvas\(S.barLeft\), toCanvas\(S.barRight\)\);\n/toCanvas(S.barLeft) + 1, toCanvas(S.barRight));\n/|grid rows across a vertical bar start a pixel in'
  'platform/qt/QtComboBox.cpp|s/setStyle\(listPopupStyle\(\)\);/(void)listPopupStyle;/|a combo box list opens as a menu over the face, ignoring DropDownCount'
  'components/KVT_ProgBar_paint.cpp|s/band.SetCanvasOrigin\(\{0, static_cast<int>\(-top\)\}\);/band.SetCanvasOrigin({0, static_cast<int>(-top) + 1});/|a large bar'"'"'s bands each a row out of place'
  'widgets/designer/CMakeLists.txt|s/INSTALL_RPATH "\$\{libdir\}"/INSTALL_RPATH ""/|the installed Designer plugin cannot find the widgets library'
  'cmake/KvtPackBuild.cmake|s/ SOVERSION \$\{PROJECT_VERSION_MAJOR\}//|the libraries have unversioned SONAMEs'
  'cmake/KvtPackConfig.cmake.in|s/if\(NOT _kvt_component IN_LIST _kvt_known_components\)/if(FALSE)/|an unknown component fails without naming the known ones'
  'cmake/KvtPackInstall.cmake|s/set\(KVT_PC_CFLAGS "-std=c\+\+20"\)/set(KVT_PC_CFLAGS "")/|g++ with pkg-config alone builds no widget program'
  'cmake/kvtpack-widgets.pc.in|s/Requires: kvtpack = \@PROJECT_VERSION\@ Qt6Widgets/Requires: Qt6Widgets/|pkg-config for the widgets leaves out the framework'"'"'s libraries'
  'cmake/kvtpack-widgets.pc.in|s/ -fPIC//|a program built with pkg-config misses the widgets a form file makes'
  'components/KVT_ProgBar_paint.cpp|s/if \(inText\)\n(\s*)drawValueText/if (false)\n$1drawValueText/|a large bar shows no value text'
  'widgets/KvtProgBarRules.h|s/const bool outside = !noValue && \(current < Minimum \x7c\x7c current > Maximum\);/const bool outside = false;/|a value left outside a new range stays shown'
  'widgets/KvtProgBarRules.h|s/if \(!busyRange\(\) && \(Value < minimum\(\) \x7c\x7c Value > maximum\(\)\)\)/if (false)/|setValue(150) on a 0..100 bar is stored'
  'widgets/KvtProgBarRules.h|s/setDirection\(inverted \? Q::Downward : Q::Upward\);\n(\s*)else if/setDirection(inverted ? Q::Upward : Q::Downward);\n$1else if/|a vertical bar fills from the top'
  'widgets/KvtProgBarRules.h|s/x = SatAdd\(bar->MarginLeft\(\), inset\);/x = bar->MarginLeft();/|left-aligned value text on the inner frame'
  'widgets/KvtProgBarWidget.cpp|s/q->setSizePolicy\(q->sizePolicy\(\).transposed\(\)\);//|a vertical bar stays short and wide in a layout'
  'widgets/KvtProgBarRules.h|s/bar->SetBusy\(busyAsked \x7c\x7c busyRange\(\)\);/bar->SetBusy(busyAsked);/|setRange(0, 0) shows no busy block'
  'widgets/KvtProgBarRules.h|s/warned.size\(\) < MaxWarnedMessages && warned.insert\(Message\).second/true/|the same error warned again at every write'
  'platform/Controls.cpp|s/\n\s*owner->InvalidateRect\(area\);\n(\s*t.Origin)/\n$1/|a light host drops a draw made between paints'
  'widgets/KvtColSelWidget.cpp|s/i < TColSel::MaxSlots \? FSelector->SlotName\(i \+ 1\)/i < 0 ? FSelector->SlotName(i + 1)/|the selector widget'"'"'s item text stays clBlack after a colour of its own'
  'widgets/KvtColSelWidget.cpp|s/selector->SetSelSlot\(Index \+ 1\);/selector->SetSelSlot(Index);/|setCurrentIndex on the selector widget picks the colour above'
  'widgets/KvtColSelWidget.cpp|s/emit highlighted\(d->slotColor\(Index\)\)/emit highlighted(d->slotColor(Index + 1))/|highlighted carries the next item'"'"'s colour'
  'widgets/KvtColSelRules.h|s/\n\s*sel->SetSelSlot\(static_cast<int>\(kept\) \+ 1\);//|setColors loses the selected colour'
  'platform/qt/QtWidgets.h|s/if \(!FAdopted [^\n]*Enabled\)\n/if (true)\n/|a selector widget disabled with its parent stays disabled'
  'platform/qt/QtComboBox.cpp|s/PaintItemImage\(&painter, Control, Report, Control->ItemIndex\(\)/PaintItemImage(\&painter, Control, Report, 0/|a combo box face always shows the first item'
  'platform/qt/QtComboBox.cpp|s/if \(FControl->DropDownCount\(\) != FPushedDropDownCount\)/if (true)/|a program'"'"'s setMaxVisibleItems on the selector widget is overwritten'
  'widgets/KvtColSelWidget.cpp|s/names.width\(\) \+ swatch/names.width()/|the widest colour name does not fit beside its swatch'
  'platform/qt/QtComboBox.cpp|s/if \(List == nullptr\)\n\s*return nullptr;/return nullptr;/|the selector widget'"'"'s errors pop up a message box'
  'platform/qt/QtWidgets.h|s/if \(!FAdopted\)\n(\s*)FWidget->setGeometry/if (true)\n$1FWidget->setGeometry/|the selector widget jumps to its parent'"'"'s corner when the selector is sized'
  'platform/qt/QtComboBox.cpp|s/emit combo->currentIndexChanged\(combo->currentIndex\(\)\);/(void)combo;/|setColor on the selector widget raises no currentIndexChanged'
  'platform/qt/Backend.cpp|s/Header.TopDown \? row : h - 1 - row/h - 1 - row/|a top-down bitmap file shown upside down'
  'platform/qt/Backend.cpp|s/\(8 - bpp - bit % 8\)/(bit % 8)/|1- and 4-bit pictures with the pixels of each byte in the wrong order'
  'platform/qt/Backend.cpp|s/for \(std::size_t i = 0; i < count; \+\+i\) \{\n(\s*)const std::uint8_t\* p = Data \+ start/for (std::size_t i = 0; i + 1 < count; ++i) {\n$1const std::uint8_t* p = Data + start/|the last palette entry read as black'
  'platform/qt/Backend.cpp|s/Header.HeaderSize == 12 \? 3 : 4;/4;/|an OS\/2 bitmap'"'"'s 3-byte palette read as 4-byte entries'
  'components/KVT_ProgBar_paint.cpp|s/placeAlongAxis\(S, offset, blockLength\);/placeAlongAxis(S, S.vertical \&\& S.stepSign > 0 ? S.innerLength - blockLength - offset : offset, blockLength);/|a downward busy bar'"'"'s block starts at the bottom'
  'components/KVT_Colsel.cpp|s/slot <= FNumColors && found == 0/slot < FNumColors \&\& found == 0/|the selector cannot select its last offered colour and overwrites the selected slot'
  'widgets/KvtProgBarRules.h|s/Value > Q::Rightward \x7c\x7c Value == direction\(\)/Value >= Q::Rightward \x7c\x7c Value == direction()/|setDirection(Rightward) ignored by the widget'
  'platform/Graphics_stretch.cpp|s/DeviceEdge\(Graphic->Width\(\), Graphic->ScaleEighths\(\)\)/DeviceEdge(Graphic->Width(), 8)/; s/DeviceEdge\(Graphic->Height\(\), Graphic->ScaleEighths\(\)\)/DeviceEdge(Graphic->Height(), 8)/|a scale-2 picture stretched as if it were scale 1'
  'widgets/KvtProgBarRules.h|s/if \(QAccessible::isActive\(\)\) \{\n\s*QAccessibleValueChangeEvent event\(q, Now\);\n\s*QAccessible::updateAccessibility\(&event\);\n\s*\}\n//|no accessibility event when the bar'"'"'s value changes'
  'platform/qt/OpenTypeLayout.cpp|s/if \(!R.FirstVisit\(At, visitSubtable \+ Type\)\)\n\s*return;\n//|a font naming one subtable many times is read as often'
  'platform/qt/OpenTypeLayout.cpp|s/if \(FWork.Reads >= FWork.Budget\) \{/if (false) {/|a font whose structures overlap is read without end'
  'components/KVT_ProgBar.cpp|s/auto picture = std::make_shared<TBitmap>\(\);\n(\s*)picture->LoadFromFile\(Value\);\n\s*FBackgroundBitmap = std::move\(picture\);/FBackgroundBitmap->LoadFromFile(Value);/|a handler that loads a new picture changes the paint it runs in'
  'components/KVT_ProgBar_paint.cpp|s/FShownValueText = Text;/FShownValueText = formattedValueText();/|a screen reader reads the value without the handler'"'"'s text'
  'components/KVT_ProgBar_paint.cpp|s/\{false, -1, 0\}, \/\/ dirLeftward/{false, -1, 1}, \/\/ dirLeftward/|a leftward grid starts a column inside the bar'
  'components/KVT_ProgBar_paint.cpp|s/(Style == fsNone\)\n\s*return;\n)\s*const TCanvasStateSaver saved\(Canvas\);\n/$1/|a large bar'"'"'s bands after the first lose their fills'
  'components/KVT_ProgBar_paint.cpp|s/\(first <= Highest \? \(Highest - first\) \/ dist \+ 1 : 0\)/(first <= Highest ? (Highest - first) \/ dist : 0)/|the grid loses its last line'
  'platform/Graphics.h|s/return r.IsEmpty\(\) \? TRect\{\} : r;/return r;/|rectangles that do not meet leave a reversed rectangle'
  'platform/Graphics.h|s/return \{std::min\(Left, Right\), std::min\(Top, Bottom\)/return {std::min(Left, Right), Top/|a rectangle given bottom up is drawn as nothing'
  'platform/qt/QtText.cpp|s/turned \? Extents.Ink.adjusted\(-1, -1, 1, 1\) : Extents.Ink/Extents.Ink/|text turned by 180 or 270 degrees loses edge pixels'
  'platform/qt/QtText.cpp|s/const qreal lean = 0.25 \* reach.height\(\);/const qreal lean = 0;/|turned italic text of an upright face loses its slanted edges'
  'platform/qt/QtFonts.cpp|s/\(slot.Extents.HasInk [^)]*\)/(true)/|text measured before it is drawn loses the ink outside its cell'
  'platform/qt/QtFonts.cpp|s/plainGlyphRuns \? std::make_shared<SimpleGlyphs>\(\) : nullptr/std::make_shared<SimpleGlyphs>()/|the glyph-run switch does not switch'
  'platform/qt/QtStdCtrls.cpp|s/case CheckState::Grayed: return Qt::PartiallyChecked;/case CheckState::Grayed: return Qt::Checked;/|a grayed check box shows checked'
  'platform/qt/OpenTypeRecords.h|s/using EndGlyph = Field<2, 2>;\n(\s*)using StartCoverageIndex/using EndGlyph = Field<4, 2>;\n$1using StartCoverageIndex/|a coverage range read to the wrong end: text a font changes drawn unshaped'
  'platform/qt/OpenTypeRecords.h|s/constexpr U16 markGlyphClass = 3;/constexpr U16 markGlyphClass = 2;/|ligature glyphs taken for marks and marks for plain glyphs'
  'platform/qt/QtHost.cpp|s/PaletteSysColor\(FWidget->palette\(\), static_cast/PaletteSysColor(QPalette(), static_cast/|a bar widget ignores its own palette'
  'components/KVT_Colsel.cpp|s/!FEnabled \? clBtnFace :/!FEnabled ? clWindow :/|a disabled selector widget names its colours on the enabled background'
  'components/KVT_Colsel.cpp|s/Selected \? clHighlight : Color\(\)/Color()/|the open list'"'"'s current row has no highlight'
  'widgets/KvtTheme.cpp|s/-std::clamp\(info.pixelSize\(\), 1, MaxFontPixelSize\)/-11/|the widgets'"'"' text keeps its small size whatever the font'
  'widgets/KvtProgBarRules.h|s/return rightToLeft \? mirrored\(Logical\) : Logical;/return Logical;/|a bar grows from the left in a right-to-left layout'
  'components/KVT_Colsel.cpp|s/SatSub\(SatSub\(textRight, 3\), canvas->TextWidth\(name\)\)/SatAdd(Rect.Left, 3)/|right-to-left colour names stand at the far left'
  'widgets/KvtAccessible.cpp|s/Type == QAccessible::Description && widget/Type == QAccessible::Name \&\& widget/|a screen reader announces the bar by its changing value'
  'app/mainfrm.cpp|s/\{SBarMarginBottom, "Bottom margin"\}/{SBarMarginBottom, "Top margin"}/|two margin scroll bars share a name'
  'platform/ComponentHost.cpp|s/InvalidateRect\(R\); \/\/[^\n]*/FSink->ShowSurfaceRect(R);/|a write through bar() shows the application'"'"'s colours, not the widget'"'"'s'
  'widgets/KvtProgBarRules.h|s/if \(tell\) \{/if (false) {/|a screen reader is not told the bar'"'"'s text changed'
  'qml/KvtProgBarItem.cpp|s/node->setRect\(QRectF\(corner,/node->setRect(QRectF(corner + QPointF(1, 0),/|the Qt Quick bar drawn one pixel right of its item'
  'qml/KvtQuickAccessible.cpp|s/item\(\)->busy\(\) \? 0.0 : item\(\)->maximum\(\)/item()->busy() ? 0.0 : item()->minimum()/|a screen reader hears the Qt Quick bar'"'"'s maximum as its minimum'
  'qml/KvtColSelItem.cpp|s/choose\(currentIndex\(\) \+ 1\);/choose(currentIndex() + 2);/|Down skips a colour in the Qt Quick selector'
  'qml/KvtColSelItem.cpp|s/FSelector->d->report, FRow,/FSelector->d->report, FRow + 1,/|each row of the Qt Quick list shows the next colour'
  'qml/KvtColSelItem.cpp|s/emit activated\(color\(\)\);/emit activated(d->slotColor(0));/|activated reports the first colour, not the chosen one'
  'qml/KvtColSel.qml|s/Accessible.name: modelData/Accessible.name: control.currentText/|the accessible list repeats the chosen name for every colour'
  'qml/KvtProgBarItem.cpp|s/        Color = \*c;\n    return c.has_value\(\);/        Color = *c;\n    return false;/|the Qt Quick bar ignores its window'"'"'s palette'
  'qml/KvtProgBar.qml|s/    mirrored: LayoutMirroring.enabled\n//|the Qt Quick bar grows from the left in a mirrored layout'
  'qml/KvtColSelItem.cpp|s/\n\s*d->selector->SetRightToLeft\(Mirrored\);//|the Qt Quick selector draws its rows left to right in a mirrored layout'
  'platform/qt/QtFonts.cpp|s/return std::memcmp\(&e.Key, &key, sizeof key\) == 0; \}\)\)\n(\s*)return hit->Value;/return std::memcmp(&e.Key, &key, sizeof key - win32::LF_FACESIZE) == 0; }))\n$1return hit->Value;/|text drawn in the face of a font used before, not in its own'
  'platform/qt/QtFonts.cpp|s/TextExtents\{font->Advance\(text\), font->CellHeight,/TextExtents{font->Advance(text), font->Ascent,/|a text measured as high as its ascent: value texts placed too low'
  'qml/KvtQuick.cpp|s/FPalette = watch\("paletteChanged\(\)"\);/FPalette = {};/|a Qt Quick item keeps the old colours after its window'"'"'s palette changes'
  'components/KVT_ProgBar_paint.cpp|s/ \S\S Canvas.ScaleEighths\(\) != S.eighths\)/)/|a bar too wide for the screen'"'"'s scale painted straight: its text at the wrong size'
  'platform/Controls.cpp|s/\n    FTarget.Clip = FTarget.Clip.Intersected\(area\);//|a bar widened by its handler paints past the size it planned'
  'components/KVT_ProgBar_paint.cpp|s/return Canvas.ReachesFromTopLeft\(bounds\) \S\S Canvas.TextCutByPixel\(S.text\);/return true;/|value text cut by the bar'"'"'s edge a shade off'
  'platform/Controls.cpp|s/TControlCanvas::Changed\(FChanged\);/(void)0;/|a new value never reaches the screen'
  'platform/Graphics_canvas.cpp|s/(std::fill\(To \+ head \+ lines \* linePixels, To \+ Count, )Pixel\);/$1Pixel + 1);/|the last pixels of a large fill a shade off'
  'platform/qt/QtForm.cpp|s/for \(const QRect& asked : e->region\(\)\) \{/for (const QRect\& asked : {*e->region().begin()}) {/|of two bars changed at once only the upper one shows'
  'components/KVT_ProgBar_paint.cpp|s/kept->mapVersion == FColorMapVersion && //|a gradient bar keeps its old colours after ColorMin or ColorMax changes'
  'components/KVT_ProgBar_paint.cpp|s/kept->innerLength == S.innerLength &&\s*//|a cover gradient keeps its old spread after a margin changes'
  'components/KVT_ProgBar_paint.cpp|s/(SurfaceReleased\(\)\) \{\n)\s*if \(state.showsText && !settleValueText\(state.text\)\)\n\s*return;[^\n]*\n/$1/|a bar widget'"'"'s value text, as a screen reader reads it, lags a write behind'
  'platform/qt/QtHost.cpp|s/ \x7c\x7c group != FColors.Group//|a disabled bar widget keeps its enabled colours'
  'platform/qt/QtHost.cpp|s/if \(key != FColors.PaletteKey \S\S group != FColors.Group\)/if (group != FColors.Group)/|a bar widget keeps its old colours after its palette changes'
  'platform/qt/GlyphStamps.cpp|s/\(\(y \+ 32\) >> 6\)/((y + 31) >> 6)/|value text glyphs a pixel high where the baseline falls half-way between rows'
  'platform/qt/GlyphStamps.cpp|s/\(\(\(x & 63\) \+ 1\) \* 4\) >> 6/((x & 63) * 4) >> 6/|value text glyphs a quarter pixel off at some pen positions'
  'platform/qt/GlyphStamps.cpp|s/_mm256_set1_epi16\(514\)/_mm256_set1_epi16(513)/|the value text'"'"'s soft edges a shade off'
  'platform/qt/GlyphStamps.cpp|s/_mm256_set1_epi32\(count - i\)/_mm256_set1_epi32(count - i - 1)/|the value text loses a pixel at the end of some glyph rows'
  'platform/qt/GlyphStamps.cpp|s/_mm256_and_si256\((_mm256_loadu_si256\(reinterpret_cast<const __m256i\*>\(ink \+ i\)\)), mask\)/$1/|a value text cut by its clip spills past it'
  'platform/qt/GlyphStamps.cpp|s/ClipRight >= At.X \+ s.Width && //|a value text cut on its right spills past the clip'
  'platform/qt/GlyphStamps.cpp|s/const int steps = \(stamp->Last\[y\] - stamp->First\[y\] \+ 7\) \/ 8;/const int steps = (stamp->Last[y] - stamp->First[y]) \/ 8;/|value text glyphs lose their last columns'
  'platform/qt/GlyphStamps.cpp|s/const bool columns =(\s*)ClipLeft <= At.X && /const bool columns =$1/|a value text cut on its left spills past the clip'
  'platform/qt/GlyphStamps.cpp|s/0x0080008000800080ull/0x0080008000800000ull/|the value text'"'"'s soft edges a shade dark'
  'platform/Graphics.h|s/\(X \* Eighths \+ ScaleEighthsOne \/ 2\) >> 3/(X * Eighths) >> 3/|at 1.5 every edge a device pixel left: rules and fills of the wrong widths'
  'platform/GraphicsInternal.h|s/ScaleEighthsOne \/ 2 - 1\) \/ TargetEighths/ScaleEighthsOne \/ 2) \/ TargetEighths/|at 1.5 some gradient lines a device pixel off their place'
  'platform/qt/QtHost.cpp|s/\{ return QtDeviceEighths\(FWidget->devicePixelRatioF\(\)\); \}/{ return SurfaceDeviceScale() * ScaleEighthsOne; }/|a widget at 1.5 drawn at 1 and enlarged: blurred text'
  'platform/qt/QtHost.cpp|s/QPointF\(static_cast<qreal>\(left\) \/ ratio/QPointF(static_cast<qreal>(left + 1) \/ ratio/|a widget at 1.5 shown a device pixel to the right'
  'platform/qt/QtComboBox.cpp|s/return fractional \? V - \(\(V % ScaleEighthsOne\) \+ ScaleEighthsOne\) % ScaleEighthsOne : V;/return V;/|selector names at 1.25 rasterised off the window'"'"'s device grid'
  'components/KVT_ProgBar_paint.cpp|s/bandRows = std::max\(bandRows \/ 8 \* 8, 8\);/(void)0;/|a large bar at 1.5 shows seams between its bands'
  'widgets/KvtProgBarRules.h|s/wanted = ColorToRGB\(clHighlight\);/wanted = clHighlight;/|a widget'"'"'s default gradient blends a system colour'"'"'s value: a dark red smear'
  'platform/qt/QtText.cpp|s/RunTransform\(Font, Run, static_cast<qreal>\(eighths\) \/ 8\)/RunTransform(Font, Run, Surface.Scale)/|the value text at 1.5 drawn at its 1x size'
  'platform/Graphics_bitmap.cpp|s/\* oldSpan \/ newSpan/* newSpan \/ oldSpan/|a picture rescaled to 1.5 takes its neighbour'"'"'s pixels'
  'qml/KvtProgBarItem.cpp|s/corner = QPointF\(\(std::round[^;]*;/corner = QPointF(0, 0);/|a Qt Quick bar at 1.5 between device pixels shows a notched block'
  'platform/qt/QtFonts.cpp|s/ && std::memcmp\(&e.Key, &Key, sizeof Key\) == 0//|a text measured in one font keeps that width in every other font'
  'platform/qt/QtFonts.cpp|s/if \(\+\+FUsed >= slotCount \/ 2\)\n\s*Clear\(\);//|after some hundred different texts, texts measured with another text'"'"'s width'
  'components/ProgBarTesting.h|s/\(FQuotient & 1\) != 0/(FQuotient \& 1) == 0/|gradient lines that fall halfway between two map entries take the odd one'
  'components/KVT_ProgBar_paint.cpp|s/FColorMapMode == cgmMove \? 1023 - /FColorMapMode == cgmMove ? 1022 - /|a moving gradient one map entry short of ColorMax at its leading line'
  'components/KVT_ProgBar_paint.cpp|s/if \(e.degrees == Degrees\)/if (e.degrees == Degrees \x7c\x7c e.degrees != 0)/|a value text turned once keeps that turn'"'"'s placement after its angle changes again'
  'platform/qt/QtText.cpp|s/static_cast<unsigned char>\(c\) < 0x80/static_cast<unsigned char>(c) < 0x100/|accented value text drawn as the wrong letters'
  'platform/qt/QtText.cpp|s/glyphRun && !Run.Opaque && BlendGlyphRun/glyphRun && BlendGlyphRun/|an opaque value text loses its background'
  'platform/qt/QtText.cpp|s/    painter.setClipRect\(clip\);\n//|text Qt draws after a blended one spills past its clip'
  'platform/qt/QtText.cpp|s/if \(tenths == 0\)/if (tenths % 900 == 0)/|turned value text drawn unturned'
  'platform/qt/QtText.cpp|s/kept.resize\(length\);/kept.resize(std::max(length, kept.size()));/|a short value text after a long one keeps the long one'"'"'s tail'
  'components/KVT_ProgBar_paint.cpp|s/return Canvas.ReachesFromTopLeft\(bounds\) && Canvas.TextCutByPixel\(S.text\);/return Canvas.ReachesFromTopLeft(bounds);/|a large value text cut by its bar'"'"'s edge a shade off along the cut'
  'platform/Controls.cpp|s/ && x \* eighths % ScaleEighthsOne == 0 &&\s*y \* eighths % ScaleEighthsOne == 0//|a bar at 1.5 on an odd column shows its cut value text half a device pixel off'
  'platform/qt/QtText.cpp|s/if \(!drawsCachedGlyphs\(font.Font, eighths\) /if (false /|a value text of large glyphs cut by its bar'"'"'s edge a shade off along the cut'
  'platform/qt/QtForm.cpp|s/r.width\(\) \* scale, r.height\(\) \* scale\),\n(\s*)false\);/r.width() * scale - 1, r.height() * scale),\n$1false);/|the window keeps the old last column of every changed rectangle'
  'platform/Controls.cpp|s/if \(FChanged == FArea\)/if (!FChanged.IsEmpty())/|a bar'"'"'s new pixels reach the screen only where its first fill lay'
  'platform/Controls.cpp|s/return R.Left \+ x >= FTarget.Clip.Left && R.Top \+ y >= FTarget.Clip.Top && x/return R.Top + y >= FTarget.Clip.Top \&\& x/|a turned value text cut by a bar'"'"'s left edge at 1.5 a shade off along the cut'
  'platform/qt/QtHost.cpp|s/x1 - x0, Stream\)/x1 - x0 - (Stream ? 1 : 0), Stream)/|in a window larger than 1920 x 1080 a bar widget'"'"'s last column keeps old pixels'
  'platform/qt/QtHost.cpp|s/for \(const QRect& r : clip\)/for (const QRect\& r : QRegion(image->rect()))/|a bar widget paints over the widgets that cover it'
  'platform/qt/QtHost.cpp|s/    if \(!FPainting\)\n        ShowSurfaceRect\(R\);/    ShowSurfaceRect(R);/|a partly covered bar widget repaints without end'
  'platform/qt/QtHost.cpp|s/-static_cast<long long>\(Offset.x\(\)\) \* scale/-static_cast<long long>(Offset.x() - 1) * scale/|a bar widget shown one pixel to the right'
  'platform/qt/QtHost.cpp|s/(void WidgetSurface::BeginPaint\(\)\n\{\n)    followPalette\(\);\n/$1/|a bar widget draws its system colours from a stale or unread palette'
  'platform/Graphics_canvas.cpp|s/copyRow\(To \+ done, From \+ done, Count - done\);/copyRow(To + done, From + done, Count - done - 1);/|the last pixel of each row of a large bar'"'"'s gradient or picture left as it was'
  'platform/Graphics_canvas.cpp|s/_mm256_stream_si256\(to \+ 1, b\);/_mm256_stream_si256(to + 1, a);/|a large bar'"'"'s gradient and picture repeat every eight pixels of sixteen'
  'platform/Graphics_canvas.cpp|s/_mm_stream_si128\(to \+ 3, d\);/_mm_stream_si128(to + 3, c);/|without AVX2, four pixels of every sixteen of a large bar copied from their neighbours'
  'platform/Graphics_canvas.cpp|s/(_mm256_stream_si256\(to, pixels\);\n)\s*_mm256_stream_si256\(to \+ 1, pixels\);\n/$1/|half of every cache line of a large fill left unfilled'
  'platform/Graphics_stretch.cpp|s/o.Index\[k\] = FColumnOf\[at \+ k\] - o.First;/o.Index[k] = FColumnOf[at + k] - o.First + (k == 7 \&\& FColumnOf[at + k] - o.First < 7);/|an enlarged picture with AVX2 shows every eighth pixel taken from its right neighbour'
  'platform/Graphics_stretch.cpp|s/if \(\*hi - \*lo > 7\) \{/if (*hi - *lo > 8) {/|a slightly narrowed picture with AVX2 shows wrong pixels where eight columns span nine'
  'platform/qt/GlyphStamps.cpp|s/if \(s.PlanWidth != Surface.Width\)/if (s.Plan.empty())/; s/ && s.PlanWidth == Surface.Width\)/)/|value text drawn on a form of another width comes out sheared'
  'platform/qt/GlyphStamps.cpp|s/static_cast<std::ptrdiff_t>\(row\) \* Surface.Width/static_cast<std::ptrdiff_t>(row) * s.Width/|value text glyphs drawn whole fall apart into rows'
  'platform/qt/GlyphStamps.cpp|s/_mm256_avg_epu16\(_mm256_mulhi_epu16\(t, _mm256_set1_epi16\(514\)\), _mm256_setzero_si256\(\)\)/_mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(514)), 1)/|the value text'"'"'s soft edges a shade dark'
  'platform/qt/GlyphStamps.cpp|s/std::uint32_t\* at = pixels \+ span->First;/std::uint32_t* at = pixels;/|value text glyphs cut by the top or bottom of their clip lean left'
  'platform/qt/QtFonts.cpp|s/Advance = wholePixels\(ink.Pen\);/Advance = static_cast<int>(ink.Pen);/|a value text measured a pixel narrow: centred texts a pixel off'
  'platform/qt/QtFonts.cpp|s/if \(key.lfHeight <= 0\)\n\s*return matchFont\(key\);/if (key.lfHeight <= 0)\n        return QFont();/|the windowed controls drawn in Qt'"'"'s default font'
  'platform/Graphics_canvas.cpp|s/put\(Bits \+ Width - 12\);/put(Bits + Width - 13);/|a margin 21 to 24 pixels wide keeps a stale pixel'
  'platform/Graphics_canvas.cpp|s/_mm256_storeu_si256\(reinterpret_cast<__m256i\*>\(Bits \+ Width - 8\), pixels\);/_mm256_storeu_si256(reinterpret_cast<__m256i*>(Bits + Width - 7), pixels);/|a wide fill spills a pixel past its right end'
  'platform/Graphics_canvas.cpp|s/Bits\[3 \* Stride\] = Pixel;/Bits[3 * Stride + 1] = Pixel;/|every fourth pixel of a frame'"'"'s side a column off'
  'platform/Graphics_canvas.cpp|s/row\[right.Left\] = pen;/row[right.Left - 1] = pen;/|a rectangle'"'"'s right side drawn a column inside'
  'platform/Graphics_canvas.cpp|s/pixelOf\(Colors\[y - top\]\)/pixelOf(Colors[y - top + (y \& 1)])/|a narrow upward bar'"'"'s gradient rows in pairs'
  'components/KVT_ProgBar_paint.cpp|s/to\[at\] = map\[std::clamp\(quotients.Current\(\) \+ shift,/to[at] = map[std::clamp(quotients.Current() + shift + 1,/|the gradient a map entry further along'
  'components/KVT_ProgBar.cpp|s/\{ \/\/ nothing runs before the paint that could free the bar\n\s*paintUnlessLoading\(\);/{/|a new value without a change handler is not painted'
  'components/KVT_ProgBar_paint.cpp|s/\n\s*Canvas->Font\(\)->SetColor\(S.fontColor\);//|the value text in the default colour, not the bar'"'"'s font colour'
  'components/KVT_ProgBar_format.cpp|s/for \(int i = digitCount - 1; i >= 0; --i, n \/= 10\)/for (int i = digitCount - 1; i >= 1; --i, n \/= 10)/|value texts lose their first digit'
  'platform/Graphics_bitmap.cpp|s/FContentId = next\+\+;/FContentId = next;/|a picture changed through its canvas shows its old stretched pixels'
  'components/KVT_ProgBar_paint.cpp|s/\n\s*placeOnAxis\(placed\);//|a bar with an empty range fails no write while its window'"'"'s surface is given back, only at the next paint'
  'components/KVT_ProgBar_paint.cpp|s/if \(showsValueText\(\)\) \{\n(\s*)std::string text = formattedValueText\(\);/if (false) {\n$1std::string text = formattedValueText();/|a screen reader reads the old value text after a write between paints'
  'platform/qt/OpenTypeLayout.cpp|s/formed = M.Asked\(/formed = !M.Asked(/|text with ligatures ("fi") drawn without them, digits of some fonts left to the slow path'
)
selected=("$@")
[ ${#selected[@]} -gt 0 ] || selected=($(seq 1 ${#mutants[@]}))

current=
restore() {
  if [ -n "$current" ]; then
    cp "$current.mutate-orig" "$current" && rm -f "$current.mutate-orig"
    current=
  fi
}
trap 'restore; exit 130' INT TERM
trap restore EXIT

cmake --preset release >/dev/null || exit 1
cmake --build "$build" -j "$jobs" >/dev/null || { echo "the unmutated build fails"; exit 1; }

killed=0 survived=0 results=()
for n in "${selected[@]}"; do
  IFS='|' read -r file subst what <<<"${mutants[$((n - 1))]}"
  if [ ! -f "$file" ]; then
    results+=("$n  NOT APPLIED  $what ($file is missing)")
    echo "${results[-1]}"
    continue
  fi
  cp "$file" "$file.mutate-orig"
  current=$file
  perl -0pi -e "$subst" "$file"
  if cmp -s "$file" "$file.mutate-orig"; then
    results+=("$n  NOT APPLIED  $what ($file)")
    restore
    echo "${results[-1]}"
    continue
  fi
  if ! cmake --build "$build" -j "$jobs" >"$build/mutant.log" 2>&1; then
    results+=("$n  killed (build)  $what")
    killed=$((killed + 1))
  elif ctest --test-dir "$build" -j "$jobs" --timeout 300 >"$build/mutant.log" 2>&1; then
    results+=("$n  SURVIVED  $what ($file)")
    survived=$((survived + 1))
  else
    failing=$(grep -E '^\s+[0-9]+ - ' "$build/mutant.log" | sed -E 's/^\s+[0-9]+ - //; s/ \(.*//' | head -3 | paste -sd, -)
    results+=("$n  killed  $what  [$failing]")
    killed=$((killed + 1))
  fi
  restore
  echo "${results[-1]}"
done
cmake --build "$build" -j "$jobs" >/dev/null
echo "== $killed killed, $survived survived"
printf '%s\n' "${results[@]}" | grep -E 'SURVIVED|NOT APPLIED' || true
