#include "commands/portable_name.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tw::commands
{
namespace
{

bool isRefused(unsigned char c)
{
    return c < 0x20 || c == 0x7F || std::string_view("<>:\"/\\|?*~").find(char(c)) != std::string_view::npos;
}

bool isDotOrSpace(char c)
{
    return c == '.' || c == ' ';
}

bool isDeviceName(std::string_view base)
{
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    std::string upper(base);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    static constexpr std::array<std::string_view, 6> fixed { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    if (std::find(fixed.begin(), fixed.end(), upper) != fixed.end())
        return true;
    if (!upper.starts_with("COM") && !upper.starts_with("LPT"))
        return false;
    // Windows takes the superscript digits one, two and three (U+00B9,
    // U+00B2, U+00B3) for ports too: the one place bytes from 0x80 up count.
    const std::string_view number = std::string_view(upper).substr(3);
    static constexpr std::array<std::string_view, 3> superscripts { "\xC2\xB9", "\xC2\xB2", "\xC2\xB3" };
    return (number.size() == 1 && std::isdigit(static_cast<unsigned char>(number[0])) != 0)
        || std::find(superscripts.begin(), superscripts.end(), number) != superscripts.end();
}

} // namespace

std::string portableName(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (isRefused(static_cast<unsigned char>(c)))
            c = '_';
    }
    for (size_t i = out.size(); i > 0 && isDotOrSpace(out[i - 1]); --i)
        out[i - 1] = '_';

    const size_t lastDot = out.rfind('.');
    const size_t stemEnd = lastDot == std::string::npos ? out.size() : lastDot;
    if (stemEnd == 0)
        out.insert(0, "_");
    else
        for (size_t i = 0; i < stemEnd && isDotOrSpace(out[i]); ++i)
            out[i] = '_';

    if (isDeviceName(std::string_view(out).substr(0, out.find('.'))))
        out.insert(0, "_");
    return out;
}

} // namespace tw::commands
