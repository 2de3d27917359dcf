#pragma once

#include "cg15/layout.h"
#include "fileio/file.h"
#include "spcolour/spcolour.h"

#include <array>
#include <optional>
#include <string>

// The one record that commands share. Each open-file field owns its file:
// storing a new file closes the old one, reset() closes it and empties the
// field, and an empty field is skipped.
struct ProgramState {
    static constexpr int slotCount = tw::cg15::slotCount;

    bool cg15Loaded = false;
    std::optional<tw::InputFile> cg15Stream;
    std::string cg15FileName;
    tw::FileIdentity cg15Identity;  // the file as it was loaded, checked again before a patch
    tw::cg15::Layout cg15Layout;    // where the load found everything, checked before a patch
    int32_t styleTableOffset = 0;
    int32_t nameTableOffset = 0;
    int32_t blankScreenOffset = 0;
    tw::cg15::Text21 firmwareName{};
    bool namesStored = false;
    std::array<tw::cg15::Text21, slotCount> styleName{};
    std::array<std::string, slotCount> stringId;

    std::array<bool, slotCount> slotLoaded{};
    std::array<std::optional<tw::InputFile>, slotCount> slotStream;
    std::array<tw::spcolour::SlotData, slotCount> slotData{};
    // The style name of each loaded SpColour file, as the bytes of the file;
    // the load button shows it and a patch stores exactly these bytes.
    std::array<std::string, slotCount> slotStyleName;

    tw::cg15::Offsets offsets() const { return {styleTableOffset, nameTableOffset, blankScreenOffset}; }
    bool anySlotLoaded() const
    {
        for (bool loaded : slotLoaded)
            if (loaded)
                return true;
        return false;
    }
};
