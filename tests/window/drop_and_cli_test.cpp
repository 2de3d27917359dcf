#include "window/fake_dialogs.h"

#include "support/run_command.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

using fixtures::Bytes;

// A drag that enters the client area at `at` and is dropped there. A drop
// reaches only a widget that accepted the drag's entry.
void drop(Harness& h, const std::string& path, QPoint at)
{
    h.form->show();
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())) });
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.form->centralWidget(), &enter);
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.form->centralWidget(), &event);
}

TEST(DragAndDrop, OntoTheCg15RowAndEachSlotRow)
{
    fixtures::TempDir dir;
    ::mkdir("in", 0755);
    const std::string cg = dir.write("in/fw.smg", fixtures::cg15());
    const std::string sch = dir.write("s.sch", fixtures::spColour("Dropped"));
    Harness h;
    drop(h, cg, { 20, 75 });
    EXPECT_EQ(h.text("Panel1"), "tw_test_01");
    EXPECT_EQ(h.form->state().folder(), dir.file("in"));
    const char* buttons[] = { "Button2", "Button3", "Button4", "Button5", "Button6", "Button7" };
    const int rowY[] = { 150, 185, 220, 250, 285, 318 };
    for (int k = 0; k < 6; ++k) {
        drop(h, sch, { 470, rowY[k] });
        EXPECT_EQ(h.text(buttons[k]), "Dropped") << k;
    }
    EXPECT_EQ(h.form->state().folder(), dir.path());
    EXPECT_EQ(h.text("Panel7"), "1234");
    EXPECT_TRUE(h.dialogs->asked.empty()); // no dialog was needed

    Harness other;
    drop(other, sch, { 300, 10 }); // the banner is no row
    drop(other, sch, { 600, 150 }); // nor is the picture beside the rows
    EXPECT_EQ(other.text("Button2"), "Click To Load File");
    drop(other, dir.file("in"), { 300, 150 }); // a folder fails like a chosen one would
    EXPECT_EQ(other.dialogs->last(), QByteArray("Unable to open file \"") + dir.file("in").c_str() + "\"");
}

} // namespace

// The comparisons with the command line, in builds that have it.
#ifdef TINTWRIGHT_CLI
namespace
{

// The window and the command line write the same bytes for the same inputs.
TEST(CliAndWindow, ProduceIdenticalFiles)
{
    const auto inputs = [](const fixtures::TempDir& dir) {
        fixtures::Cg15Shape shape;
        shape.names[4] = "Old & Gold";
        dir.write("fw.smg", fixtures::cg15(shape));
        dir.write("a.sch", fixtures::spColour("Alpha & \xC9", 0x21));
        dir.write("b.sch", fixtures::spColour("Beta", 0x42));
        dir.write("MultiFontInfo.Data", fixtures::multiFont(0x10));
    };
    std::vector<std::pair<std::string, Bytes>> byWindow, byCli;
    const auto collect = [](const fixtures::TempDir& dir) {
        std::vector<std::pair<std::string, Bytes>> files;
        for (const std::string& name : fixtures::listFolder(dir.path()))
            files.emplace_back(name, fixtures::readFile(dir.file(name)));
        return files;
    };
    {
        fixtures::TempDir dir;
        inputs(dir);
        Harness h;
        h.form->onActivate();
        h.choose(dir.file("fw.smg"), "Button1");
        h.choose(dir.file("a.sch"), "Button2");
        h.choose(dir.file("b.sch"), "Button6");
        h.find<QCheckBox>("CheckBox9")->setChecked(true);
        h.find<QCheckBox>("CheckBox10")->setChecked(true);
        h.click("Button8");
        h.choose(dir.file("fw.smg"), "Button1");
        h.choose(dir.file("a.sch"), "Button4");
        h.click("Button9");
        byWindow = collect(dir);
    }
    {
        fixtures::TempDir dir;
        inputs(dir);
        const std::vector<std::string> slots { "--slot", "1=a.sch", "--slot", "5=b.sch" };
        std::vector<std::string> patch { "patch", "fw.smg", "--multifont", "MultiFontInfo.Data", "--blank-screen" };
        patch.insert(patch.end(), slots.begin(), slots.end());
        const auto patched = fixtures::runCommand(TINTWRIGHT_CLI, patch);
        ASSERT_EQ(patched.status, 0) << patched.err;
        const auto script = fixtures::runCommand(TINTWRIGHT_CLI, { "fpa", "fw.smg", "--slot", "3=a.sch" });
        ASSERT_EQ(script.status, 0) << script.err;
        byCli = collect(dir);
    }
    std::vector<std::string> names;
    for (const auto& f : byCli)
        names.push_back(f.first);
    EXPECT_EQ(names,
        (std::vector<std::string> { "ColourStyle.fpa", "Moto.sch", "MultiFontInfo.Data", "Old & Gold.sch", "a.sch",
            "b.sch", "fw.Bak", "fw.smg" }));
    EXPECT_EQ(byWindow, byCli);
}

} // namespace

namespace
{

// With --backup-dir the command line writes the same backups as the window,
// byte for byte, only in that folder.
TEST(CliAndWindow, BackupFolderHoldsTheWindowsBackups)
{
    const auto inputs = [](const fixtures::TempDir& dir) {
        fixtures::Cg15Shape shape;
        shape.names[1] = "Caf\xE9";
        dir.write("fw.smg", fixtures::cg15(shape));
        dir.write("a.sch", fixtures::spColour("Alpha", 0x21));
    };
    std::vector<std::pair<std::string, Bytes>> byWindow, byCli;
    {
        fixtures::TempDir dir;
        inputs(dir);
        Harness h;
        h.choose(dir.file("fw.smg"), "Button1");
        h.choose(dir.file("a.sch"), "Button3");
        h.click("Button8");
        for (const char* name : { "fw.smg", "fw.Bak", "Caf\xE9.sch" })
            byWindow.emplace_back(name, fixtures::readFile(dir.file(name)));
    }
    {
        fixtures::TempDir dir;
        inputs(dir);
        ::mkdir("kept", 0755);
        const auto r
            = fixtures::runCommand(TINTWRIGHT_CLI, { "patch", "fw.smg", "--slot", "2=a.sch", "--backup-dir", "kept" });
        ASSERT_EQ(r.status, 0) << r.err;
        // The full listing shows that no backup landed beside fw.smg.
        EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "a.sch", "fw.smg", "kept" }));
        byCli.emplace_back("fw.smg", fixtures::readFile("fw.smg"));
        // Recorded under the bare name, without the folder, so that the pairs can compare equal.
        byCli.emplace_back("fw.Bak", fixtures::readFile("kept/fw.Bak"));
        byCli.emplace_back("Caf\xE9.sch", fixtures::readFile("kept/Caf\xE9.sch"));
    }
    EXPECT_EQ(byWindow, byCli);
}

} // namespace
#endif
