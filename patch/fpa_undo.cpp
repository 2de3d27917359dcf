#include "patch/fpa_undo.h"

#include "checksum/checksum.h"
#include "fileio/attributes.h"
#include "fileio/paths.h"
#include "patch/patch_errors.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tw::fpa
{
namespace
{

constexpr std::string_view undoWord = "Undo ";

// Walks the script from its start to its end once, giving its text to the
// undo as it is and each line's digits as those of the file's bytes; every
// byte of the script it reads, the digits too, counts towards the CRC-32
// that tells whether it is still the script read.
class UndoWriter
{
public:
    UndoWriter(const Source& source, const std::string& scriptName, const UndoBytes& out)
        : source_(source)
        , name_(scriptName)
        , out_(out)
        , block_(lineBlock)
    {
    }

    // The script's bytes from where it stands up to `to`, as they are.
    void copyTo(int64_t to)
    {
        while (at_ < to) {
            const std::span<const uint8_t> got = next(to - at_);
            out_(got);
        }
    }

    void insert(std::string_view text) { out_({ reinterpret_cast<const uint8_t*>(text.data()), text.size() }); }

    // The line's digits in the script give way to those of the bytes there now.
    void replaceDigits(const PatchLine& line, const InputFile& cg15)
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        for (int64_t done = 0; done < line.length;) {
            const auto n = size_t(std::min<int64_t>(line.length - done, int64_t(lineBlock / 2)));
            (void)next(int64_t(2 * n)); // the script's digits: counted, not copied
            old_.resize(n);
            cg15.readAt(line.offset + done, old_);
            text_.resize(2 * n);
            for (size_t i = 0; i < n; ++i) {
                text_[2 * i] = uint8_t(digits[old_[i] >> 4]);
                text_[2 * i + 1] = uint8_t(digits[old_[i] & 0xF]);
            }
            out_(text_);
            done += int64_t(n);
        }
    }

    // Every byte was read and none follows: the script is the one read, or
    // nothing of what was given may be used.
    void finish(const Script& script)
    {
        copyTo(script.size);
        uint8_t after = 0;
        if (source_(at_, { &after, 1 }) != 0 || crc_.value() != script.crc32)
            throw patch::errors::scriptChanged(name_);
    }

private:
    // Up to `most` of the script's next bytes (at least one), counted.
    std::span<const uint8_t> next(int64_t most)
    {
        std::span<uint8_t> into = std::span(block_).first(size_t(std::min<int64_t>(most, int64_t(block_.size()))));
        size_t got = 0;
        while (got < into.size()) {
            const size_t n = source_(at_ + int64_t(got), into.subspan(got));
            // Shorter than when it was read: it changed since.
            if (n == 0)
                throw patch::errors::scriptChanged(name_);
            got += n;
        }
        crc_.add(into);
        at_ += int64_t(got);
        return into;
    }

    const Source& source_;
    const std::string& name_;
    const UndoBytes& out_;
    std::vector<uint8_t> block_;
    std::vector<uint8_t> old_;
    std::vector<uint8_t> text_;
    checksum::Crc32 crc_;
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

void makeUndo(const Source& source, const Script& script, const std::string& scriptName, const InputFile& cg15,
    const UndoBytes& out)
{
    for (const PatchLine& line : script.lines) {
        if (line.end() > cg15.size())
            throw errors::script(scriptName, ScriptReason::LinePastEnd, line.line, line.offsetColumn);
    }
    UndoWriter writer(source, scriptName, out);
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
    writer.finish(script);
}

void stageUndo(Outputs& outputs, const std::string& path, const Source& source, const Script& script,
    const std::string& scriptName, const InputFile& cg15)
{
    // Staged with its first bytes, so that a script refused before any
    // stages nothing. It holds the file's own bytes where the script writes:
    // a copy of them, no more readable by others than the file is.
    std::optional<StagedBytes> staged;
    makeUndo(source, script, scriptName, cg15, [&](std::span<const uint8_t> bytes) {
        if (!staged)
            staged = outputs.stage(path, permissionsForCopyOf(cg15, folderOf(path)));
        staged->write(bytes);
    });
}

} // namespace tw::fpa
