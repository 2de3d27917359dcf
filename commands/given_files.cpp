#include "commands/given_files.h"

#include "commands/number_text.h"

#include <cctype>

namespace tw::commands
{
namespace
{

// The extension by the last dot, lower case; none for a name whose only dot
// leads it (".smg" is a hidden file without an extension).
std::string extensionOf(const std::string& name)
{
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
        out += (out.empty() ? "" : ", ") + part;
    return out;
}

DropLoad loadOf(size_t file, int slot, const std::string& name)
{
    return { file, slot, name + (slot == 0 ? " as the CG15 file" : " into slot " + std::to_string(slot)),
        name + " (it did not load)" };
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
    return "Cannot load \"" + name + "\": it is too big (" + given + "); the page takes files of up to " + limit + ".";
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
            plan.left.push_back(name + " (a folder)");
        } else if (ext == ".smg" && !cg15Taken) {
            cg15Taken = true;
            plan.loads.insert(plan.loads.begin(), loadOf(i, 0, name));
        } else if (ext == ".smg") {
            plan.left.push_back(name + " (only one CG15 file is loaded at a time)");
        } else if (ext == ".sch" && slotsTaken < free.size()) {
            plan.loads.push_back(loadOf(i, free[slotsTaken++], name));
        } else if (ext == ".sch") {
            plan.left.push_back(name + " (no empty slot left)");
        } else {
            plan.left.push_back(name + " (not a CG15 file, *.smg, nor a SpColour file, *.sch)");
        }
    }
    return plan;
}

std::string dropSummary(const std::vector<std::string>& took, const std::vector<std::string>& left)
{
    if (took.size() + left.size() <= 1 && left.empty())
        return "";
    return (took.empty() ? "Took no file. " : "Took " + joined(took) + ". ")
        + (left.empty() ? "" : "Left " + joined(left) + ".");
}

} // namespace tw::commands
