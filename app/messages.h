#pragma once

#include "texts/catalog.h"

// The texts of the window alone; the texts every front shares are in
// texts/texts.h. Each is looked up where it is shown (tw::words::tr).
namespace messages
{
using tw::words::N_;
using tw::words::NC_;

// A slot's row, named for screen readers and tooltips: "Slot 3 (Midnight)".
// TRANSLATORS: the first value is the slot's number, the second its style's name.
inline constexpr tw::words::Text slotRow = N_("Slot %1$s (%2$s)");
// TRANSLATORS: a tooltip; the value is a slot's row, as "Slot 3 (Midnight)".
inline constexpr tw::words::Text slotLoadHint = N_("%s: choose the SpColour file whose style replaces this one");
// TRANSLATORS: a tooltip; the value is a slot's row, as "Slot 3 (Midnight)".
inline constexpr tw::words::Text slotResetHint = N_("%s: empty this slot");
// TRANSLATORS: a tooltip; the value is a slot's row, as "Slot 3 (Midnight)".
inline constexpr tw::words::Text slotBackupHint = N_("%s: save the replaced style as a SpColour file when patching");
// TRANSLATORS: a tooltip; the value is a slot's row, as "Slot 3 (Midnight)"; Dnp.prf is a file name.
inline constexpr tw::words::Text slotStringIdHint = N_("%s: the style's string ID in Dnp.prf");
// TRANSLATORS: a tooltip of the CG15 row's Reset button.
inline constexpr tw::words::Text cg15ResetHint = N_("CG15 file: close it and clear its names from the window");

// The menus and the command button of the window alone.
// TRANSLATORS: the menu bar's first menu, which grows to fit it; "&" marks the letter of its access key.
inline constexpr tw::words::Text fileMenu = NC_("MenuItem1", "&File");
// TRANSLATORS: an item of the menu bar, which grows to fit it.
inline constexpr tw::words::Text aboutMenu = NC_("MenuItem4", "&About");
// TRANSLATORS: a button 119 px wide.
inline constexpr tw::words::Text exitButton = NC_("Button10", "E&xit");
// TRANSLATORS: an item of the File menu, which grows to fit it.
inline constexpr tw::words::Text exitItem = NC_("MenuItem5", "E&xit");

// The open dialogs: their title and the entry that shows every file.
// TRANSLATORS: the title of the file dialogs that choose a file to load.
inline constexpr tw::words::Text openDialogTitle = NC_("OpenDialog1", "Open existing file");
// TRANSLATORS: a file type in the open dialog's list, which grows to fit it.
inline constexpr tw::words::Text allFiles = NC_("OpenDialog1", "All Files");

// What screen readers say for the handset picture; the banner is the
// maker's name, the same in every language.
// TRANSLATORS: what a screen reader says for the picture of a mobile phone.
inline constexpr tw::words::Text handsetPicture = NC_("Image2", "Handset");
} // namespace messages
