/*
 * Cuts the text of a stored form definition into tokens. The header's token() calls scan on the
 * first look; scan skips white space, resets FToken and picks a scanner by the first character.
 * The scanners share FPos, which they leave just past the token, and FToken, which they fill.
 * Malformed input ends in an EReadError that carries the line and the current context.
 */
#include "FormLexer.h"

#include <algorithm>
#include <cstdint>

namespace kvt::formtext {

namespace {

bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }
// Gives -1 for anything else, including the NUL that at() returns past the end, so digit loops
// stop there.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Writes one to four bytes: the lead byte tells the length and each following byte carries six
// bits. 0x20AC becomes E2 82 AC. The caller must have ruled out surrogates and codes above
// 0x10FFFF.
void appendUtf8(std::string& out, std::uint32_t code)
{
    auto put = [&out](std::uint32_t byte) { out += static_cast<char>(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

// Integer literals beyond this magnitude are out of every property's range;
// stopping there keeps the arithmetic far from int64 overflow.
constexpr std::uint64_t integerLimit = std::uint64_t{1} << 60;

} // namespace

// Returns the exception; fail and failAt throw it.
EReadError readError(int Line, std::string_view Context, std::string_view Message)
{
    std::string text = "Line " + std::to_string(Line) + ": ";
    if (!Context.empty()) {
        text += "Error reading ";
        text += Context;
        text += ": ";
    }
    text += Message;
    return EReadError(text);
}

std::string clipped(std::string_view s, std::size_t limit)
{
    if (s.size() <= limit)
        return std::string(s);
    // The size check above keeps s[limit] in range. Stepping back over continuation bytes puts the
    // cut in front of a lead byte: for the bytes 61 C3 A9 and a limit of 2, n drops to 1 and the
    // result is "a...". The dots come on top of the limit.
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return std::string(s.substr(0, n)) + "...";
}

void Lexer::skipSpace()
{
    while (FPos < FText.size() && isSpace(FText[FPos])) {
        const char c = FText[FPos++];
        // CR LF, lone LF and lone CR each end one line.
        if (c == '\n' || (c == '\r' && (FPos >= FText.size() || FText[FPos] != '\n')))
            ++FLine;
    }
}

void Lexer::scan()
{
    skipSpace();
    // A fresh token drops the previous one's overflow flag and values; at the end of the text it
    // stays EndOfText, however often it is asked for.
    FToken = Token{};
    FToken.line = FLine;
    if (FPos >= FText.size())
        return;
    const char c = FText[FPos];
    // A minus counts only in front of a digit or '$'; alone it is an invalid character, as it is
    // not among the symbols.
    if (isIdentStart(c))
        scanIdentifier();
    else if (isDigit(c) || c == '$' || (c == '-' && (isDigit(at(FPos + 1)) || at(FPos + 1) == '$')))
        scanNumber();
    else if (c == '\'' || c == '#')
        scanString();
    else if (std::string_view("=:[](),+<>{}").find(c) != std::string_view::npos) {
        FToken.kind = TokenKind::Symbol;
        FToken.symbol = c;
        ++FPos;
    } else
        failAt(FLine, "Invalid character " + describeChar(c));
}

std::string Lexer::describeChar(char c)
{
    // Unsigned, so that bytes from 0x80 up index the digit table correctly: the byte C3 is shown
    // as #$C3.
    const auto u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7F)
        return std::string("'") + c + "'";
    static const char digits[] = "0123456789ABCDEF";
    return std::string("#$") + digits[u >> 4] + digits[u & 15];
}

// Property paths such as Font.Style come as one identifier.
void Lexer::scanIdentifier()
{
    const std::size_t start = FPos;
    for (;;) {
        while (isIdentChar(at(FPos)))
            ++FPos;
        // A dot is taken only when a name follows; in "Font." it stays behind and the next scan
        // rejects it.
        if (at(FPos) == '.' && isIdentStart(at(FPos + 1)))
            ++FPos;
        else
            break;
    }
    FToken.kind = TokenKind::Identifier;
    FToken.text = std::string(FText.substr(start, FPos - start));
}

void Lexer::scanNumber()
{
    const std::size_t start = FPos;
    const bool negative = FText[FPos] == '-';
    if (negative)
        ++FPos;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    bool isFloat = false;
    // The magnitude never passes the limit, so a long hexadecimal
    // literal cannot wrap around 2^64 back to a small value.
    auto accumulate = [&](unsigned base, int digit) {
        // The test magnitude * base + digit > integerLimit, rearranged so that it cannot wrap
        // itself. $1000000000000000 is exactly 2^60 and passes; $1000000000000001 sets overflow.
        // Once set, the flag stays and later digits are only consumed.
        if (overflow || magnitude > (integerLimit - static_cast<unsigned>(digit)) / base)
            overflow = true;
        else
            magnitude = magnitude * base + static_cast<unsigned>(digit);
    };
    if (at(FPos) == '$') {
        ++FPos;
        if (hexValue(at(FPos)) < 0)
            failAt(FLine, "Invalid number");
        while (hexValue(at(FPos)) >= 0)
            accumulate(16, hexValue(FText[FPos++]));
    } else {
        while (isDigit(at(FPos)))
            accumulate(10, FText[FPos++] - '0');
        // Fraction and exponent are checked for form but not evaluated; a Float's full value is
        // only in the token's text.
        if (at(FPos) == '.' && isDigit(at(FPos + 1))) {
            isFloat = true;
            ++FPos;
            while (isDigit(at(FPos)))
                ++FPos;
        }
        if (at(FPos) == 'E' || at(FPos) == 'e') {
            isFloat = true;
            ++FPos;
            if (at(FPos) == '+' || at(FPos) == '-')
                ++FPos;
            if (!isDigit(at(FPos)))
                failAt(FLine, "Invalid number");
            while (isDigit(at(FPos)))
                ++FPos;
        }
    }
    // Rejects "12abc", "1." and "1.2.3" as a whole instead of splitting them into several tokens.
    if (isIdentChar(at(FPos)) || at(FPos) == '.')
        failAt(FLine, "Invalid number");
    FToken.kind = isFloat ? TokenKind::Float : TokenKind::Integer;
    FToken.text = std::string(FText.substr(start, FPos - start));
    FToken.overflow = overflow;
    if (!FToken.overflow)
        FToken.integer = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// `#nn` or `#$hh` at FPos (on the '#'); the code, or nothing if malformed.
// Codes are capped just above the Unicode range.
std::optional<std::uint32_t> Lexer::charCodeAt(std::size_t& p) const
{
    // p is the caller's position and moves past the code as it is read, here first over the '#'.
    ++p;
    std::uint32_t code = 0;
    auto add = [&code](std::uint32_t base, int digit) {
        // The cap keeps code * base within 32 bits for any number of digits, and a capped code
        // stays at 0x110000, which scanString refuses.
        code = std::min<std::uint32_t>(code * base + static_cast<std::uint32_t>(digit), 0x110000);
    };
    if (at(p) == '$') {
        ++p;
        if (hexValue(at(p)) < 0)
            return std::nullopt;
        while (hexValue(at(p)) >= 0)
            add(16, hexValue(FText[p++]));
    } else {
        if (!isDigit(at(p)))
            return std::nullopt;
        while (isDigit(at(p)))
            add(10, FText[p++] - '0');
    }
    return code;
}

// Quoted pieces and character codes written next to each other form one string.
void Lexer::scanString()
{
    std::string out;
    while (at(FPos) == '\'' || at(FPos) == '#') {
        if (FText[FPos] == '\'') {
            ++FPos;
            for (;;) {
                // A quoted piece cannot cross a line end, so FLine stays right for the whole
                // token.
                if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
                    failAt(FLine, "Unterminated string");
                const char c = FText[FPos++];
                if (c != '\'') {
                    out += c;
                } else if (at(FPos) == '\'') {
                    out += '\'';
                    ++FPos;
                } else {
                    break;
                }
            }
            continue;
        }
        std::optional<std::uint32_t> code = charCodeAt(FPos);
        // A low surrogate is refused here, since it is valid only right after a high one.
        if (!code || *code > 0x10FFFF || (*code >= 0xDC00 && *code <= 0xDFFF))
            failAt(FLine, "Invalid character code");
        // Characters outside the basic plane are stored as UTF-16 pairs.
        if (*code >= 0xD800 && *code <= 0xDBFF) {
            std::optional<std::uint32_t> low;
            if (at(FPos) == '#')
                low = charCodeAt(FPos);
            if (!low || *low < 0xDC00 || *low > 0xDFFF)
                failAt(FLine, "Invalid character code");
            // Each half supplies ten bits: #$D83D#$DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, which is then stored as one four-byte sequence.
            code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        }
        appendUtf8(out, *code);
    }
    FToken.kind = TokenKind::String;
    FToken.text = std::move(out);
}

} // namespace kvt::formtext
