#pragma once

// The texts of the window alone; the texts every front shares are in
// texts/texts.h.
namespace messages
{
// A slot's row, named for screen readers and tooltips: "Slot 3 (Midnight)".
inline constexpr const char* slotRow = "Slot %1 (%2)";
inline constexpr const char* slotLoadHint = "%1: choose the SpColour file whose style replaces this one";
inline constexpr const char* slotResetHint = "%1: empty this slot";
inline constexpr const char* slotBackupHint = "%1: save the replaced style as a SpColour file when patching";
inline constexpr const char* slotStringIdHint = "%1: the style's string ID in Dnp.prf";
inline constexpr const char* cg15ResetHint = "CG15 file: close it and clear its names from the window";
} // namespace messages
