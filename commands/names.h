#pragma once

#include <string>

// Names and texts are 8-bit bytes, kept raw and turned into text only to be
// shown. Every front shows them the same way.
namespace tw::commands
{

// Bytes of a name with their shown text (UTF-8).
struct Name {
    std::string bytes;
    std::string text;
};

// A text of the firmware (style name, firmware name): each byte is its
// Latin-1 character, as the window shows it; control bytes (C0 and C1)
// become "?".
Name latin1Name(std::string bytes);

// A path with the text it is shown as: as it is where it is valid UTF-8
// (what the user typed or chose), else as Latin-1 (a style backup named
// after a style); control bytes become "?".
Name pathName(std::string bytes);

// Upper-case hexadecimal, two digits a byte: recovers the exact bytes.
std::string hexOf(const std::string& bytes);

} // namespace tw::commands
