#include "cli/shared_options.h"

#include "cli/usage_words.h"

namespace cli
{

void addJson(CLI::App& command, bool& asJson)
{
    command.add_flag(
        "--json", asJson, tw::words::tr("Print JSON for scripts (fields: /usr/share/doc/tintwright-cli/cli-json.md)"));
}

void addBackupDir(CLI::App& command, std::string& folder, tw::words::Text help)
{
    command.add_option("--backup-dir", folder, tw::words::tr(help))->type_name("DIR")->check(existingFolder());
}

std::optional<std::string> givenFolder(const std::string& folder)
{
    if (folder.empty())
        return std::nullopt;
    return folder;
}

} // namespace cli
