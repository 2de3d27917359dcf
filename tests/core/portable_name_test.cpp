#include "commands/portable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Case {
    const char* given;
    const char* kept;
};

// What each kind of name becomes; names that need nothing stay as they are.
const Case cases[] = {
    // unchanged, byte for byte (Latin-1 text as UTF-8, inner dots and spaces)
    { "fw.v2.smg", "fw.v2.smg" },
    { "fw.v2.smg.Bak", "fw.v2.smg.Bak" },
    { "fw.v2.smg.tmp", "fw.v2.smg.tmp" },
    { "Ros\xC3\xA9.sch", "Ros\xC3\xA9.sch" },
    { "Night Sky.sch", "Night Sky.sch" },
    { "a..sch", "a..sch" },
    { "x .sch", "x .sch" },
    { "COM10.sch", "COM10.sch" },
    { "CONSOLE.sch", "CONSOLE.sch" },
    { "Dnp.prf", "Dnp.prf" },
    // leading dots and spaces before the extension
    { "..sch", "_.sch" },
    { "...sch", "__.sch" },
    { ".sch", "_.sch" },
    { ".Dn7c.sch", "_Dn7c.sch" },
    { " Moto.sch", "_Moto.sch" },
    { " . x.sch", "___x.sch" },
    { ".profile", "_.profile" },
    // trailing dots and spaces of the whole name
    { "name.", "name_" },
    { "name. .", "name___" },
    { "x.sch ", "x.sch_" },
    { ".", "_" },
    { "", "_" },
    // characters a system refuses or a browser replaces
    { "a:b.sch", "a_b.sch" },
    { "x?.sch", "x_.sch" },
    { "<>:\"/\\|?*~.sch", "__________.sch" },
    { "~Moto.sch", "_Moto.sch" },
    { "a\x01"
      "b\x1F"
      "c\x7F.sch",
        "a_b_c_.sch" },
    // Windows device names, any case, with or without an extension
    { "CON.sch", "_CON.sch" },
    { "con", "_con" },
    { "Nul.tar.gz", "_Nul.tar.gz" },
    { "aux .sch", "_aux .sch" },
    { "COM1.sch", "_COM1.sch" },
    { "lpt9", "_lpt9" },
    { "CONIN$.sch", "_CONIN$.sch" },
    { "PRN?.sch", "PRN_.sch" },
    // the superscript digits 1 to 3 make port names too: the one place bytes
    // from 0x80 up count; other superscripts, and the digits' Latin-1 bytes
    // alone (no UTF-8 text), do not
    { "COM\xC2\xB9.sch", "_COM\xC2\xB9.sch" },
    { "com\xC2\xB2", "_com\xC2\xB2" },
    { "LPT\xC2\xB3 .tar.gz", "_LPT\xC2\xB3 .tar.gz" },
    { "lpt\xC2\xB9.sch", "_lpt\xC2\xB9.sch" },
    { "COM\xE2\x81\xB4.sch", "COM\xE2\x81\xB4.sch" },
    { "COM\xC2\xB9\xC2\xB9.sch", "COM\xC2\xB9\xC2\xB9.sch" },
    { "COM\xB9.sch", "COM\xB9.sch" },
    { "COM\xC2\xBD.sch", "COM\xC2\xBD.sch" },
};

TEST(PortableName, MapsEveryNameToOneThatEverySystemKeeps)
{
    for (const Case& c : cases)
        EXPECT_EQ(tw::commands::portableName(c.given), c.kept) << "given \"" << c.given << "\"";
}

TEST(PortableName, IsStableOnItsOwnResults)
{
    for (const Case& c : cases)
        EXPECT_EQ(tw::commands::portableName(c.kept), c.kept) << "given \"" << c.kept << "\"";
}

} // namespace
