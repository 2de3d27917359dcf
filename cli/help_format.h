#pragma once

#include <CLI/CLI.hpp>
#include <string>

// The help's own words (its headings, "Usage:", "[OPTIONS]", "REQUIRED")
// through the catalog, in CLI11's layout. Under English the help is CLI11's
// byte for byte; in another language, whose words run longer, every line is
// wrapped within the terminal's customary 80 columns.
namespace cli
{

class HelpFormatter final : public CLI::Formatter
{
public:
    HelpFormatter();

    std::string make_group(std::string group, bool isPositional, std::vector<const CLI::Option*> opts) const override;
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
    std::string make_option(const CLI::Option* opt, bool isPositional) const override;
};

// `text` with every line longer than `columns` characters (not bytes)
// broken at spaces; a line's continuation starts where its words did (past
// an option's names, an exit status's number or the line's indent). A word
// longer than the room stays whole.
std::string wrapped(const std::string& text, size_t columns);

} // namespace cli
