#pragma once
// The tokens of stored form definitions, and the messages of the reader that
// reads them. Private to the framework.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE.
#if !defined(KVT_FRAMEWORK_PRIVATE)
#error "FormLexer.h is private to the framework"
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "SysUtils.h"

namespace kvt::formtext {

// Quoted values are cut to this many bytes in messages.
constexpr std::size_t maxQuotedValue = 40;

// "Line N: Error reading Context: Message", or "Line N: Message" without a context.
EReadError readError(int Line, std::string_view Context, std::string_view Message);
// A prefix of s of at most limit bytes that does not end inside a UTF-8 sequence.
std::string clipped(std::string_view s, std::size_t limit);

enum class TokenKind { EndOfText, Identifier, Integer, Float, String, Symbol };

struct Token {
    TokenKind kind = TokenKind::EndOfText;
    int line = 1;
    std::string text; // identifier (dots included), number as written, or the decoded string
    char symbol = 0;
    std::int64_t integer = 0; // Integer: the value, meaningful unless overflow
    bool overflow = false;    // Integer: too large for any property
};

// Splits a definition text into tokens, one look ahead, counting lines.
// Text must outlive the lexer.
class Lexer {
public:
    Lexer(std::string_view Text, int FirstLine) : FText(Text), FLine(FirstLine)
    {
        if (FText.substr(0, 3) == "\xEF\xBB\xBF") // a byte order mark from an editor
            FPos = 3;
    }

    // Tokens are scanned on first look, so an error in a token is reported
    // under the context that was current when it was needed.
    const Token& token()
    {
        if (!FScanned) {
            scan();
            FScanned = true;
        }
        return FToken;
    }
    void advance()
    {
        token();
        FScanned = false;
    }
    bool atSymbol(char c) { return token().kind == TokenKind::Symbol && FToken.symbol == c; }
    // True when the next character after the current token is c.
    bool followedBy(char c)
    {
        token();
        std::size_t p = FPos;
        while (p < FText.size() && isSpace(FText[p]))
            ++p;
        return p < FText.size() && FText[p] == c;
    }

    void SetContext(std::string Context) { FContext = std::move(Context); }
    const std::string& Context() const { return FContext; }
    int Line() { return token().line; }

    [[noreturn]] void fail(std::string_view Message) { throw readError(Line(), FContext, Message); }
    [[noreturn]] void failAt(int Line, std::string_view Message) const { throw readError(Line, FContext, Message); }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
    // The character at p, or NUL past the end.
    char at(std::size_t p) const { return p < FText.size() ? FText[p] : '\0'; }
    // Skips white space, counting lines.
    void skipSpace();
    // Reads the token at FPos into FToken.
    void scan();
    // A character as a message shows it: quoted, or as a #$hh code.
    static std::string describeChar(char c);

    // Property paths such as Font.Style come as one identifier.
    void scanIdentifier();
    // Decimal or $hexadecimal, with an optional sign, fraction and exponent.
    void scanNumber();

    // `#nn` or `#$hh` at FPos (on the '#'); the code, or nothing if malformed.
    // Codes are capped just above the Unicode range.
    std::optional<std::uint32_t> charCodeAt(std::size_t& p) const;

    // Quoted pieces and character codes written next to each other form one string.
    void scanString();

    std::string_view FText;
    std::size_t FPos = 0;
    int FLine;
    Token FToken;
    bool FScanned = false;
    std::string FContext;
};

} // namespace kvt::formtext
