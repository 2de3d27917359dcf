#include "patch/style_backup_names.h"

#include "spcolour/spcolour.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tw::patch
{
namespace
{

// A style name's bytes (Latin-1) with every upper-case letter as its
// lower-case one: names equal here are one file where case is not told
// apart.
std::string folded(std::string bytes)
{
    for (char& byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            byte = char(c + 0x20);
    }
    return bytes;
}

// A file of the set: the style name it was named for, and that name (or its
// numbered form) folded.
struct Taken {
    std::string styleName;
    std::string key;
    StyleBackupName name;
};

// " (n)" before the extension of `fileName`, which ends in ".sch".
std::string numbered(const std::string& fileName, int n)
{
    constexpr std::string_view extension = ".sch";
    return fileName.substr(0, fileName.size() - extension.size()) + " (" + std::to_string(n) + ")"
        + std::string(extension);
}

} // namespace

StyleBackupNames styleBackupNamesOf(const std::array<std::optional<cg15::Text21>, cg15::slotCount>& oldNames)
{
    StyleBackupNames names;
    std::vector<std::pair<int, Taken>> taken; // with the slot that named each
    const auto keyTaken = [&](const std::string& key) {
        return std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return t.second.key == key; });
    };
    for (size_t i = 0; i < oldNames.size(); ++i) {
        if (!oldNames[i])
            continue;
        const std::string styleName = cg15::textOf(*oldNames[i]);
        const std::string fileName = spcolour::styleBackupFileName(*oldNames[i]);
        const auto same
            = std::find_if(taken.begin(), taken.end(), [&](const auto& t) { return t.second.styleName == styleName; });
        if (same != taken.end()) {
            names[i] = same->second.name;
            continue;
        }
        const std::string key = folded(styleName);
        const auto caseTwin
            = std::find_if(taken.begin(), taken.end(), [&](const auto& t) { return t.second.key == key; });
        if (caseTwin == taken.end()) {
            names[i] = StyleBackupName { fileName, 0 };
            taken.push_back({ int(i) + 1, { styleName, key, *names[i] } });
            continue;
        }
        int n = 2;
        while (keyTaken(key + " (" + std::to_string(n) + ")"))
            ++n;
        names[i] = StyleBackupName { numbered(fileName, n), caseTwin->first };
        taken.push_back({ int(i) + 1, { styleName, key + " (" + std::to_string(n) + ")", *names[i] } });
    }
    return names;
}

} // namespace tw::patch
