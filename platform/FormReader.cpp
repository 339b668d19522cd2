// FIXME: placeholder until the reader lands.
#include "FormReader.h"

#include <map>

#include "TypInfo.h"

namespace {
std::map<std::string, std::string>& resources()
{
    static std::map<std::string, std::string> r;
    return r;
}
std::string upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}
} // namespace

void RegisterFormResource(std::string_view Name, std::string Text) { resources()[upper(Name)] = std::move(Text); }
const std::string* FindFormResource(std::string_view Name)
{
    auto it = resources().find(upper(Name));
    return it == resources().end() ? nullptr : &it->second;
}
void ReadComponentText(std::string_view, TComponent*) { throw EReadError("not implemented"); }
TComponent* CreateComponentFromText(std::string_view, TComponent*) { throw EReadError("not implemented"); }
void WritePropertyText(TComponent*, std::string_view, std::string_view) { throw EReadError("not implemented"); }
