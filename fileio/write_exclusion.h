#pragma once

#include "fileio/input_file.h"

#include <optional>

namespace tw
{

// Holds a loaded file against writers while it is being replaced.
//
// What it guarantees, while it lives:
// - none of the user's other Tintwright windows and commands has the file
//   loaded or is replacing it: the shared command lock of the load becomes
//   an exclusive one (command_lock.h), which they hold shared while they
//   have it loaded;
// - where Linux grants a read lease (the process owns the file, or may take
//   leases, on a file system that has them): nobody had the file open for
//   writing when the hold began, and a program that opens it for writing or
//   truncates it afterwards is made to wait, and is noticed by undisturbed().
// What it cannot do: stop a program that opens the file for writing where no
//   lease is granted. The identity check (status-change time) catches such a
//   write once it has happened; the exchange catches a rename.
class WriteExclusion
{
public:
    // Who keeps a hold from being taken.
    enum class Holder {
        Lock, // another Tintwright window or command has the file loaded
        Replacer, // another Tintwright command holds it to replace it
        Writer, // a program has the file open for writing (seen where a lease is offered)
    };
    // Empty when another program holds a lock on the file or has it open
    // for writing (`holder` then says which); the file keeps its shared lock.
    static std::optional<WriteExclusion> take(const InputFile& file, Holder* holder = nullptr);

    WriteExclusion(WriteExclusion&& other) noexcept;
    WriteExclusion& operator=(WriteExclusion&&) = delete;
    WriteExclusion(const WriteExclusion&) = delete;
    WriteExclusion& operator=(const WriteExclusion&) = delete;
    // Gives up the lease and returns to the shared lock.
    ~WriteExclusion();

    // False once a program has asked to write the file since the hold
    // began (only seen where a lease was granted).
    bool undisturbed() const;
    bool leased() const { return leased_; }

private:
    WriteExclusion(const InputFile& file, bool converted, bool leased)
        : file_(&file)
        , converted_(converted)
        , leased_(leased)
    {
    }
    const InputFile* file_ = nullptr;
    bool converted_ = false; // the load's shared hold was made exclusive, and goes back
    bool leased_ = false;
};

} // namespace tw
