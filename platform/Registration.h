#pragma once
// One registration function per unit of the framework, each defined at the end
// of its unit's source. RegisterPlatformClasses (Registration.cpp) calls them
// all; nothing registers itself.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE.
#if !defined(KVT_FRAMEWORK_PRIVATE)
#error "Registration.h is private to the framework"
#endif

void registerClassesClasses();  // TStrings
void registerGraphicsClasses(); // TFont, TPen, TBrush
void registerControlsClasses(); // TComponent, TSizeConstraints, TControl, TWinControl
void registerFormsClasses();    // TCustomForm, TForm
void registerStdCtrlsClasses(); // TLabel, TScrollBar, TCheckBox, TButton
void registerComboBoxClasses(); // TCustomComboBox
void registerExtCtrlsClasses(); // TRadioGroup
void registerButtonsClasses();  // TBitBtn
void registerDialogsClasses();  // TCommonDialog, TOpenDialog
