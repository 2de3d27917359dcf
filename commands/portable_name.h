#pragma once

#include <string>

// The name a file is offered under for saving by a browser, so that it
// arrives as that name on every system: browsers drop or replace leading
// dots and spaces and some characters, and Windows cannot make some names
// at all. One rule, applied in order on the name's text (UTF-8; bytes from
// 0x80 up are never touched, and count only in the device names of step 4):
//   1. each of < > : " / \ | ? * ~ and each control byte (below 0x20, 0x7F)
//      becomes "_";
//   2. each trailing dot or space of the whole name becomes "_";
//   3. each leading dot or space of the part before the last dot (all of the
//      name when there is no other dot) becomes "_", and an empty such part
//      becomes "_", so ".sch" keeps its extension as "_.sch";
//   4. a name whose part before its first dot, without trailing spaces, is a
//      Windows device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, COM and LPT
//      with the superscript digit one, two or three (U+00B9, U+00B2,
//      U+00B3), CONIN$, CONOUT$, any case) gets "_" in front.
// A name that needs none of this is returned byte for byte.
namespace tw::commands
{

std::string portableName(const std::string& name);

} // namespace tw::commands
