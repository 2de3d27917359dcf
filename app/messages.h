#pragma once

#include "commands/messages.h"

#include <string>

// The texts the window shows in its message boxes; "\r\n" is a line break.
namespace messages {
// The outcome texts live in the core, shared with the other fronts.
using tw::commands::messages::fpaCreated;
using tw::commands::messages::notCg15;
using tw::commands::messages::nothingForFpa;
using tw::commands::messages::nothingToPatch;
using tw::commands::messages::notSpColour;
using tw::commands::messages::patched;
using tw::commands::messages::tempKept;

inline constexpr const char* internalVersion = "Internal  Version No:- 3.0.0.1";
inline constexpr const char* externalVersion = "External Version No:- 1.0.0.0";
inline constexpr const char* aboutTitleLine = "Tintwright\r\n";
inline constexpr const char* aboutMakerLine = "Made by Larkmoor, 2026\r\n";

inline constexpr const char* cg15NotLoaded = "CG15 Not Loaded";
inline constexpr const char* awaitingSpColour = "Awaiting SpColour File";
inline constexpr const char* clickToLoad = "Click To Load File";
inline constexpr const char* namesHeld = "CG15 File Holds Some Colour Style Names - Stored Names Are Loaded";
inline constexpr const char* namesDefault = "CG15 File Does Not Hold Any Colour Style Names - Default Names Are Loaded";

// Texts of the window alone.
inline constexpr const char* aboutPurposeLine = "Replaces the colour styles of CG15 firmware files\r\n";
// A slot's row, named for screen readers and tooltips: "Slot 3 (Midnight)".
inline constexpr const char* slotRow = "Slot %1 (%2)";
inline constexpr const char* slotLoadHint = "%1: choose the SpColour file whose style replaces this one";
inline constexpr const char* slotResetHint = "%1: empty this slot";
inline constexpr const char* slotBackupHint = "%1: save the replaced style as a SpColour file when patching";
inline constexpr const char* slotStringIdHint = "%1: the style's string ID in Dnp.prf";
inline constexpr const char* cg15ResetHint = "CG15 file: close it and clear its names from the window";

// The About box: its three fixed lines, then the two version captions as the
// labels show them when it opens (before the first activation they are blank).
inline std::string aboutText(const std::string& internalCaption, const std::string& externalCaption)
{
    return std::string(aboutTitleLine) + aboutMakerLine + aboutPurposeLine + internalCaption + "\r\n"
        + externalCaption;
}
}  // namespace messages
