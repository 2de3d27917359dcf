#pragma once

// What the commands of Tintwright load, take and give, shared by every
// front: the command line prints their reports, the window and the page
// (through its WebAssembly binding) show them. Nothing here touches a
// screen, a stream or Qt. The commands run on a Session
// (commands/session.h), each as a row of the registry (commands/registry.h)
// that loads the files its request names; here are the loads of one input
// each, as the window's load commands read them (loadCg15, loadStyle).
//
// The steps of the commands that take files as given: info
// (commands/info.h), restore and its plan (commands/restore.h), verify
// (commands/verify.h). Each report's structured form is in
// commands/report_json.h, its words in commands/report_text.h.
//
// A refusal the window answers with a message box is an Outcome with its
// text (messageOf). Any other failure throws Failure (commands/failure.h),
// which the table (commands/error_words.h) words: the core's standard text
// for the window's error display, and the parts that name the file, what
// happened and the system's reason.
//
// File names are the bytes given; names shown to the user come as Name
// (bytes and text, commands/names.h). Files named without a folder (style
// backups, the FPA script, unless a folder is given) go to the session's
// folder, the one the user works in.

#include "cg15/cg15_file.h"
#include "commands/failure.h"
#include "commands/names.h"
#include "commands/verdict.h"
#include "fileio/file.h"
#include "patch/plan.h"
#include "patch/written.h"
#include "spcolour/spcolour.h"
#include "texts/texts.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw::commands
{

enum class Outcome {
    Loaded, // an input was read and is usable
    NotCg15, // texts::notCg15
    NotSpColour, // texts::notSpColour
    Planned, // plan: the edits are listed
    NothingToPatch, // texts::nothingToPatch
    Patched, // texts::patched
    KeptAsTemp, // texts::tempKept: the patched file is the ".tmp"
    NothingForFpa, // texts::nothingForFpa
    FpaCreated, // texts::fpaCreated
    Restored, // the ".Bak" was put back (no window text)
};

// The window's text for an outcome, in the user's language; "" where the
// window shows none.
const char* messageOf(Outcome outcome);
// A short stable name for scripts: "patched", "tempKept", ...
const char* keyOf(Outcome outcome);

// ------------------------------------------------------------------ loading

// A CG15 file that passed the marker test, held open (others may read it,
// not write it) until this object goes.
struct Cg15File {
    std::string path;
    InputFile file;
    FileIdentity identity; // the file as it was read
    cg15::Contents contents;
    // Its tables lie in order inside the file: it can be patched, with the
    // options whose edits clear what its load reads (patch/plan_fit.h).
    bool layoutOk = false;
    cg15::Layout layout() const { return cg15::layoutOf(contents, identity.size); }
};

struct Cg15Load {
    Outcome outcome = Outcome::Loaded; // Loaded or NotCg15
    cg15::MarkerCheck marker; // where the marker was looked for and what was there
    std::optional<Cg15File> cg15; // set when Loaded
    // The file that failed the marker check, still open: the window holds it
    // until its next load or reset.
    std::optional<InputFile> notCg15;
};

// Load CG15 File. Throws Failure for a file that cannot be opened or read.
// A command that will replace the file (a patch or restore from the
// command line) holds it so from the load on: of two such commands on one
// file, one goes ahead and the other is refused at once.
Cg15Load loadCg15(const std::string& path, InputFile::Hold hold = InputFile::Hold::Reading);

struct StyleLoad {
    Outcome outcome = Outcome::Loaded; // Loaded or NotSpColour
    spcolour::Style style; // name and slot data, valid when Loaded
    std::optional<InputFile> file; // the file, still open, when Loaded
};

// A slot's load command. A file of fewer than 304 bytes throws Failure
// ("Stream read error" for the window; "too short ..." in its parts).
StyleLoad loadStyle(const std::string& path);

// The refusal of a file that failed the marker check `m`, as the fronts
// that take a file as given tell it.
Failure notCg15(const std::string& path, const cg15::MarkerCheck& m);

// As loadCg15 and loadStyle, for the fronts that take a file as given: a
// wrong file throws Failure, worded as the window's message for it.
Cg15File requireCg15(const std::string& path, InputFile::Hold hold = InputFile::Hold::Reading);
spcolour::Style requireStyle(const std::string& path);

// What a file tells of itself: a SpColour file by its signature or its
// ".sch" name, anything else is taken for a CG15 file.
enum class FileKind { Cg15, SpColour };
FileKind kindOf(const std::string& path);

// ------------------------------------------------------- patches and plans

// The boxes and folders of a patch or a script, as the window's controls
// hold them when the command runs.
struct PatchOptions {
    // Slot k's Backup box at [k - 1]: keep the style a loaded slot replaces.
    std::array<bool, cg15::slotCount> styleBackup { true, true, true, true, true, true };
    bool storeNames = true; // "Store Colour Style Name In CG15 File"
    // "Also Patch For MultiFont", with the session's MultiFont data file
    bool multiFont = false;
    bool blankScreen = false; // "Also Patch For Blank Screen"
    bool backupCg15 = true; // the CG15 row's Backup box
    // Where the FPA script and the style backups go; none: the session's
    // folder.
    std::optional<std::string> folder;
    // Where the ".Bak" and the style backups go; none: the ".Bak" beside the
    // CG15 file, the style backups in `folder`.
    std::optional<std::string> backupFolder;
    // A patch also compares the file it wrote with the bytes it loaded.
    bool verify = false;
    // A script is written with its undo beside it, from the CG15 file as
    // loaded.
    bool undo = false;
};

// A patch or a script with the files it loads (commands/rows/request.h).
struct PatchRequest : PatchOptions {
    std::string cg15;
    std::array<std::optional<std::string>, cg15::slotCount> slots; // slot k's SpColour file at [k - 1]
    std::optional<std::string> multiFontFile; // the MultiFont data file, when multiFont is on
};

struct PlannedEdit {
    patch::Edit edit;
    std::vector<uint8_t> old; // the bytes at the edit's place now
    bool changes() const { return old != edit.bytes; }
};

struct PlanResult {
    Outcome outcome = Outcome::Planned; // Planned or NothingToPatch
    std::vector<PlannedEdit> edits; // ascending offsets
    // Slots given a style whose edits change no byte: it is there already.
    std::array<bool, cg15::slotCount> alreadyThere {};
};

using patch::FileRole;
const char* keyOf(FileRole role);

struct WrittenFile {
    FileRole role;
    int slot = 0; // 1..6 for a style backup
    Name name; // as the file is named on disk
    // A style backup numbered ("TWIN (2).sch") because its name differs
    // from this earlier slot's in case alone; 0 otherwise.
    int sameButCaseAs = 0;
};

struct Result {
    Outcome outcome = Outcome::Loaded;
    const char* message = ""; // messageOf(outcome)
    std::vector<patch::Edit> edits;
    std::vector<WrittenFile> written; // in the order they were written
    // A patch asked to check what it wrote: the patched file against the
    // bytes loaded, or why that could not be done (the patch stands).
    std::optional<Verdict> verdict;
    std::optional<Failure> verifyFailure;
    // A restore: the ".Bak" that was put back.
    std::optional<Name> restoredFrom;

    // An outcome with its message, nothing written yet.
    static Result of(Outcome outcome)
    {
        Result r;
        r.outcome = outcome;
        r.message = messageOf(outcome);
        return r;
    }
};

} // namespace tw::commands
