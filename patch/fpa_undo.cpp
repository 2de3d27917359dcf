#include "patch/fpa_undo.h"

#include "cg15/layout.h"
#include "fileio/attributes.h"
#include "fileio/paths.h"

#include <algorithm>
#include <vector>

namespace tw::fpa
{
namespace
{

constexpr std::string_view undoWord = "Undo ";

class UndoWriter
{
public:
    UndoWriter(StagedBytes out, const Source& source)
        : out_(out)
        , source_(source)
        , block_(lineBlock)
    {
    }

    // The script's bytes from where it stands up to `to`, as they are.
    void copyTo(int64_t to)
    {
        while (at_ < to) {
            const auto want = size_t(std::min<int64_t>(to - at_, int64_t(block_.size())));
            const size_t got = source_(at_, std::span(block_).first(want));
            if (got == 0)
                throw Error::fileChanged();
            out_.write(std::span(block_).first(got));
            at_ += int64_t(got);
        }
    }

    void insert(std::string_view text) { out_.write({ reinterpret_cast<const uint8_t*>(text.data()), text.size() }); }

    // The line's digits in the script give way to those of the bytes there now.
    void replaceDigits(const PatchLine& line, const InputFile& cg15)
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::vector<uint8_t> old;
        std::vector<uint8_t> text;
        for (int64_t done = 0; done < line.length;) {
            const auto n = size_t(std::min<int64_t>(line.length - done, int64_t(lineBlock / 2)));
            old.resize(n);
            cg15.readAt(line.offset + done, old);
            text.resize(2 * n);
            for (size_t i = 0; i < n; ++i) {
                text[2 * i] = uint8_t(digits[old[i] >> 4]);
                text[2 * i + 1] = uint8_t(digits[old[i] & 0xF]);
            }
            out_.write(text);
            done += int64_t(n);
        }
        at_ += 2 * line.length;
    }

private:
    StagedBytes out_;
    const Source& source_;
    std::vector<uint8_t> block_;
    int64_t at_ = 0;
};

} // namespace

std::string undoFileName(const std::string& scriptPath)
{
    const std::string name = lastComponentOf(scriptPath);
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return stem + "-Undo.fpa";
}

void stageUndo(Outputs& outputs, const std::string& path, const Source& source, const Script& script,
    const std::string& scriptName, const InputFile& cg15)
{
    for (const PatchLine& line : script.lines) {
        if (line.end() > cg15.size())
            throw errors::script(scriptName, ScriptReason::LinePastEnd, line.line, line.offsetColumn);
    }
    // It holds the file's own bytes where the script writes: a copy of them,
    // no more readable by others than the file is.
    UndoWriter writer(outputs.stage(path, permissionsForCopyOf(cg15, folderOf(path))), source);
    bool described = false;
    // The lines are in the order of the script, and so are their digits.
    for (const PatchLine& line : script.lines) {
        if (script.description && !described && script.description->valueAt < line.digitsAt) {
            writer.copyTo(script.description->valueAt);
            writer.insert(undoWord);
            described = true;
        }
        writer.copyTo(line.digitsAt);
        writer.replaceDigits(line, cg15);
    }
    if (script.description && !described) {
        writer.copyTo(script.description->valueAt);
        writer.insert(undoWord);
    }
    writer.copyTo(script.size);
}

std::string writeUndo(const Source& source, const Script& script, const std::string& scriptName, const InputFile& cg15,
    const std::string& folder, std::span<const FileIdentity> inputs)
{
    std::string path = inFolder(folder, undoFileName(scriptName));
    Outputs outputs;
    for (const FileIdentity& input : inputs)
        outputs.addInput(input);
    stageUndo(outputs, path, source, script, scriptName, cg15);
    outputs.commit();
    return path;
}

} // namespace tw::fpa
