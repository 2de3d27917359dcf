#include "commands/verify.h"

#include "commands/command_errors.h"
#include "commands/file_sums.h"
#include "commands/number_text.h"
#include "fileio/error.h"
#include "fileio/paths.h"
#include "fileio/sorting.h"
#include "patch/in_place.h"
#include "patch/patch_errors.h"
#include "texts/texts.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace tw::commands
{
namespace
{

// Ignores case, so "A.SCH" passes. The length test keeps size() - 4 from wrapping around for short
// names.
bool hasSchName(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    // tolower is undefined for negative values, which a plain char may hold for bytes above 127,
    // hence the cast.
    for (char& c : end)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".sch";
}

// The SpColour files of a folder, by name: those that are no SpColour file
// are passed over, as a folder of styles may hold other things too.
void addFolder(const std::string& folder, std::vector<KnownStyle>& out)
{
    const FolderNames listed = namesInFolder(folder);
    if (listed.error != 0)
        throw failureOf(errors::folderUnreadable(folder, listed.error), folder);
    std::vector<std::string> names;
    for (const std::string& name : listed.names) {
        if (hasSchName(name) && isRegularFile(inFolder(folder, name)))
            names.push_back(inFolder(folder, name));
    }
    sortStably(names, std::less<>());
    for (const std::string& path : names) {
        try {
            const StyleLoad load = loadStyle(path);
            if (load.outcome == Outcome::Loaded)
                out.push_back({ pathName(path), load.style.body() });
        } catch (const Failure&) {
            // Too short to be a style: not one of the styles looked for.
        }
    }
}

} // namespace

std::vector<KnownStyle> knownStyles(const std::vector<std::string>& given)
{
    std::vector<KnownStyle> out;
    for (const std::string& path : given) {
        if (isFolder(path))
            addFolder(path, out);
        else
            out.push_back({ pathName(path), requireStyle(path).body() });
    }
    return out;
}

namespace
{

// The text ends at the first zero byte; an entry without one is taken whole. The bytes 'A', 'B',
// 0, 'C' give "AB".
Name entryName(const std::vector<uint8_t>& entry)
{
    const auto end = std::find(entry.begin(), entry.end(), uint8_t { 0 });
    return latin1Name(std::string(entry.begin(), end));
}

} // namespace

std::string Verdict::fault() const
{
    using text::byteCountText;
    using text::ByteForm;
    using text::offsetText;
    std::string out;
    if (outsideBytes > 0) {
        const auto runs = uint64_t(outsideRunCount);
        out = words::fill(
            // TRANSLATORS: %1$s is a count of bytes, %2$s of runs ("3 runs"), %3$s the first run's offset.
            words::trn("%1$s byte differs outside the regions a patch may change, in %2$s, the first at %3$s",
                "%1$s bytes differ outside the regions a patch may change, in %2$s, the first at %3$s",
                uint64_t(outsideBytes)),
            { std::to_string(outsideBytes),
                // TRANSLATORS: a count of runs of bytes that differ.
                words::fill(words::trn("%s run", "%s runs", runs), { std::to_string(outsideRunCount) }),
                offsetText(outsideRuns.front().offset) });
    }
    if (sizesDiffer()) {
        out += std::string(out.empty() ? "" : "; ")
            // TRANSLATORS: %1$s and %2$s are lengths ("4096 bytes"), %3$s the offset where the two files part.
            + words::fill(words::tr("its length is %1$s, the original's %2$s: they part at %3$s"),
                { byteCountText(sizePatched, ByteForm::Plain), byteCountText(sizeOriginal, ByteForm::Plain),
                    offsetText(std::min(sizePatched, sizeOriginal)) });
    }
    return out;
}

Verdict verifyPatch(const VerifyRequest& r)
{
    const InputFile patched = onFile(r.patched, [&] { return InputFile::open(r.patched); });
    const std::string originalPath = r.original
        ? *r.original
        : onFile(r.patched, [&] { return patch::sideFilesOf(r.patched, r.backupFolder).backup; });
    const Cg15File original = requireCg15(originalPath);
    if (patched.identity().sameFileAs(original.identity))
        throw failureOf(errors::originalIsPatched(originalPath), originalPath);
    if (!original.layoutOk)
        throw failureOf(patch::errors::layoutBroken(originalPath), originalPath, Step::Verifying);
    return compare(
        patched, pathName(r.patched), original.file, original.contents, pathName(originalPath), knownStyles(r.styles));
}

Verdict compare(const InputFile& patched, const Name& patchedName, const InputFile& original,
    const cg15::Contents& originalContents, const Name& originalName, const std::vector<KnownStyle>& styles)
{
    const patch::Comparison c
        = onFile(patched.path(), [&] { return patch::compareFiles(original, patched, originalContents.offsets); });
    Verdict v;
    v.patched = patchedName;
    v.original = originalName;
    v.sizePatched = c.sizeAfter;
    v.sizeOriginal = c.sizeBefore;
    v.outsideBytes = c.outsideBytes;
    v.outsideRuns = c.outsideRuns;
    v.outsideRunCount = c.outsideRunCount;
    for (int k = 1; k <= cg15::slotCount; ++k)
        v.slots[size_t(k - 1)].slot = k;
    for (const patch::RegionBytes& rb : c.regions) {
        SlotVerdict* slot = rb.region.slot > 0 ? &v.slots[size_t(rb.region.slot - 1)] : nullptr;
        switch (rb.region.kind) {
        case patch::EditKind::StyleBody:
            slot->bodyChanged = rb.changed();
            slot->oldBodyCrc32 = bodyCrc32(rb.before);
            slot->newBodyCrc32 = bodyCrc32(rb.after);
            for (const KnownStyle& s : styles) {
                if (std::equal(s.body.begin(), s.body.end(), rb.after.begin(), rb.after.end()))
                    slot->matches.push_back(s.file);
            }
            break;
        case patch::EditKind::StyleTail:
            slot->tailChanged = rb.changed();
            slot->oldTail = rb.before;
            slot->newTail = rb.after;
            break;
        case patch::EditKind::StyleName:
            slot->nameChanged = rb.changed();
            slot->oldName = entryName(rb.before);
            slot->newName = entryName(rb.after);
            break;
        case patch::EditKind::MultiFont:
            v.multiFontChanged = rb.changed();
            v.oldMultiFontCrc32 = bodyCrc32(rb.before);
            v.newMultiFontCrc32 = bodyCrc32(rb.after);
            break;
        case patch::EditKind::BlankScreen:
            v.blankScreenChanged = rb.changed();
            v.oldBlankScreen = rb.before;
            v.newBlankScreen = rb.after;
            break;
        }
    }
    return v;
}

} // namespace tw::commands
