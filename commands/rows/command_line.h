#pragma once

// How a row's request is given on the command line: the row says which of
// its request's members the user gives, spelt how and told with which help,
// and the command line makes the command's arguments, options, help and
// request from that alone (cli/row_command.cpp). A row that says nothing of
// the kind has no command there, or one the command line writes by hand.

#include "texts/catalog.h"

#include <array>
#include <span>
#include <string_view>

namespace tw::commands
{

// One member of the request, as one argument or option.
struct CommandLineField {
    enum class Kind {
        Name, // a required argument: "key": "NAME"
        Names, // a required argument of one name or more: "key": ["NAME", ...]
        NameOption, // an option with a name: "key": "NAME", or null when not given
        RepeatedName, // an option given once for each name: "key": ["NAME", ...], [] when not given
        Folder, // an option naming a folder that exists: "key": "DIR", or null when not given
        Flag, // "key": true when given, false when not
        NotFlag, // "key": false when given, true when not (--no-backup: "backupCg15")
    };
    Kind kind;
    // The argument's name in the help ("SCRIPT.fpa"), or the option's
    // spellings ("-o,--output").
    std::string_view spelling;
    std::string_view key;
    words::Text help;
    // What the option's value is called in the help ("DIR"); none for an
    // argument or a flag.
    std::string_view valueName = {};
};

struct CommandLine {
    // In the order the help lists them; --json follows them in every command.
    std::span<const CommandLineField> fields;
    // Two options of `fields` (their spellings) that may not both be given;
    // none where both are empty.
    std::array<std::string_view, 2> excludes = {};
    // The help's text after the options, and its exit statuses where the
    // command's differ from the program's own (none: no English).
    words::Text notes;
    words::Text exitStatus = {};
    // A use of the command, as the program's help shows it.
    std::string_view example;
};

} // namespace tw::commands

// A row's command line, as its row names it: none in the page's module,
// which has no command line to give it and carries none of its texts (a row
// defines it [[maybe_unused]] for that build).
#ifdef __EMSCRIPTEN__
#define TINTWRIGHT_COMMAND_LINE(line) nullptr
#else
#define TINTWRIGHT_COMMAND_LINE(line) (&(line))
#endif
