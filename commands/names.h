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

// Whether a text's line breaks ("\r", "\n") stay: a message box shows a
// text of several lines; a name, a caption and a printed line are one line,
// where a break shows as "?" like every other control byte.
enum class Lines { One, Several };

// A text of the firmware (style name, firmware name): each byte is its
// Latin-1 character, as the window shows it; control bytes (C0 and C1)
// become "?".
Name latin1Name(std::string bytes, Lines lines = Lines::One);

// A path with the text it is shown as: as it is where it is valid UTF-8
// (what the user typed or chose), else as Latin-1 (a style backup named
// after a style); control bytes become "?".
Name pathName(std::string bytes);

// A text the program prints or shows (a line on standard error, a message):
// each control character (C0, DEL, C1; read as UTF-8 where the text is
// valid UTF-8, else byte by byte) shows as "?", so that no argument or name
// in it can steer a terminal; every other byte stays as it is.
std::string shownText(const std::string& text, Lines lines = Lines::One);

// Upper-case hexadecimal, two digits a byte: recovers the exact bytes.
std::string hexOf(const std::string& bytes);

} // namespace tw::commands
