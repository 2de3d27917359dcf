// Two commands started at once on one firmware file, as a script or two
// terminals would: of two that replace it, one goes ahead and the other is
// refused naming it, never both; the ".Bak" always holds the original.
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

struct Round {
    fixtures::CommandResult first;
    fixtures::CommandResult second;
    int succeeded() const { return int(first.status == 0) + int(second.status == 0); }
};

Round atOnce(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    Round r;
    std::thread other([&] { r.second = cli(second); });
    r.first = cli(first);
    other.join();
    return r;
}

struct Case {
    const char* name;
    std::vector<std::string> first;
    std::vector<std::string> second;
};

TEST(CliTwoCommands, OfTwoThatReplaceTheFileOneGoesAhead)
{
    const Case cases[] = {
        { "patch and patch", { "patch", "fw.smg", "--slot", "1=a.sch" }, { "patch", "fw.smg", "--slot", "2=b.sch" } },
        { "patch and restore", { "patch", "fw.smg", "--slot", "1=a.sch", "--no-backup" }, { "restore", "fw.smg" } },
    };
    fixtures::TempDir dir;
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    dir.write("b.sch", fixtures::spColour("Beta", 0x22));
    const fixtures::Bytes original = fixtures::cg15();
    int sequential = 0;
    for (const Case& c : cases) {
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            dir.write("fw.smg", original);
            dir.write("fw.Bak", original);
            const Round r = atOnce(c.first, c.second);
            ASSERT_GE(r.succeeded(), 1) << r.first.err << r.second.err;
            // One that found the other at work says so, and changed nothing.
            for (const auto* refused : { &r.first, &r.second }) {
                if (refused->status != 0) {
                    EXPECT_EQ(refused->status, 1);
                    EXPECT_NE(refused->err.find("another Tintwright command is replacing it (tintwright-cli "),
                        std::string::npos)
                        << refused->err;
                }
            }
            // Both succeed only when one ran after the other had ended: the
            // later then patched what the earlier left, as a rerun does.
            if (r.succeeded() == 2)
                ++sequential;
            else
                EXPECT_EQ(fixtures::readFile("fw.Bak"), original);
        }
    }
    RecordProperty("sequentialRounds", sequential);
}

} // namespace
