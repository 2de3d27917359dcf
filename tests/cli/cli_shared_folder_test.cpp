// Commands that write into one folder at once: each places its set of
// files whole, one after the other (the later waits for the earlier), or
// one kept waiting too long is refused naming the folder; the folder always
// holds what one command reported.
#include "cli/cli.h"
#include "support/other_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

using nlohmann::json;
using Sums = std::map<std::string, std::string>; // file name -> body CRC-32

// The styles `extract --json` reported writing.
Sums reported(const fixtures::CommandResult& run)
{
    const json doc = json::parse(run.out);
    Sums sums;
    for (const json& w : doc["written"])
        sums[w["name"]["text"]] = w["bodyCrc32"];
    return sums;
}

// The styles `folder` holds, as info reads them from its files.
Sums heldIn(const std::string& folder)
{
    std::vector<std::string> args { "info" };
    for (const std::string& name : fixtures::listFolder(folder))
        args.push_back(folder + "/" + name);
    const auto info = cliJson(args);
    EXPECT_EQ(info.status, 0) << info.err; // a stray file would be refused as no SpColour file
    const json doc = json::parse(info.out);
    Sums sums;
    for (const json& f : doc["files"])
        sums[f["file"]["text"]] = f["bodyCrc32"];
    return sums;
}

// Two CG15 files whose six styles have the same names and other bodies.
void writeTwoFirmwares(const fixtures::TempDir& dir)
{
    for (const std::string& fw : { std::string("a"), std::string("b") }) {
        dir.write(fw + ".smg", fixtures::cg15());
        std::vector<std::string> args { "patch", fw + ".smg" };
        for (int k = 1; k <= 6; ++k) {
            const std::string style = fw + std::to_string(k) + ".sch";
            dir.write(style, fixtures::spColour("S" + std::to_string(k), uint8_t((fw == "a" ? 0x10 : 0x40) + k)));
            args.insert(args.end(), { "--slot", std::to_string(k) + "=" + style });
        }
        ASSERT_EQ(cli(args).status, 0);
    }
}

TEST(CliSharedFolder, TwoExtractsAtOnceNeverLeaveAMix)
{
    fixtures::TempDir dir;
    writeTwoFirmwares(dir);
    ::mkdir("out", 0755);
    for (int round = 0; round < 40; ++round) {
        fixtures::CommandResult runs[2];
        std::thread other([&] { runs[1] = cliJson({ "extract", "b.smg", "-o", "out", "--force" }); });
        runs[0] = cliJson({ "extract", "a.smg", "-o", "out", "--force" });
        other.join();
        const Sums held = heldIn("out");
        ASSERT_EQ(held.size(), 6u) << "round " << round;
        // The later one waits for the earlier and then places its own set.
        bool matched = false;
        for (const auto& run : runs) {
            ASSERT_EQ(run.status, 0) << "round " << round << ": " << run.err;
            matched = matched || reported(run) == held;
        }
        ASSERT_TRUE(matched) << "round " << round << ": the folder holds what no command reported";
    }
}

// A folder that another command keeps busy past the command's patience:
// refused, naming the folder and the command, with nothing written; once
// free, it is written. A lock on the folder itself, which anyone who may
// read it can take, stops nothing.
TEST(CliSharedFolder, AFolderKeptBusyIsNamedAndNothingIsWritten)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    ::mkdir("out", 0755);
    {
        const auto other = fixtures::OtherCommand::placingInto("out");
        ASSERT_TRUE(other.took());
        const auto busy = cli({ "extract", "fw.smg", "-o", "out" });
        EXPECT_EQ(busy.status, 1);
        EXPECT_EQ(busy.err,
            "tintwright-cli: out: cannot write into the folder: another Tintwright command is writing its files there "
            "(tintwright-cli extract, process "
                + std::to_string(other.pid()) + "); nothing was written\n");
        EXPECT_EQ(fixtures::listFolder("out"), std::vector<std::string> {});
    }
    const int stranger = ::open("out", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(stranger, LOCK_EX), 0);
    EXPECT_EQ(cli({ "extract", "fw.smg", "-o", "out" }).status, 0);
    ::close(stranger);
    EXPECT_EQ(fixtures::listFolder("out").size(), 6u);
}

} // namespace
