/*
 * Expands a message template in one left-to-right pass; inserted arguments are not scanned again,
 * so a percent sign inside one stays literal.
 */
#include "SysUtils.h"

std::string Format(std::string_view Fmt, std::initializer_list<std::string_view> Args)
{
    std::string result;
    result.reserve(Fmt.size() + 16);
    auto arg = Args.begin();
    for (std::size_t i = 0; i < Fmt.size(); ++i) {
        const char c = Fmt[i];
        if (c == '%' && i + 1 < Fmt.size()) {
            const char conversion = Fmt[i + 1];
            if (conversion == '%') {
                result += '%';
                ++i;
                continue;
            }
            if (conversion == 's' || conversion == 'd') {
                // A placeholder with no argument left yields nothing, and surplus arguments are
                // ignored.
                if (arg != Args.end())
                    result += *arg++;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}
