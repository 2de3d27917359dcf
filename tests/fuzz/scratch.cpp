#include "scratch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzz
{

namespace
{

// The folder, removed with everything in it when the process ends.
struct Folder {
    std::string path;
    Folder()
    {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path dir = base / ("tintwright-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::current_path(dir); // style backups are written here
        path = dir.string();
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

} // namespace

const std::string& scratchFolder()
{
    static const Folder folder;
    return folder.path;
}

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = scratchFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

Bytes readScratch(const std::string& name)
{
    // A missing file reads as empty.
    std::ifstream in(scratchFolder() + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> scratchNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratchFolder()))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets callers compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

void clearScratch(const std::vector<std::string>& keep)
{
    for (const auto& entry : fs::directory_iterator(scratchFolder())) {
        if (std::find(keep.begin(), keep.end(), entry.path().filename().string()) == keep.end())
            fs::remove_all(entry.path());
    }
}

} // namespace fuzz
