#pragma once
// Stored form definitions in the framework's text form format:
//
//   object Form1: TForm1
//     Caption = 'KVT Progress Bar Demo'
//     Font.Style = [fsBold]
//     OnShow = FormShow
//     object PBar1: TProgBar
//       Value = 70.000000000000000000
//     end
//   end
//
// Every value goes through its property's writer, in stored order. Errors are
// EReadError naming the line and the component and property:
//
//   Line 12: Error reading PBar1.Colr: Property Colr does not exist
//
// A framework Exception thrown by a component's own code while it is read
// (its constructor, a property writer, Loaded) comes out the same way, as an
// EReadError carrying the original message after that prefix, so a bad
// definition always ends in EReadError. Other exceptions pass unchanged.
// Binary blocks `{ ... }` and collections `< ... >` are rejected.

#include <string>
#include <string_view>

#include "Classes.h"
#include "KvtPlatformExport.h"

// The largest definition text the reader takes.
inline constexpr std::size_t MaxDefinitionSize = 16u << 20;

// Makes a definition findable as a resource (names compare without case).
KVT_PLATFORM_EXPORT void RegisterFormResource(std::string_view Name, std::string Text);
// The text of a resource, or null.
KVT_PLATFORM_EXPORT const std::string* FindFormResource(std::string_view Name);

// Reads a definition into Root, whose class must be the root object's class
// or a descendant of it. The components it lists are created owned by Root
// and parented to the object they stand in; Root's fields of the same names
// are set; Loaded runs on Root and then on each of them once all exist.
KVT_PLATFORM_EXPORT void ReadComponentText(std::string_view Text, TComponent* Root);

// Creates the root object by its class name (owned by Owner) and reads the
// definition into it. On error nothing created survives.
KVT_PLATFORM_EXPORT TComponent* CreateComponentFromText(std::string_view Text, TComponent* Owner);

// Writes one property given in definition syntax, e.g. ("PBar1.Font.Style",
// "[fsBold]") or ("Caption", "'Hello'"), through the property's writer.
// Event properties bind to Root's methods. Errors are EReadError.
KVT_PLATFORM_EXPORT void WritePropertyText(TComponent* Root, std::string_view Path, std::string_view Value);
