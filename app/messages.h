#pragma once

#include "commands/messages.h"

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
}  // namespace messages
