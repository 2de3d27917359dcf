#pragma once

#include "commands/commands.h"
#include "commands/error_words.h"
#include "commands/extract.h"
#include "commands/info.h"
#include "commands/restore.h"
#include "commands/session.h"
#include "commands/verify.h"

#include <optional>
#include <string>
#include <vector>

// The results of the core's commands as text for a person at a terminal.
// Names are shown as text; columns are padded by the characters shown.
namespace tw::commands::text
{

// `sha256` of the whole file; `bodyCrc32s` of each slot's style body.
std::string cg15Info(const tw::commands::Cg15File& file, const std::string& sha256,
    const std::array<std::string, tw::cg15::slotCount>& bodyCrc32s);
std::string styleInfo(const std::string& path, const tw::spcolour::Style& style, const std::string& sha256);
// Each file described, a blank line between two.
std::string info(const tw::commands::InfoReport& report);
std::string plan(const tw::commands::PlanResult& plan);
std::string restorePlan(const tw::commands::RestorePlan& plan);
// Patch, FPA and restore: the files written, one a line.
std::string written(const tw::commands::Result& result);
std::string extracted(const tw::commands::ExtractResult& result);
std::string verdict(const tw::commands::Verdict& verdict);

// The files a command placed, as the line that names them should its
// report reach nobody: "phone.smg was patched (Moto.sch, phone.Bak
// written)", "phone.smg was restored from phone.Bak", "out/ColourStyle.fpa
// was written", "Moto.sch, Silver.sch were written"; "" when it wrote none.
std::string placed(const tw::commands::Result& result);
std::string placed(const tw::commands::ExtractResult& result);
// That line when the report could not be written (`errorNumber`: why not):
// "...; the report could not be written: No space left on device".
std::string reportLost(const std::string& placed, int errorNumber);
// A patch whose CG15 file could not be replaced: "phone.smg: could not be
// replaced; the patched file is kept as phone.smg.tmp" (the last file of
// `result`).
std::string keptAsTemp(const std::string& cg15, const tw::commands::Result& result);

// What a load leaves loaded, for the page's status line after a refusal:
// "fw.smg stays loaded as the CG15 file, with slots 1 and 3.", "Slot 2
// stays loaded; no CG15 file is.", "Nothing is loaded."
std::string stillLoaded(const tw::commands::Session& session);
// A load the core refused, in one line: the file (`name`, as the user
// named it, `size` bytes long), where it was to go (slot 0: the CG15
// file), why in the words of the error table (a file too short for a DRM
// marker is said to be no CG15 file), then what stays loaded.
std::string refusedLoad(const std::string& name, int64_t size, int slot, const tw::commands::Failure& failure,
    const tw::commands::Session& session);
// A file that failed its check (NotCg15, NotSpColour): what it lacks, what
// the load emptied, then what stays loaded.
std::string failedCheck(const std::string& name, int slot, const tw::commands::Session& session);

// What a file the page offers is, in words: its role, and for a style
// backup its slot and `styleName`, the style it holds, and why it is
// numbered where its name differs from slot `sameButCaseAs`'s in case alone.
std::string roleWords(tw::commands::FileRole role, int slot, const std::string& styleName, int sameButCaseAs = 0);

// The verdict in the page's sentences: a summary, then one line for each
// slot, each option area and the bytes outside the patch regions (with
// where they lie), and the lengths where they differ.
struct VerdictRun {
    int64_t offset = 0;
    std::string text; // "at 0x1A2B (6,699), 3 bytes"
};
struct VerdictLine {
    std::string kind; // "slot", "multiFont", "blankScreen", "outside" or "length"
    int slot = 0; // 1..6 for a slot's line
    std::optional<bool> changed; // for the slots and the option areas
    std::string text; // "Slot 1: unchanged."
    std::vector<VerdictRun> runs; // the outside line's runs, the first of them
};
struct VerdictSentences {
    std::string summary; // "Clean: ..." or "Not clean: <fault>."
    std::string brief; // "clean, 1 slot changed"
    std::vector<VerdictLine> lines;
};
VerdictSentences verdictSentences(const tw::commands::Verdict& verdict);

} // namespace tw::commands::text
