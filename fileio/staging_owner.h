#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Who made a staging name, as the name itself carries it, and whether that
// run is over. A name pattern alone proves nothing: a file is known to be
// abandoned only when the run that made it is known to be gone.
//
// What it guarantees:
// - a run's mark stands for the machine (host name and machine id) and the
//   process and time namespaces it runs in, so a process id from the mark
//   means the same process to every run with that mark;
// - hasEnded() is true only for a run with this run's mark of which the
//   system says that no process has its id, or that the one with its id
//   started at another moment (the id was taken again);
// - a run that cannot see its own start (no /proc, or a /proc of another
//   process namespace) names its files with start 0 and has no mark to
//   compare: nothing it makes is ever taken for abandoned, and it takes
//   nothing for abandoned itself.
// What it cannot do: tell a live run from a gone one on another machine or
// in another container; those names are left for their own runs, or for
// the user (see README).
namespace tw::staging
{

struct Owner {
    std::string mark; // markLength lowercase hex digits
    long pid = 0; // 1 to maxPid
    uint64_t started = 0; // clock ticks after boot (/proc/PID/stat, field 22); 0: not known

    bool operator==(const Owner&) const = default;
};

constexpr size_t markLength = 12;
// The largest id Linux gives a process.
constexpr long maxPid = 4194304;

// This process, when the system shows it fully; checked again after a fork.
std::optional<Owner> thisRun();
// The owner a new name carries: thisRun(), else this process with start 0.
Owner ownerOfNewNames();
// Whether the run `owner` stands for is provably gone (see above).
bool hasEnded(const Owner& owner);

// The owner as names carry it: "MARK-PID-START".
std::string textOf(const Owner& owner);
// The owner `text` stands for when it is exactly what textOf() writes (no
// sign, no leading zero, a process id Linux can give).
std::optional<Owner> ownerOfText(std::string_view text);

} // namespace tw::staging
