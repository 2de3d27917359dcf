#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The commands of tintwright-cli, on the same core as the window. Each
// throws tw::Error with one line that names the file and what is wrong.
namespace cli {

struct SlotFile {
    int slot = 0;  // 1..6
    std::string path;
};

struct PatchRequest {
    std::string cg15;
    std::vector<SlotFile> slots;
    bool storeNames = true;
    std::optional<std::string> multiFont;  // path of the MultiFont data file
    bool blankScreen = false;
    bool backup = true;
    std::set<int> noStyleBackup;
    std::string outputFolder = ".";
};

void info(const std::string& path, bool json, std::ostream& out);
void plan(const PatchRequest& request, std::ostream& out);
// Returns false when the CG15 file could not be replaced (".tmp" kept).
bool patch(const PatchRequest& request, std::ostream& out);
void fpa(const PatchRequest& request, std::ostream& out);

// "K=FILE" with K in 1..6; throws std::invalid_argument otherwise.
SlotFile parseSlot(const std::string& text);

}  // namespace cli
