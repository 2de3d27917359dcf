// The window as a desktop shows it: titles, access keys, the keyboard,
// screen readers and the message boxes of the real dialogs.
#include "window/fake_dialogs.h"

#include "app/application.h"
#include "support/temp_dir.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Key events need an active window, so this waits until the window has become active. A failed
// ASSERT returns from this helper alone; the calling test goes on.
void showActive(Harness& h)
{
    h.form->show();
    QApplication::setActiveWindow(h.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
}

// Runs `open` (which shows a modal dialog) and hands the dialog to `look`
// once it is up; `look` closes it.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& look)
{
    // The timer is queued before open() blocks and fires inside the dialog's own event loop.
    // `look` must close the dialog, or open() never returns and the test hangs.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        seen = modal != nullptr;
        if (modal != nullptr)
            look(modal);
    });
    open();
    EXPECT_TRUE(seen) << "no modal dialog was shown";
}

// ----------------------------------------------------------------- titles

// Qt appends an application display name to every window title on X11,
// Wayland and Windows, which the offscreen platform does not show; so the
// name must not be set, and each title is exactly the design's.
TEST(Titles, NoDisplayNameAndTheDesignsTitles)
{
    describeApplication();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.larkmoor.Tintwright");
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("probe");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe") << "a display name is set";
    QCoreApplication::setApplicationName(name);

    Harness h;
    EXPECT_EQ(h.form->windowTitle(), "Tintwright - By Larkmoor");
    QtDialogs real;
    std::vector<OpenDialogSpec> designed { h.form->cg15Dialog };
    for (int k = 2; k <= 7; ++k) {
        h.dialogs->answers.push_back("");
        h.click(QString("Button%1").arg(k).toLatin1().constData());
    }
    designed.insert(designed.end(), h.dialogs->asked.begin(), h.dialogs->asked.end());
    ASSERT_EQ(designed.size(), 7u);
    for (const OpenDialogSpec& open : designed) {
        whileModal([&] { EXPECT_TRUE(real.openFile(h.form.get(), open).isEmpty()); },
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), "Open existing file") << open.name.toStdString();
                EXPECT_EQ(dialog->objectName(), open.name);
                EXPECT_TRUE(qobject_cast<QFileDialog*>(dialog) != nullptr);
                qobject_cast<QDialog*>(dialog)->reject();
            });
    }
}

// ------------------------------------------------------------ access keys

struct AccessKey {
    Qt::Key key;
    const char* holder; // the control that holds the key
    // Either the full text of the expected message, or one of the words "closed", "menu open" and
    // "About", which the test below turns into a check of its own.
    const char* effect;
};

// Each key runs its command on the first press, once.
const AccessKey accessKeys[] = {
    { Qt::Key_P, "MenuItem2", "Nothing to Patch\r\n\r\nPlease Load Correct files" },
    { Qt::Key_C, "MenuItem3", "Nothing to Create Patch File With\r\n\r\nPlease Load Correct files" },
    { Qt::Key_A, "MenuItem4", "About" },
    { Qt::Key_X, "Button10", "closed" },
    { Qt::Key_F, "MenuItem1", "menu open" },
};

class AccessKeys : public testing::TestWithParam<AccessKey>
{
};

