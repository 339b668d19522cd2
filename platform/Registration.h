#pragma once
// One registration function per unit of the framework, each defined at the end
// of its unit's source. RegisterPlatformClasses (Registration.cpp) calls them
// all; nothing registers itself.

void registerClassesClasses();  // TStrings
void registerGraphicsClasses(); // TFont, TPen, TBrush
void registerControlsClasses(); // TComponent, TSizeConstraints, TControl, TWinControl
void registerFormsClasses();    // TCustomForm, TForm
void registerStdCtrlsClasses(); // TLabel, TScrollBar, TCheckBox, TButton
void registerComboBoxClasses(); // TCustomComboBox
void registerExtCtrlsClasses(); // TRadioGroup
void registerButtonsClasses();  // TBitBtn
void registerDialogsClasses();  // TCommonDialog, TOpenDialog
