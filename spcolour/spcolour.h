#pragma once

#include "cg15/layout.h"
#include "fileio/file.h"

#include <array>
#include <span>
#include <string>

// The SpColour file (".sch"): one colour style, a name and a 252-byte body.
namespace tw::spcolour
{

inline constexpr int fileLength = 304; // what a load reads and a backup writes
inline constexpr int headerLength = 51; // signature and name field
inline constexpr int headLength = 9; // bytes before the name field
inline constexpr int nameFieldOffset = 9; // 21 cells: character, then a zero byte
inline constexpr int nameCells = 21;
inline constexpr int separatorOffset = 51; // first byte of the slot data
inline constexpr int bodyOffset = 52;
inline constexpr int slotDataLength = fileLength - separatorOffset; // 253
inline constexpr uint8_t separator = 0x3F;
inline constexpr std::array<uint8_t, headLength> head { 0x00, 0x53, 0x00, 0x43, 0x00, 0x48, 0x00, 0x00, 0x00 };

using Body = std::array<uint8_t, cg15::bodyLength>;
using SlotData = std::array<uint8_t, slotDataLength>; // file bytes 51..303

// The style body within the slot data: its bytes 1..252.
Body bodyOf(const SlotData& slotData);

// Offsets 1, 3 and 5 hold "S", "C", "H", exactly.
bool hasSignature(std::span<const uint8_t> header);
// The characters at offsets 9, 11, .., 49 up to the first zero: 0..21 bytes.
std::string styleNameOf(std::span<const uint8_t> header);

// A SpColour file as a slot load takes it.
struct Style {
    bool signatureOk = false;
    std::string name; // raw bytes of the file
    SlotData slotData {};
    Body body() const { return bodyOf(slotData); }
};

// Reads the first 304 bytes into a buffer of its own, so a short file
// ("Stream read error") leaves whatever the caller held untouched.
Style readStyle(const InputFile& file);

// The 304 bytes of a style backup: the old style name (all 21 bytes as
// they are) and the old body, loadable again as a SpColour file.
std::array<uint8_t, fileLength> styleBackup(const cg15::Text21& oldName, std::span<const uint8_t> oldBody);

// Where a style backup of `oldName` is written: its text and ".sch", in the
// current directory. A name holding "/" can be no file name here and is
// refused with "Unable to create file" rather than reaching another folder.
std::string styleBackupFileName(const cg15::Text21& oldName);

} // namespace tw::spcolour
