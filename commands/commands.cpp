#include "commands/commands.h"

#include "commands/command_errors.h"
#include "texts/texts.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tw::commands
{
namespace
{

// A file given as a SpColour file that is not one.
Failure notSpColour(const std::string& path)
{
    return failureOf(errors::notSpColour(path), path);
}

bool endsWithSch(const std::string& path)
{
    // For a shorter path, size() - 4 would wrap around to a huge position and substr would throw.
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    // The cast matters for bytes above 127: where char is signed they are negative, and tolower is
    // undefined for such values.
    for (char& c : end)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".sch";
}

// Each outcome's key for scripts and its window text (none where the window
// shows none).
struct OutcomeNames {
    Outcome outcome;
    const char* key;
    std::optional<words::Text> message;
};
constexpr OutcomeNames outcomeNames[] = {
    { Outcome::Loaded, "loaded", std::nullopt },
    { Outcome::NotCg15, "notCg15", texts::notCg15 },
    { Outcome::NotSpColour, "notSpColour", texts::notSpColour },
    { Outcome::Planned, "planned", std::nullopt },
    { Outcome::NothingToPatch, "nothingToPatch", texts::nothingToPatch },
    { Outcome::Patched, "patched", texts::patched },
    { Outcome::KeptAsTemp, "tempKept", texts::tempKept },
    { Outcome::NothingForFpa, "nothingForFpa", texts::nothingForFpa },
    { Outcome::FpaCreated, "fpaCreated", texts::fpaCreated },
    { Outcome::Restored, "restored", std::nullopt },
};

const OutcomeNames& namesOf(Outcome outcome)
{
    // The result is used without a test for the end of the table, so each Outcome must have a row;
    // a new enumerator needs one too.
    return *std::find_if(std::begin(outcomeNames), std::end(outcomeNames),
        [outcome](const OutcomeNames& n) { return n.outcome == outcome; });
}

} // namespace

Failure notCg15(const std::string& path, const cg15::MarkerCheck& m)
{
    const std::string found(m.found.begin(), m.found.end());
    return failureOf(errors::notCg15(path, found, m.offset), path);
}

const char* messageOf(Outcome outcome)
{
    const std::optional<words::Text>& message = namesOf(outcome).message;
    return message ? words::tr(*message) : "";
}

const char* keyOf(Outcome outcome)
{
    return namesOf(outcome).key;
}

const char* keyOf(FileRole role)
{
    // Without a default case a compiler can warn about a role that is missing here. The empty
    // string below answers a value outside the enumeration.
    switch (role) {
    case FileRole::Cg15Backup:
        return "cg15Backup";
    case FileRole::StyleBackup:
        return "styleBackup";
    case FileRole::Patched:
        return "patched";
    case FileRole::Temp:
        return "temp";
    case FileRole::Script:
        return "script";
    case FileRole::Restored:
        return "restored";
    }
    return "";
}

Cg15Load loadCg15(const std::string& path, InputFile::Hold hold)
{
    return onFile(path, [&] {
        Cg15Load load;
        InputFile file = InputFile::open(path, hold);
        // A file too short for the marker is told as one, not as any file
        // that ends early: most often it is some other kind of file.
        const int64_t size = file.size();
        if (const int64_t needed = cg15::lengthToHoldMarker(file); size < needed)
            throw errors::cg15TooShort(path, size, needed);
        load.marker = cg15::checkMarker(file);
        if (!load.marker.present()) {
            load.outcome = Outcome::NotCg15;
            load.notCg15 = std::move(file);
            return load;
        }
        const cg15::Contents contents = cg15::readContents(file);
        const FileIdentity identity = file.identity();
        const bool layoutOk = cg15::layoutIsOrdered(contents.offsets, identity.size);
        load.cg15 = Cg15File { path, std::move(file), identity, contents, layoutOk };
        return load;
    });
}

StyleLoad loadStyle(const std::string& path)
{
    return onFile(path, [&] {
        InputFile file = InputFile::open(path);
        const int64_t size = file.size();
        if (size < spcolour::fileLength)
            throw errors::spColourTooShort(path, size, spcolour::fileLength);
        StyleLoad load;
        load.style = spcolour::readStyle(file);
        if (load.style.signatureOk)
            load.file = std::move(file);
        else
            load.outcome = Outcome::NotSpColour;
        return load;
    });
}

Cg15File requireCg15(const std::string& path, InputFile::Hold hold)
{
    Cg15Load load = loadCg15(path, hold);
    if (load.outcome != Outcome::Loaded)
        throw notCg15(path, load.marker);
    return std::move(*load.cg15);
}

spcolour::Style requireStyle(const std::string& path)
{
    StyleLoad load = loadStyle(path);
    if (load.outcome != Outcome::Loaded)
        throw notSpColour(path);
    return load.style;
}

FileKind kindOf(const std::string& path)
{
    return onFile(path, [&] {
        const InputFile file = InputFile::open(path);
        std::array<uint8_t, 6> head {};
        if (file.size() >= int64_t(head.size())) {
            file.readAt(0, head);
            if (spcolour::hasSignature(head))
                return FileKind::SpColour;
        }
        return endsWithSch(path) ? FileKind::SpColour : FileKind::Cg15;
    });
}

} // namespace tw::commands
