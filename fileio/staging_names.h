#pragma once

#include <string>

// Names for a new file that must be visible before it reaches its final
// name (where the file system offers no anonymous file, and for the moment
// of an exchange or a rename over an existing file).
//
// What it guarantees:
// - the names are short whatever the final name (at most 62 characters:
//   ".tw-", the run that made it, eight random letters or digits, ".part"),
//   so a long final name still leaves room;
// - a name says which run made it: ".tw-MARK-PID-START-RANDOM.part", the
//   machine's and namespaces' mark, the process id and the moment the
//   process started (staging_owner.h);
// - while a name exists the process remembers it, and an interrupting signal
//   (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes it before the process ends; a
//   signal that arrives inside a Critical section (a name being made, an
//   exchange being looked at) waits for the section's end, so it never finds
//   a name made but not yet remembered, nor removes the one that holds
//   another file for a moment;
// - every file under such a name is locked (flock) by the process that uses
//   it;
// - sweepFolder() removes a file under such a name only when the run the
//   name carries is provably gone and nobody holds the file: a file of any
//   other name stays, whatever it looks like, and a live run's file stays
//   through any path to its folder (a bind mount or a FUSE view, which the
//   lock may not reach), since the run itself is asked.
// What it cannot do: SIGKILL and a power cut end the process before it can
// remove anything. What they leave is removed by the next command on this
// machine that sweeps that folder, or by the next command of the user that
// takes up the run's record (placing_record.h), which names them even in a
// folder no sweep can list; what a run on another machine or in another
// container left stays for the user to remove.
namespace tw::staging
{

std::string freshNameBeside(const std::string& finalPath);
// Whether the last component of `path` is of the form freshNameBeside makes.
bool isStagingName(const std::string& path);
void remember(const std::string& path);
void forget(const std::string& path);

// While one lives, the interrupting signals wait (on any thread of the
// process); the last one to go lets a waiting signal end the process, after
// the remembered names are removed.
// Whether an interrupting signal waits for a Critical section's end: a
// step that waits for something inside one gives up instead.
bool interruptPending();

class Critical
{
public:
    Critical();
    ~Critical();
    Critical(const Critical&) = delete;
    Critical& operator=(const Critical&) = delete;
};

// Removes the staging file `name` in the open folder `folder` when it is
// abandoned: a regular file of this user under a name of a run that has
// ended, whose lock can be taken and whose status last changed more than
// `minimumAgeSeconds` ago (a file is locked in the instant after it is
// made; the age keeps that instant out of reach). `folder` may be a
// descriptor opened with O_PATH. Never throws; what it cannot remove stays.
void removeIfAbandoned(int folder, const char* name, int minimumAgeSeconds = 2);

// Puts right first what killed runs left half placed (placing_record.h),
// then removes every abandoned staging file in `folder`, but for the names
// of a run whose record could not be taken up yet: they wait for it.
// Within a SweepOnce, each folder is listed once however it is spelt, and
// the records are taken up once.
void sweepFolder(const std::string& folder, int minimumAgeSeconds = 2);

// placing_record::recoverEndedRuns(), once within a SweepOnce.
void recoverEndedRunsOnce();

// One command's look at its folders, while one lives (they nest): a second
// sweep of a folder in the same command would cost a listing and find only
// what a run ended in the meantime left, which the next command finds; a
// run that a kill ends meanwhile keeps its names either way, since its
// record is pending.
class SweepOnce
{
public:
    SweepOnce();
    ~SweepOnce();
    SweepOnce(const SweepOnce&) = delete;
    SweepOnce& operator=(const SweepOnce&) = delete;
};

} // namespace tw::staging
