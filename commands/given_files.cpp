#include "commands/given_files.h"

#include "commands/number_text.h"
#include "texts/catalog.h"

#include <cctype>

namespace tw::commands
{
namespace
{

// The extension by the last dot, lower case; none for a name whose only dot
// leads it (".smg" is a hidden file without an extension).
std::string extensionOf(const std::string& name)
{
    // The last dot counts, so "a.b.SMG" gives ".smg". The dot stays in the result, and planDrop
    // compares against ".smg" and ".sch" with it.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return "";
    std::string ext = name.substr(dot);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : words::tr("list separator", ", ")) + part;
    return out;
}

DropLoad loadOf(size_t file, int slot, const std::string& name)
{
    return { file, slot,
        slot == 0
            // TRANSLATORS: %s is a file's name, in "Took a.smg as the CG15 file, b.sch into slot 2."
            ? words::fill(words::tr("%s as the CG15 file"), { name })
            // TRANSLATORS: %1$s is a file's name, %2$s a slot's number, in "Took b.sch into slot 2."
            : words::fill(words::tr("%1$s into slot %2$s"), { name, std::to_string(slot) }),
        // TRANSLATORS: %s is a file's name, in "Left a.sch (it did not load)."
        words::fill(words::tr("%s (it did not load)"), { name }) };
}

} // namespace

std::string sizeRefusal(const std::string& name, uint64_t size)
{
    // An empty file is the load's to refuse, with the window's own text.
    if (size <= largestGivenFile)
        return "";
    // Rounded, a size just over the limit reads as the limit itself: then
    // both are told to the byte.
    std::string given = text::byteCountText(int64_t(size), text::ByteForm::Scaled);
    std::string limit = text::byteCountText(int64_t(largestGivenFile), text::ByteForm::Scaled);
    if (given == limit) {
        given = text::byteCountText(int64_t(size), text::ByteForm::Length);
        limit = text::byteCountText(int64_t(largestGivenFile), text::ByteForm::Length);
    }
    // TRANSLATORS: %1$s is the file's name, %2$s its size ("2.1 GiB"), %3$s the largest size the page takes.
    return words::fill(words::tr("Cannot load \"%1$s\": it is too big (%2$s); the page takes files of up to %3$s."),
        { name, given, limit });
}

std::string placedName(const std::string& given)
{
    std::string out = given;
    for (char& c : out) {
        if (c == '/')
            c = '_';
    }
    return out.empty() ? "file" : out;
}

DropPlan planDrop(
    const std::vector<DroppedFile>& files, DropTarget target, const std::array<bool, cg15::slotCount>& slotLoaded)
{
    DropPlan plan;
    if (files.size() == 1 && !files[0].folder && target.any()) {
        plan.loads.push_back(loadOf(0, target.cg15 ? 0 : target.slot, files[0].name));
        return plan;
    }
    std::vector<int> free;
    for (int k = 1; k <= cg15::slotCount; ++k) {
        if (!slotLoaded[size_t(k - 1)])
            free.push_back(k);
    }
    bool cg15Taken = false;
    size_t slotsTaken = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& name = files[i].name;
        const std::string ext = extensionOf(name);
        if (files[i].folder) {
            // TRANSLATORS: %s is a folder's name, in "Left photos (a folder)."
            plan.left.push_back(words::fill(words::tr("%s (a folder)"), { name }));
        } else if (ext == ".smg" && !cg15Taken) {
            cg15Taken = true;
            plan.loads.insert(plan.loads.begin(), loadOf(i, 0, name));
        } else if (ext == ".smg") {
            // TRANSLATORS: %s is a file's name, in the list of files left.
            plan.left.push_back(words::fill(words::tr("%s (only one CG15 file is loaded at a time)"), { name }));
        } else if (ext == ".sch" && slotsTaken < free.size()) {
            plan.loads.push_back(loadOf(i, free[slotsTaken++], name));
        } else if (ext == ".sch") {
            // TRANSLATORS: %s is a file's name, in the list of files left.
            plan.left.push_back(words::fill(words::tr("%s (no empty slot left)"), { name }));
        } else {
            plan.left.push_back(
                // TRANSLATORS: %s is a file's name, in the list of files left.
                words::fill(words::tr("%s (not a CG15 file, *.smg, nor a SpColour file, *.sch)"), { name }));
        }
    }
    return plan;
}

std::string dropSummary(const std::vector<std::string>& took, const std::vector<std::string>& left)
{
    if (took.size() + left.size() <= 1 && left.empty())
        return "";
    const std::string tookWords = took.empty()
        ? words::tr("Took no file.")
        // TRANSLATORS: %s lists the files taken ("a.smg as the CG15 file, b.sch into slot 2").
        : words::fill(words::tr("Took %s."), { joined(took) });
    // TRANSLATORS: %s lists the files left ("c.txt (not a CG15 file, *.smg, nor a SpColour file, *.sch)").
    return tookWords + " " + (left.empty() ? "" : words::fill(words::tr("Left %s."), { joined(left) }));
}

} // namespace tw::commands
