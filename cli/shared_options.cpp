#include "cli/shared_options.h"

namespace cli
{

CLI::Validator quiet(CLI::Validator check)
{
    check.description("");
    return check;
}

void addJson(CLI::App& command, bool& asJson)
{
    command.add_flag("--json", asJson, "Print JSON for scripts (fields: /usr/share/doc/tintwright-cli/cli-json.md)");
}

void addBackupDir(CLI::App& command, std::string& folder, const char* help)
{
    command.add_option("--backup-dir", folder, help)->type_name("DIR")->check(quiet(CLI::ExistingDirectory));
}

std::optional<std::string> givenFolder(const std::string& folder)
{
    if (folder.empty())
        return std::nullopt;
    return folder;
}

} // namespace cli