TEST_P(AccessKeys, RunTheCommandOnTheFirstPress)
{
    const AccessKey& k = GetParam();
    Harness h;
    showActive(h);
    h.form->onActivate();
    QTest::keyClick(h.form.get(), k.key, Qt::AltModifier);
    const std::string effect = k.effect;
    if (effect == "closed") {
        // A button's key presses it as a click does, drawn pressed a moment.
        EXPECT_TRUE(QTest::qWaitFor([&h] { return !h.form->isVisible(); }, 2000));
    } else if (effect == "menu open") {
        EXPECT_TRUE(h.form->fileMenu->isVisible());
        h.form->fileMenu->close();
    } else {
        ASSERT_EQ(h.dialogs->shown.size(), 1u);
        if (effect == "About")
            EXPECT_TRUE(h.dialogs->last().startsWith("Tintwright\r\n"));
        else
            EXPECT_EQ(h.dialogs->last(), k.effect);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, AccessKeys, testing::ValuesIn(accessKeys),
    [](const testing::TestParamInfo<AccessKey>& testCase) { return std::string(testCase.param.holder); });

// Can share its suite name with the parameterized test, which is registered under the prefix
// Window/. Collects the holders of each key from the buttons' shortcuts and from the mnemonics in
// the menu bar's titles, so "&P" in a title counts as Alt+P.
TEST(AccessKeys, NoTwoControlsHoldTheSameKey)
{
    Harness h;
    QMap<QKeySequence, QStringList> byKey;
    for (QAbstractButton* b : h.form->findChildren<QAbstractButton*>())
        if (!b->shortcut().isEmpty())
            byKey[b->shortcut()] << b->objectName();
    // Entries inside a menu are not visited, just those on the bar itself. An entry that opens a
    // menu is listed under the menu's name.
    for (QAction* a : h.form->menuBar()->actions())
        byKey[QKeySequence::mnemonic(a->text())] << (a->menu() ? a->menu()->objectName() : a->objectName());
    for (auto it = byKey.begin(); it != byKey.end(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toString().toStdString() << ": "
                                        << it.value().join(", ").toStdString();
    // QMap keeps its keys sorted, so the expected list must be in order too. These are the five
    // letters of accessKeys; a new access key has to be added in both places.
    EXPECT_EQ(byKey.keys(),
        (QList<QKeySequence> { QKeySequence("Alt+A"), QKeySequence("Alt+C"), QKeySequence("Alt+F"),
            QKeySequence("Alt+P"), QKeySequence("Alt+X") }));
    // The buttons still show their letters underlined.
    EXPECT_EQ(h.text("Button8"), "&Patch CG15 File");
    EXPECT_EQ(h.text("Button9"), "&Create FPA Patch");
}

// ---------------------------------------------------------------- keyboard

TEST(Keyboard, EnterAndSpacePressTheFocusedButton)
{
    // Return is the main key and Enter the one on the keypad; Qt reports them as different keys,
    // so both are tried.
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space }) {
        Harness h;
        showActive(h);
        for (const char* name : { "Button1", "Button4", "Button18" }) {
            auto* button = h.find<QPushButton>(name);
            button->setFocus();
            // The list grows through the loop, so each press is measured against the count just
            // before it: Button1 and Button4 must add one request each.
            const size_t asked = h.dialogs->asked.size();
            int clicks = 0;
            const auto c = QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
            QTest::keyClick(button, key);
            // The lambda holds a reference to `clicks`, which ends with this pass of the loop, so
            // the connection must not outlive it.
            QObject::disconnect(c);
            EXPECT_EQ(clicks, 1) << name << " key " << key;
            if (std::string(name) != "Button18") {
                EXPECT_EQ(h.dialogs->asked.size(), asked + 1) << name;
            }
        }
    }
}

// ----------------------------------------------------------- screen readers

// The text a tooltip shows.
QString toolTipShown(QWidget* w)
{
    // Decides between HTML and plain text with the same Qt test that tooltips use. A tooltip
    // stored as "R&amp;B &lt;b&gt;" with markup around it therefore reads "R&B <b>", and markup
    // that was not escaped would lose characters here.
    QTextDocument shown;
    if (Qt::mightBeRichText(w->toolTip()))
        shown.setHtml(w->toolTip());
    else
        shown.setPlainText(w->toolTip());
    return shown.toPlainText();
}

QString accessible(QWidget* w, QAccessible::Text what)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(what) : QString();
}

// Checks that tooltips and accessible descriptions carry the slot number and style name, and that
// they follow the name when a file is loaded and when it is reset.
TEST(ScreenReaders, EachRowsControlsNameTheirRow)
{
    fixtures::TempDir dir;
    Harness h;
    struct Expect {
        const char* control;
        const char* description;
    };
    const Expect before[] = {
        { "Button4", "Slot 3 (Midnight): choose the SpColour file whose style replaces this one" },
        { "Button14", "Slot 3 (Midnight): empty this slot" },
        { "CheckBox4", "Slot 3 (Midnight): save the replaced style as a SpColour file when patching" },
        { "Panel7", "Slot 3 (Midnight): the style's string ID in Dnp.prf" },
        { "Button17", "Slot 6 (Solar): empty this slot" },
    };
    for (const Expect& e : before) {
        auto* w = h.find<QWidget>(e.control);
        EXPECT_EQ(toolTipShown(w), e.description) << e.control;
        EXPECT_EQ(accessible(w, QAccessible::Description), e.description) << e.control;
    }
    fixtures::Cg15Shape shape;
    // names[2] is slot 3. The ampersand and the tag would be changed or swallowed if the name were
    // taken as a mnemonic or as HTML. The accessible description must hold the name as it is,
    // while the tooltip is compared by what it shows.
    shape.names[2] = "R&B <b>";
    h.choose(dir.write("fw.smg", fixtures::cg15(shape)), "Button1");
    EXPECT_EQ(accessible(h.find<QWidget>("Button14"), QAccessible::Description), "Slot 3 (R&B <b>): empty this slot");
    EXPECT_EQ(toolTipShown(h.find<QWidget>("Panel7")), "Slot 3 (R&B <b>): the style's string ID in Dnp.prf");
    EXPECT_EQ(accessible(h.find<QWidget>("Button14"), QAccessible::Name), "Reset"); // the caption stays the name
    // After this click the slot's description goes back to the name it had before the file was
    // loaded.
    h.click("Button11");
    EXPECT_EQ(toolTipShown(h.find<QWidget>("Button14")), "Slot 3 (Midnight): empty this slot");

    // The seven "Reset" buttons are told apart.
    QSet<QString> resets;
    for (const char* b : { "Button11", "Button12", "Button13", "Button14", "Button15", "Button16", "Button17" }) {
        EXPECT_EQ(accessible(h.find<QWidget>(b), QAccessible::Name), "Reset");
        resets << accessible(h.find<QWidget>(b), QAccessible::Description);
    }
    EXPECT_EQ(resets.size(), 7);
    // Six different texts and one empty one would also make seven, so an empty description is
    // ruled out separately. A control without an accessible interface gives an empty text too.
    EXPECT_FALSE(resets.contains(QString()));
}

