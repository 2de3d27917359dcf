#pragma once

// What a user has loaded, and the commands that work on it. The window keeps
// one session for as long as it is open; the command line loads one for each
// command (load + command); the page keeps one in its worker. Every command
// reads the files as they were loaded: the style bodies and names from the
// copies taken at load, the CG15 file through the file held open since.

#include "commands/commands.h"
#include "commands/extract.h"
#include "patch/multifont.h"

#include <array>
#include <optional>
#include <string>

namespace tw::commands
{

class Session
{
public:
    static constexpr int slotCount = cg15::slotCount;

    // ------------------------------------------------- the program state
    // Slots are numbered 1..6. A field that only a successful load sets
    // keeps its value through the resets and failed loads, as the window's
    // state does; it means something only while its flag is true.

    bool cg15Loaded() const { return cg15Loaded_; }
    // The CG15 file held open (others may read it, not write it); empty once
    // a reset or a patch has closed it.
    const std::optional<InputFile>& cg15Stream() const { return cg15Stream_; }
    const std::string& cg15FileName() const { return cg15FileName_; }
    const FileIdentity& cg15Identity() const { return cg15Identity_; }
    // What the last successful load read: offsets, names, string IDs.
    const cg15::Contents& cg15Contents() const { return cg15_; }
    cg15::Layout cg15Layout() const { return cg15::layoutOf(cg15_, cg15Identity_.size); }
    const cg15::Text21& firmwareName() const { return cg15_.firmwareName; }
    int32_t styleTableOffset() const { return cg15_.offsets.styleTableOffset; }
    int32_t nameTableOffset() const { return cg15_.offsets.nameTableOffset; }
    int32_t blankScreenOffset() const { return cg15_.offsets.blankScreenOffset; }
    bool namesStored() const { return namesStored_; }
    const cg15::Text21& styleName(int k) const { return cg15_.styleName[index(k)]; }
    const std::string& stringId(int k) const { return cg15_.stringId[index(k)]; }

    bool slotLoaded(int k) const { return slotLoaded_[index(k)]; }
    bool anySlotLoaded() const;
    const std::optional<InputFile>& slotStream(int k) const { return slotStream_[index(k)]; }
    const spcolour::SlotData& slotData(int k) const { return slotStyle_[index(k)].slotData; }
    // The style name of the loaded SpColour file, its bytes as they are.
    const std::string& slotStyleName(int k) const { return slotStyle_[index(k)].name; }

    // ------------------------------------ the folder and the MultiFont file
    // The folder the user works in: where the FPA script and the style
    // backups go and the MultiFont data file is found. "." (the process's
    // current directory) until a front names another: the window names the
    // folder of each file chosen in a dialog.
    const std::string& folder() const { return folder_; }
    void setFolder(std::string folder) { folder_ = std::move(folder); }
    // The MultiFont data file held, as a slot's file is: its bytes are the
    // ones a patch with the MultiFont option writes.
    bool multiFontLoaded() const { return multiFontStream_.has_value(); }
    // The availability test: holds the folder's "MultiFontInfo.Data" when it
    // carries its signature, else holds none; true when one is held. Never
    // throws: an unusable file is simply not there.
    bool findMultiFont();
    // Why the last availability test found no file to patch with, in words
    // for the greyed option (texts::multiFontGreyed); empty when it found
    // one.
    const std::string& whyNoMultiFont() const { return whyNoMultiFont_; }
    // Holds the MultiFont data file `path`. Throws Failure for a file that
    // cannot be opened or read, or is no MultiFont data file, holding none.
    void loadMultiFont(const std::string& path);

    // ------------------------------------------------------ the commands

    // Load CG15 File. Loaded: the session holds the file and what it read.
    // NotCg15: the file is held but cg15Loaded is false (the window's "Not a
    // DRM (CG15) file!"). Throws Failure for a file that cannot be opened or
    // read, leaving the session as it was.
    // `hold`: see commands::loadCg15.
    Cg15Load loadCg15(const std::string& path, InputFile::Hold hold = InputFile::Hold::Reading);
    // A slot's load command. NotSpColour empties the slot. Throws Failure
    // (a short file: "Stream read error"), leaving the slot as it was.
    Outcome loadSlot(int k, const std::string& path);

    // The CG15 reset, a slot's reset: false when there was nothing to reset.
    bool resetCg15();
    bool resetSlot(int k);
    // The full reset: every file closed, nothing loaded.
    void resetAll();

    // Whether Patch CG15 File and Create FPA Patch can run on what is
    // loaded; without, they answer NothingToPatch and NothingForFpa.
    bool canPatch() const { return cg15Loaded_ && cg15Stream_.has_value() && anySlotLoaded(); }
    bool canCreateFpa() const { return cg15Loaded_ && anySlotLoaded(); }

    // The edits a patch would make, with the bytes there now; writes
    // nothing. NothingToPatch without a CG15 file or a style; throws Failure
    // for a layout the patch refuses.
    PlanResult plan(const PatchOptions& options) const;
    // Patch CG15 File: Patched or KeptAsTemp with the files written (the CG15
    // file is closed then), or NothingToPatch. Throws Failure, the CG15
    // file whole, for a refusal or a file that cannot be written.
    Result patch(const PatchOptions& options);
    // Create FPA Patch: FpaCreated with the script written, or
    // NothingForFpa. Style names are never part of a script.
    Result createFpa(const PatchOptions& options) const;

    // The styles of the loaded CG15 file as SpColour files, each slot its
    // own (slots 1..6; none: all six), in slot order; none while no CG15
    // file is open. Writes nothing.
    std::vector<StyleFile> styles(const std::vector<int>& slots = {}) const;
    // Extract: those files written into the folder through the command's
    // outputs (fileio/outputs.h), all or none: every name is checked before
    // anything is written, all files are staged and synced before the first
    // takes its name, and should a later name still be refused, the names
    // taken are given back to what stood there. Throws Failure for a CG15
    // file that cannot be read, and for an output name that is the CG15 file
    // itself, is taken (unless `force`) or cannot be written; nothing is
    // then written.
    ExtractResult extract(const ExtractOptions& options) const;

private:
    static size_t index(int k) { return size_t(k - 1); }
    patch::PlanInputs planInputs(const PatchOptions& options, bool storeNames) const;
    std::vector<FileIdentity> otherInputs(const PatchOptions& options) const;
    multifont::Data multiFontData() const;
    InputFile openFromFolder() const;
    Verdict verdictOn(const std::string& patchedPath) const;
    std::string folderOf(const PatchOptions& options) const { return options.folder.value_or(folder_); }

    bool cg15Loaded_ = false;
    std::optional<InputFile> cg15Stream_;
    std::string cg15FileName_;
    FileIdentity cg15Identity_;
    cg15::Contents cg15_;
    bool namesStored_ = false;
    std::array<bool, slotCount> slotLoaded_ {};
    std::array<std::optional<InputFile>, slotCount> slotStream_;
    std::array<spcolour::Style, slotCount> slotStyle_ {};
    std::string folder_ = ".";
    std::optional<InputFile> multiFontStream_;
    std::optional<multifont::Data> multiFontData_; // none: the file is too short to patch with
    std::string whyNoMultiFont_;
};

} // namespace tw::commands
