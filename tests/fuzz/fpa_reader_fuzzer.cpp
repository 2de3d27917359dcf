// Any bytes as an FPA script. Checks: a refused script is refused for a
// reason of a malformed script, naming a line of it and a column; a script
// read has patch lines that write no byte twice and none past offset
// 0x7FFFFFFF, whose digits read again give the CRC-32 and first bytes the
// reader kept; and its undo, taken against a file that holds every line,
// reads as the same lines at the same places, carrying that file's bytes,
// while the same script with one byte changed gets no undo.
#include "fileio/error.h"
#include "fileio/input_file.h"
#include "patch/fpa_reader.h"
#include "patch/fpa_undo.h"
#include "patch/patch_errors.h"
#include "scratch.h"

#include "checksum/checksum.h"

#include <algorithm>
#include <cstdlib>

namespace
{

using namespace tw;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

constexpr int64_t undoFileLength = 64 * 1024;

void checkRefusal(const Error& e, size_t size)
{
    const auto reason = e.reason<fpa::ScriptReason>();
    check(reason.has_value() && fpa::isMalformed(*reason));
    const bool whole = reason == fpa::ScriptReason::NoPatchCode || reason == fpa::ScriptReason::NoPatchLines;
    check(whole ? e.values().needed == 0 : e.values().at >= 1 && e.values().needed >= 1);
    check(e.values().at <= int64_t(size) + 1);
}

void checkLines(const fpa::Script& script, const fpa::Source& source)
{
    check(!script.lines.empty());
    int64_t lastLine = 0;
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const fpa::PatchLine& line : script.lines) {
        check(line.line > lastLine && line.line <= script.lineCount);
        lastLine = line.line;
        check(line.length >= 1 && line.offset >= 0 && line.end() - 1 <= fpa::offsetLimit);
        check(line.digitsAt + 2 * line.length <= script.size);
        const std::vector<uint8_t> bytes = fpa::bytesOf(source, line);
        checksum::Crc32 crc;
        crc.add(bytes);
        check(crc.value() == line.crc32);
        check(std::equal(line.first.begin(), line.first.begin() + std::min<int64_t>(8, line.length), bytes.begin()));
        spans.emplace_back(line.offset, line.end());
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        check(spans[i - 1].second <= spans[i].first);
}

const InputFile& undoSource()
{
    static const InputFile file = [] {
        fuzz::Bytes bytes(size_t(undoFileLength), 0);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 7 + (i >> 8));
        return InputFile::open(fuzz::writeScratch("cg15.smg", bytes.data(), bytes.size()));
    }();
    return file;
}

fuzz::Bytes undoOf(const fpa::Script& script, const fpa::Source& source, const InputFile& cg15)
{
    fuzz::Bytes undo;
    fpa::makeUndo(source, script, "in.fpa", cg15,
        [&](std::span<const uint8_t> bytes) { undo.insert(undo.end(), bytes.begin(), bytes.end()); });
    return undo;
}

// The script with one byte of it turned to another: whatever the undo was
// given of it, the make ends refused as changed.
void checkChangedRefused(const fpa::Script& script, std::span<const uint8_t> data, const InputFile& cg15)
{
    std::vector<uint8_t> changed(data.begin(), data.end());
    const size_t at = size_t(script.crc32 % uint32_t(changed.size()));
    changed[at] = uint8_t(changed[at] ^ 0x20);
    try {
        (void)undoOf(script, fpa::sourceOf(changed), cg15);
    } catch (const Error& e) {
        check(e.reason<patch::PatchReason>() == patch::PatchReason::ScriptChanged && e.path() == "in.fpa");
        return;
    }
    std::abort();
}

void checkUndo(const fpa::Script& script, std::span<const uint8_t> data)
{
    for (const fpa::PatchLine& line : script.lines) {
        if (line.end() > undoFileLength)
            return;
    }
    const InputFile& cg15 = undoSource();
    const fuzz::Bytes undo = undoOf(script, fpa::sourceOf(data), cg15);
    check(int64_t(undo.size()) == script.size + (script.description ? 5 : 0));
    const fpa::Source undoBytes = fpa::sourceOf(undo);
    const fpa::Script again = fpa::read(undoBytes, "undo.fpa");
    check(again.lines.size() == script.lines.size());
    for (size_t i = 0; i < again.lines.size(); ++i) {
        const fpa::PatchLine& a = again.lines[i];
        const fpa::PatchLine& s = script.lines[i];
        check(a.line == s.line && a.offset == s.offset && a.length == s.length && a.offsetColumn == s.offsetColumn);
        std::vector<uint8_t> there(size_t(s.length));
        cg15.readAt(s.offset, there);
        check(fpa::bytesOf(undoBytes, a) == there);
    }
    checkChangedRefused(script, data, cg15);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fpa::Source source = fpa::sourceOf(std::span(data, size));
    fpa::Script script;
    try {
        script = fpa::read(source, "in.fpa");
    } catch (const Error& e) {
        checkRefusal(e, size);
        return 0;
    }
    checkLines(script, source);
    checkUndo(script, std::span(data, size));
    return 0;
}