// Screen readers must skip these four labels, which serve as drawn lines: each is reported as
// invisible, without a name and as a separator. The drawn line is then measured in pixels from a
// picture of the label.
TEST(ScreenReaders, RulesAreHiddenAndSpanTheirLabels)
{
    Harness h;
    h.form->show();
    for (const char* name : { "Label5", "Label6", "Label7", "Label8" }) {
        SCOPED_TRACE(name);
        auto* rule = h.find<QLabel>(name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(rule);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->state().invisible);
        EXPECT_TRUE(a->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(a->role(), QAccessible::Separator);

        // The row of the underline: the row with the most ink; it runs from
        // the label's left edge to its right edge.
        const QImage drawn = rule->grab().toImage();
        const QColor background = rule->palette().color(QPalette::Window);
        const QRect r = drawn.rect();
        int bestRow = -1, bestCount = 0, first = 0, last = 0;
        // For each row this counts the pixels that differ from the background and notes the first
        // and last of them. With equal counts the upper row stays the best, since a later row must
        // have more.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            int count = 0, f = -1, l = -1;
            for (int x = r.left(); x <= r.right(); ++x) {
                if (drawn.pixelColor(x, y) == background)
                    continue;
                ++count;
                f = f < 0 ? x : f;
                l = x;
            }
            if (count > bestCount)
                bestRow = y, bestCount = count, first = f, last = l;
        }
        // Stays -1 when the label drew nothing at all, and then `first` and `last` would mean
        // nothing.
        ASSERT_GE(bestRow, 0);
        // Allows one pixel at each end: in a label 100 pixels wide the line may start at column 0
        // or 1 and must reach column 98 or 99.
        EXPECT_LE(first - r.left(), 1);
        EXPECT_GE(last - r.left(), r.width() - 2);
    }
}

// ------------------------------------------------------------ message boxes

TEST(MessageBoxes, IconsAndPlainText)
{
    Harness h;
    QtDialogs real;
    struct Case {
        const char* what;
        std::function<void()> show;
        QMessageBox::Icon icon;
    };
    // The tags must appear as typed, which the plain text format ensures, and the \r\n must arrive
    // in the box as a single \n.
    const QByteArray text = "<b>Jade</b>\r\nsecond line";
    const Case cases[] = {
        { "result", [&] { real.message(h.form.get(), text, MessageKind::Result); }, QMessageBox::Information },
        { "refusal", [&] { real.message(h.form.get(), text, MessageKind::Warning); }, QMessageBox::Warning },
        { "error", [&] { real.error(h.form.get(), tw::Error(text.toStdString())); }, QMessageBox::Warning },
    };
    // All three cases go through the real dialogs, and a tw::Error must get the same warning icon
    // as a refusal.
    for (const Case& c : cases) {
        whileModal(c.show, [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << c.what;
            EXPECT_EQ(box->icon(), c.icon) << c.what;
            EXPECT_EQ(box->textFormat(), Qt::PlainText) << c.what;
            EXPECT_EQ(box->text(), "<b>Jade</b>\nsecond line") << c.what;
            EXPECT_EQ(box->windowTitle(), "Tintwright") << c.what;
            box->accept();
        });
    }
}

// Which commands refuse (warning icon) and which report a result.
TEST(MessageBoxes, RefusalsWarnResultsInform)
{
    fixtures::TempDir dir;
    Harness h;
    h.click("Button8");
    h.click("Button9");
    fixtures::Cg15Shape bad;
    bad.marker = "DRM";
    h.choose(dir.write("bad.smg", fixtures::cg15(bad)), "Button1");
    h.choose(dir.write("bad.sch", fixtures::spColour("Bad", 0, 304, "sch")), "Button2");
    h.choose(dir.file("missing.smg"), "Button1");
    h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
    h.choose(dir.write("s.sch", fixtures::spColour("S")), "Button2");
    h.click("Button9");
    h.choose(dir.file("fw.smg"), "Button1");
    h.choose(dir.file("s.sch"), "Button2");
    h.click("Button8");
    h.form->aboutAction->trigger();
    std::vector<std::pair<QByteArray, MessageKind>> shown;
    for (const auto& s : h.dialogs->shown)
        shown.emplace_back(s.text.left(16), s.kind);
    const std::vector<std::pair<QByteArray, MessageKind>> expected {
        { "Nothing to Patch", MessageKind::Warning },
        { "Nothing to Creat", MessageKind::Warning },
        { "Not a DRM (CG15)", MessageKind::Warning },
        { "Not a SpColour f", MessageKind::Warning },
        { "Unable to open f", MessageKind::Warning },
        { "Patch File Creat", MessageKind::Result },
        { "CG15 File Has Be", MessageKind::Result },
        { "Tintwright\r\nMade", MessageKind::Result },
    };
    EXPECT_EQ(shown, expected);
}

} // namespace
