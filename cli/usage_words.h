#pragma once

#include <CLI/CLI.hpp>
#include <string>

// CLI11's usage errors in the user's language. CLI11 words its errors in
// English only and keeps no more than the sentence: each form it makes is
// recognised here and said again through the catalog with the same values,
// so that under English the line is CLI11's own.
namespace cli
{

std::string usageWords(const CLI::ParseError& error);

// The checks of an option's value that CLI11 would word itself, worded
// through the catalog (and kept out of the help, as they need no telling).
CLI::Validator existingFolder();
CLI::Validator slotNumber();

} // namespace cli
