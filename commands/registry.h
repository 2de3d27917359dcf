#pragma once

// Every command of Tintwright as one row of one table, for every front. A
// row holds the command's name, what it needs, its summary, its loading step
// (the files its request names), its run and its report (one JSON document,
// the versioned contract of docs/cli-json.md, and the same as text). The
// command line maps its options onto a row's request and prints the report
// or its text; the page's binding runs a row by its name on the page's
// session; the window runs the rows on its own session.
//
// Requests are this program's own contract, between the fronts and the core,
// and may change with it; only the reports are documented for scripts.
// Names in a request are the bytes of the file names, as given.
//
// Adding a command: its step in patch/ (or a format's folder), its row (a
// file in commands/rows/, with its command line, and its line in
// commands/rows/rows.h), its view on the page.

#include "commands/error_words.h"
#include "commands/rows/command_line.h"
#include "commands/session.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::commands
{

using Json = nlohmann::ordered_json;

// What a command needs before it runs.
enum class Needs {
    Nothing, // the files it names in its request (info)
    Cg15File, // a CG15 file: loaded by the row from the request's "cg15", or earlier by the window or the page
    Session, // the session as it is: the resets
};

// A failure told beside a report, or in its place: one line on standard
// error for the command line.
struct ToldFailure {
    std::string line; // "FILE: what happened: cause"
    std::optional<ErrorWords> words; // a failure of one file, worded by the table
    // What the command wrote before it failed: {"outcome", "message",
    // "written"}, or null.
    Json written;
};

// What a command came to. (Its JSON members are made by constructors not
// marked noexcept, though an empty one allocates nothing.)
struct Report { // NOLINT(bugprone-exception-escape)
    // What it came to, with the window's text for that ("" where the
    // window shows none): a patch's Patched, KeptAsTemp or NothingToPatch.
    Outcome outcome = Outcome::Loaded;
    const char* message = "";
    // The versioned document and the same as text for a person at a
    // terminal; null and "" when the command
    // has no report to print (a patch left in its ".tmp", an info that
    // described no file).
    Json document;
    std::string text;
    // Failures told beside it; any makes the command a failed one. They are
    // told after the report (verify's fault), or before it, each as its
    // file was found to fail (info).
    std::vector<ToldFailure> failures;
    enum class Told { AfterReport, AsFound };
    Told failuresTold = Told::AfterReport;
    // The files the command placed, named as when its report reaches nobody:
    // "phone.smg was patched (Moto.sch, phone.Bak written)", and the
    // report's "file" and "written"; "" when it wrote none.
    std::string placed;
    Json placedFiles;

    bool failed() const { return !failures.empty(); }
};

struct Row {
    std::string_view name;
    Needs needs;
    // What the command does, in one line: the command line's summary of it
    // in its help, the page's name for the work it waits on.
    words::Text summary;
    // Loads what the request names (its "cg15", slots and MultiFont file)
    // into the session, as the window's loads do; the page and the window
    // load before they run, and their requests name no file. Throws Failure.
    void (*load)(Session& session, const Json& request);
    // Runs the command. Throws Failure for a step that failed; then what was
    // written before it stays, and the CG15 file is whole.
    Report (*run)(Session& session, const Json& request);
    // How many bytes of the files the command reads, for its progress; 0
    // where it reads too few to tell.
    int64_t (*reads)(const Session& session, const Json& request);
    // Its command on the command line; none where it has none, or where the
    // command line writes its own (the patch's shared options).
    const CommandLine* commandLine = nullptr;
};

// Every command, in the order the command line's help lists them.
std::span<const Row> rows();
// The row of that name; none for a name no row has.
const Row* rowNamed(std::string_view name);

// A row's loading step, then its run.
Report run(const Row& row, Session& session, const Json& request);

// A report that could not be written (`errorNumber`: why) after the command
// placed its files: the line that names them, and with --json the object
// told in its place (`status`: the exit status, `line`: that line as shown).
std::string lostLine(const Report& report, int errorNumber);
Json lostDocument(std::string_view command, const Report& report, int status, const std::string& line, int errorNumber);

} // namespace tw::commands
