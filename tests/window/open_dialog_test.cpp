// The real file-open dialogs as the window shows them: the entries of their
// filters, the folder they open in, and a typed name that names no file.
#include "window/fake_dialogs.h"

#include "fileio/paths.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// The desktop's dialogs for choosing files; the messages are kept for the
// test instead of being shown.
class RealFileDialogs : public QtDialogs
{
public:
    std::vector<QByteArray> shown;
    void message(QWidget*, const QByteArray& text, MessageKind) override { shown.push_back(text); }
    void error(QWidget*, const tw::Error& error) override
    {
        shown.push_back(QByteArray::fromStdString(fixtures::windowText(error)));
    }
};

struct RealHarness {
    RealFileDialogs* dialogs;
    std::unique_ptr<MainWindow> form;
    RealHarness()
    {
        auto real = std::make_unique<RealFileDialogs>();
        dialogs = real.get();
        form = std::make_unique<MainWindow>(std::move(real));
    }
};

// Runs `open`, which shows a file dialog, and hands the dialog to `use` once
// it is up; a dialog that `use` leaves open is cancelled.
void withFileDialog(const std::function<void()>& open, const std::function<void(QFileDialog*)>& use)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        seen = box != nullptr;
        if (box == nullptr)
            return;
        use(box);
        if (box->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            box->reject();
        }
    });
    open();
    EXPECT_TRUE(seen) << "no file dialog was shown";
}

QStringList entries(QFileDialog* box)
{
    auto* combo = box->findChild<QComboBox*>("fileTypeCombo");
    QStringList items;
    for (int i = 0; combo != nullptr && i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Types `name` into the dialog's file name box and presses its Open button.
void type(QFileDialog* box, const QString& name)
{
    auto* edit = box->findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = box->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(buttons, nullptr);
    edit->clear();
    QTest::keyClicks(edit, name);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled()) << name.toStdString();
    open->click();
}

TEST(OpenDialogs, EntriesReadAsTheDescriptionsAlone)
{
    fixtures::TempDir dir;
    RealHarness h;
    const struct {
        const char* button;
        QStringList entries;
        QStringList filters; // what each entry lets through
    } cases[] = {
        { "Button1", { "DRM File (CG15) in SMG format", "All Files" },
            { "DRM File (CG15) in SMG format (*.smg)", "All Files (*)" } },
        { "Button2", { "SpColour File" }, { "SpColour File (*.sch)" } },
        { "Button7", { "SpColour File" }, { "SpColour File (*.sch)" } },
    };
    for (const auto& c : cases) {
        withFileDialog([&] { h.form->findChild<QPushButton*>(c.button)->click(); },
            [&](QFileDialog* box) {
                EXPECT_EQ(box->windowTitle(), "Open existing file") << c.button;
                EXPECT_EQ(entries(box), c.entries) << c.button;
                EXPECT_EQ(box->nameFilters(), c.filters) << c.button;
                EXPECT_EQ(box->findChild<QComboBox*>("fileTypeCombo")->currentIndex(), 0) << c.button;
                box->reject();
            });
    }
    EXPECT_TRUE(h.dialogs->shown.empty());
}

// Each dialog opens in the folder the user works in: that of the file chosen
// last, or where the program started, not where a dialog was last.
TEST(OpenDialogs, OpenInTheCurrentFolder)
{
    fixtures::TempDir dir;
    ::mkdir("firmware", 0755);
    ::mkdir("styles", 0755);
    dir.write("firmware/fw.smg", fixtures::cg15());
    dir.write("styles/s.sch", fixtures::spColour("Chosen"));
    RealHarness h;
    const QString start = QString::fromLocal8Bit(dir.path().c_str());

    withFileDialog([&] { h.form->onLoadCg15(); },
        [&](QFileDialog* box) {
            EXPECT_EQ(box->directory().absolutePath(), start);
            box->setDirectory(start + "/firmware"); // as a double click on the folder does
            type(box, "fw.smg");
        });
    EXPECT_EQ(h.form->firmwareNamePanel->text(), "tw_test_01");
    withFileDialog([&] { h.form->onLoadSlot(1); },
        [&](QFileDialog* box) {
            EXPECT_EQ(box->directory().absolutePath(), start + "/firmware");
            box->setDirectory(start + "/styles");
            type(box, "s.sch");
        });
    EXPECT_EQ(h.form->findChild<QPushButton*>("Button2")->text(), "Chosen");
    // Elsewhere, as a file named on the command line or dropped leaves it.
    h.form->openFromCommandLine(QString::fromLocal8Bit(dir.write("other.smg", fixtures::cg15()).c_str()));
    withFileDialog([&] { h.form->onLoadSlot(2); },
        [&](QFileDialog* box) {
            EXPECT_EQ(box->directory().absolutePath(), start);
            box->reject();
        });
    EXPECT_TRUE(h.dialogs->shown.empty());
}

// The dialog takes a typed name that names no file; the load refuses it as
// it refuses any file it cannot open, and nothing changes.
TEST(OpenDialogs, TypedNameOfNoFileIsRefusedByTheLoad)
{
    fixtures::TempDir dir;
    RealHarness h;
    const struct {
        const char* button;
        const char* name;
        const char* unchanged; // the control that keeps its caption
        const char* caption;
    } cases[] = {
        { "Button1", "missing.smg", "Panel1", "CG15 Not Loaded" },
        { "Button4", "missing.sch", "Button4", "Click To Load File" },
        { "Button1", "no extension", "Panel1", "CG15 Not Loaded" },
    };
    for (const auto& c : cases) {
        h.dialogs->shown.clear();
        bool closed = false;
        withFileDialog([&] { h.form->findChild<QPushButton*>(c.button)->click(); },
            [&](QFileDialog* box) {
                type(box, c.name);
                closed = !box->isVisible();
            });
        EXPECT_TRUE(closed) << c.name;
        ASSERT_EQ(h.dialogs->shown.size(), 1u) << c.name;
        EXPECT_EQ(h.dialogs->shown[0], QByteArray("Unable to open file \"") + dir.file(c.name).c_str() + "\"");
        EXPECT_EQ(h.form->findChild<QWidget*>(c.unchanged)->property("text").toString(), c.caption) << c.name;
    }
    EXPECT_FALSE(h.form->state().cg15Loaded());
    EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> {});
}

} // namespace
