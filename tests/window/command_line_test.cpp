// `tintwright [FILE]`, --help and --version.
#include "window/fake_dialogs.h"

#include "app/command_line.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using Action = StartRequest::Action;

// Checks how parseArguments sorts arguments into actions. After "--" a name may begin with a dash,
// and an empty argument is a usage error, not the same as no argument.
TEST(CommandLine, Arguments)
{
    struct Case {
        QStringList arguments;
        Action action;
        QString file;
    } cases[] = {
        { {}, Action::OpenWindow, "" },
        { { "phone.smg" }, Action::OpenWindow, "phone.smg" },
        { { "--", "-odd.smg" }, Action::OpenWindow, "-odd.smg" },
        { { "--help" }, Action::Help, "" },
        { { "-h" }, Action::Help, "" },
        { { "--version" }, Action::Version, "" },
        { { "-v" }, Action::Version, "" },
        { { "--bogus", "--help" }, Action::Help, "" }, // --help answers whatever else is there
        { { "--bogus" }, Action::Usage, "" },
        { { "a.smg", "b.smg" }, Action::Usage, "" },
        { { "" }, Action::Usage, "" },
    };
    for (const Case& c : cases) {
        const StartRequest r = parseArguments(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.action, c.action) << what;
        EXPECT_EQ(r.file, c.file) << what;
        // An error text must be there for Usage and for no other action.
        EXPECT_EQ(r.error.isEmpty(), c.action != Action::Usage) << what;
    }
}

// Without any display, as help2man and a terminal run it.
fixtures::CommandResult runWithoutDisplay(const std::vector<std::string>& arguments)
{
    // env -u removes each variable from the child alone. QT_QPA_PLATFORM goes too, since a test
    // run set to a platform such as offscreen would otherwise pass it on and the child would need
    // no display.
    std::vector<std::string> args { "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", TINTWRIGHT_GUI };
    args.insert(args.end(), arguments.begin(), arguments.end());
    return fixtures::runCommand("env", args);
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    const auto help = runWithoutDisplay({ "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: tintwright [OPTION]... [FILE]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("  -h, --help "), std::string::npos);
    EXPECT_NE(help.out.find("  -v, --version "), std::string::npos);
    EXPECT_EQ(runWithoutDisplay({ "-h" }).out, help.out);

    const auto version = runWithoutDisplay({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tintwright 1.0.0\n");

    const auto wrong = runWithoutDisplay({ "--bogus" });
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("--help"), std::string::npos) << wrong.err;
    // The refused argument is quoted as the other fronts show a name.
    EXPECT_EQ(runWithoutDisplay({ "--bo\x1B[5mgus" }).err,
        "tintwright: Unknown option 'bo?[5mgus'.\nTry 'tintwright --help' for more information.\n");

    const auto noDisplay = runWithoutDisplay({ "phone.smg" });
    EXPECT_EQ(noDisplay.status, 1);
    EXPECT_NE(noDisplay.err.find("no display"), std::string::npos) << noDisplay.err;
}

TEST(CommandLine, AFileLoadsAsLoadCg15FileWould)
{
    fixtures::TempDir dir;
    ::mkdir("in", 0755);
    dir.write("in/fw.smg", fixtures::cg15());
    Harness h;
    h.form->openFromCommandLine("in/fw.smg"); // relative to the folder it was started in
    EXPECT_TRUE(h.dialogs->shown.empty());
    EXPECT_EQ(h.text("Panel1"), "tw_test_01");
    EXPECT_EQ(h.text("Panel6"), "Midnight");
    EXPECT_EQ(h.form->state().cg15FileName(), dir.file("in/fw.smg"));
    EXPECT_EQ(h.form->state().folder(), dir.file("in"));
    EXPECT_TRUE(h.dialogs->asked.empty());

    Harness other;
    other.form->openFromCommandLine(QString::fromStdString(dir.file("in/none.smg")));
    EXPECT_EQ(other.dialogs->last(), QByteArray("Unable to open file \"") + dir.file("in/none.smg").c_str() + "\"");
    EXPECT_EQ(other.text("Panel1"), "CG15 Not Loaded");

    fixtures::Cg15Shape bad;
    bad.marker = "DRM";
    Harness refused;
    refused.form->openFromCommandLine(QString::fromStdString(dir.write("bad.smg", fixtures::cg15(bad))));
    EXPECT_EQ(refused.dialogs->last(), "Not a DRM (CG15) file!\r\n\r\nPlease Reload File");
}

} // namespace
