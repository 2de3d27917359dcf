#pragma once

// Numbers as every report writes them, offsets, counts and byte counts, so
// that one reads the same in each.

#include <cstdint>
#include <string>

namespace tw::commands::text
{

// "0x1A2B": upper-case hexadecimal digits, at least two.
std::string offsetText(int64_t offset);
// A number with its thousands grouped: "6,699" in English, by the
// separator the language's catalog sets ("6.699" in German).
std::string grouped(int64_t n);
// A count with its noun, grouped by thousands: `pattern` is the count's
// form in the user's language, as words::trn chose it for `n`, with "%s"
// where the digits stand: counted(n, trn("%s slot", "%s slots", n)) gives
// "1 slot", "6,699 slots".
std::string counted(int64_t n, const char* pattern);

// How a count of bytes reads, in the user's language. Each form has the
// texts that show it, which stay as they read: the forms differ in their
// digits and in whether one byte is "1 byte" in English.
enum class ByteForm {
    Plain, // "1 byte", "1234 bytes": the verifier's fault
    Grouped, // "1 byte", "1,234 bytes": the runs of a verdict
    Length, // "1 bytes", "1,234 bytes": a file's length as the page shows it
    Scaled, // "1023 bytes", then KiB, MiB or GiB with one decimal ("576.1 MiB", a half rounds up), by the
            // decimal point the language's catalog sets
};
std::string byteCountText(int64_t n, ByteForm form);

} // namespace tw::commands::text
