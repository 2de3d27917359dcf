#pragma once

#include "fileio/staging_owner.h"

#include <optional>
#include <string>
#include <string_view>

// The words of a placing record (placing_record.h), shared by the run that
// writes it and the one that takes it up.
namespace tw::placing_record::lines
{

inline constexpr char header[] = "tintwright placing record 1";
inline constexpr char recordPrefix[] = "placing-";
// A record larger than this is not one this program wrote.
inline constexpr size_t largestRecord = size_t(1) << 20;

// "placing-MARK-PID-START".
std::string recordNameOf(const staging::Owner& owner);

// Bytes as lowercase hex, "-" for none, so that a name of any bytes is one
// field.
std::string fieldOf(std::string_view bytes);
// The bytes a field stands for; empty for "-", nothing for a field that
// fieldOf() does not write.
std::optional<std::string> bytesOf(std::string_view field);

} // namespace tw::placing_record::lines
