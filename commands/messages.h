#pragma once

// The texts that tell the user how a command ended, the same in every front
// (the window's message boxes, the page, the command line's JSON). "\r\n" is
// a line break.
namespace tw::commands::messages
{

inline constexpr const char* notCg15 = "Not a DRM (CG15) file!\r\n\r\nPlease Reload File";
inline constexpr const char* notSpColour = "Not a SpColour file!\r\n\r\nPlease Reload File";
inline constexpr const char* nothingToPatch = "Nothing to Patch\r\n\r\nPlease Load Correct files";
inline constexpr const char* patched = "CG15 File Has Been Patch - Flash to Phone\r\n\r\nDont Forget to update your "
                                       "Dynamic Prompt File\r\n\r\nSystem Will Now Reset";
inline constexpr const char* tempKept = "Unable to Overwrite Original File - Temp file created instead\r\n\r\nRename "
                                        "and then Flash to Phone\r\n\r\nDont Forget to update your Dynamic Prompt "
                                        "File\r\n\r\nSystem Will Now Reset";
inline constexpr const char* nothingForFpa = "Nothing to Create Patch File With\r\n\r\nPlease Load Correct files";
inline constexpr const char* fpaCreated = "Patch File Created Use Flash & Backup To Apply\r\n\r\nDont Forget to "
                                          "update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset";

} // namespace tw::commands::messages
