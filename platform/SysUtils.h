/*
 * An exception object owns one message string, which Message and what both read and SetMessage
 * replaces. The macro derives the subclasses, which inherit the constructor and override
 * ClassName, so a handler can catch a base type and still learn the exact class. The templates are
 * views of literals; Format fills them from arguments that are already text, so numbers have to be
 * converted first.
 */
#pragma once
// Exceptions of the framework and its message texts.

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "KvtPlatformExport.h"

class KVT_PLATFORM_EXPORT Exception : public std::exception {
public:
    explicit Exception(std::string Msg) : FMessage(std::move(Msg)) {}
    ~Exception() override = default;

    const std::string& Message() const noexcept { return FMessage; }
    // Invalidates pointers obtained earlier from what(), because both use the same string.
    void SetMessage(std::string Msg) { FMessage = std::move(Msg); }
    // Readers of the C string stop at an embedded null character, while Message returns the whole
    // text.
    const char* what() const noexcept override { return FMessage.c_str(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string FMessage;
};

// Every framework exception class is a named subclass that adds nothing.
#define KVT_DECLARE_EXCEPTION(Name, Base)                                                                              \
    class KVT_PLATFORM_EXPORT Name : public Base {                                                                     \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        const char* ClassName() const noexcept override { return #Name; }                                              \
    }

KVT_DECLARE_EXCEPTION(EConvertError, Exception);
KVT_DECLARE_EXCEPTION(EMathError, Exception);
// A handler for EMathError also catches this class, so a more specific handler has to come before
// it.
KVT_DECLARE_EXCEPTION(EZeroDivide, EMathError);
KVT_DECLARE_EXCEPTION(EInvalidOp, EMathError);
KVT_DECLARE_EXCEPTION(EOverflow, EMathError);
KVT_DECLARE_EXCEPTION(EInvalidOperation, Exception);
KVT_DECLARE_EXCEPTION(EOutOfResources, Exception);
KVT_DECLARE_EXCEPTION(EListError, Exception);
KVT_DECLARE_EXCEPTION(EStreamError, Exception);
KVT_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KVT_DECLARE_EXCEPTION(EFCreateError, EStreamError);
KVT_DECLARE_EXCEPTION(EFilerError, EStreamError);
KVT_DECLARE_EXCEPTION(EReadError, EFilerError);
KVT_DECLARE_EXCEPTION(EResNotFound, Exception);
KVT_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
KVT_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

// Message texts, with %s/%d placeholders filled by Format.
namespace msg {
inline constexpr std::string_view AssignError = "Cannot assign a %s to a %s";
// A template without placeholders still needs an explicit std::string, or Format with an empty
// list, because a string_view does not convert implicitly to the constructor's parameter.
inline constexpr std::string_view ZeroDivide = "Floating point division by zero";
inline constexpr std::string_view InvalidOp = "Invalid floating point operation";
inline constexpr std::string_view ParentRequired = "Control '%s' has no parent window";
inline constexpr std::string_view FOpenError = "Cannot open file \"%s\"";
// The file's name, then the system's reason.
inline constexpr std::string_view FCreateError = "Cannot create file \"%s\". %s";
inline constexpr std::string_view EmptyBitmapSave = "Cannot save an empty bitmap as PNG: \"%s\"";
inline constexpr std::string_view InvalidBitmap = "Bitmap image is not valid";
// Arguments {"70000", "10"} give "Bitmap of 70000 x 10 pixels is too large".
inline constexpr std::string_view BitmapTooLarge = "Bitmap of %s x %s pixels is too large";
inline constexpr std::string_view ListIndexError = "List index out of bounds (%s)";
inline constexpr std::string_view ResNotFound = "Resource %s not found";
inline constexpr std::string_view InvalidFontHandle = "Invalid font handle";
} // namespace msg

// Replaces each %s (or %d) in Fmt by the next argument, in order; "%%" is a percent sign.
KVT_PLATFORM_EXPORT std::string Format(std::string_view Fmt, std::initializer_list<std::string_view> Args);
