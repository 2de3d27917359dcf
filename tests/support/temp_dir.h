#pragma once

#include "support/builders.h"

#include <string>

namespace fixtures
{

// A fresh folder for one test, made the current directory while it lives
// (the commands write there), removed with everything in it afterwards.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const Bytes& bytes) const; // returns the full path

private:
    std::string path_;
    std::string previous_;
};

Bytes readFile(const std::string& path);
bool exists(const std::string& path);
// Names in `folder`, sorted, hidden ones included.
std::vector<std::string> listFolder(const std::string& folder);

} // namespace fixtures
