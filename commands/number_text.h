#pragma once

// Numbers as every report writes them, offsets, counts and byte counts, so
// that one reads the same in each.

#include <cstdint>
#include <string>

namespace tw::commands::text
{

// "0x1A2B": upper-case hexadecimal digits, at least two.
std::string offsetText(int64_t offset);
// A number with its thousands grouped by commas: "6,699".
std::string grouped(int64_t n);
// A count with its noun, grouped by thousands: `one` for exactly one, else
// `many` ("1 slot", "6,699 slots").
std::string counted(int64_t n, const char* one, const char* many);

// How a count of bytes reads. Each form has the texts that show it, which
// stay as they read: the forms differ in their digits and in whether one
// byte is "1 byte".
enum class ByteForm {
    Plain, // "1 byte", "1234 bytes": the verifier's fault
    Grouped, // "1 byte", "1,234 bytes": the runs of a verdict
    Length, // "1 bytes", "1,234 bytes": a file's length as the page shows it
    Scaled, // "1023 bytes", then KiB, MiB or GiB with one decimal ("576.1 MiB", a half rounds up)
};
std::string byteCountText(int64_t n, ByteForm form);

} // namespace tw::commands::text
