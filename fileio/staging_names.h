#pragma once

#include <string>

// Names for a new file that must be visible before it reaches its final
// name (where the file system offers no anonymous file, and for the moment
// of an exchange). They are short and of fixed length whatever the final
// name (".tw-" and eight random letters, ".part"), so a long final name
// still leaves room, and they are remembered while they exist, so that an
// interrupting signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes them
// before the process ends. Only SIGKILL and a power cut leave one behind.
namespace tw::staging
{

std::string freshNameBeside(const std::string& finalPath);
void remember(const std::string& path);
void forget(const std::string& path);

} // namespace tw::staging
