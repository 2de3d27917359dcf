#include "app/main_window.h"

#include "app/messages.h"
#include "patch/multifont.h"
#include "texts/texts.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

using namespace tw;

// The pictures live in the window's static library; this registers them,
// once however many windows are made.
static void initPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

TForm1::TForm1(std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent)
    , dialogs_(std::move(dialogs))
{
    initPictures();
    setObjectName("Form1");
    createControls();
    connectHandlers();
    centralWidget()->setAcceptDrops(true);
    centralWidget()->installEventFilter(this);
}

TForm1::~TForm1() = default;

void TForm1::connectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    for (int k = 1; k <= Session::slotCount; ++k) {
        connect(slot(k).load, &QPushButton::clicked, this, [this, k] { SlotLoadClick(k); });
        connect(slot(k).reset, &QPushButton::clicked, this, [this, k] { SlotResetClick(k); });
    }
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(MenuItem2, &QAction::triggered, this, &TForm1::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(MenuItem3, &QAction::triggered, this, &TForm1::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    connect(MenuItem5, &QAction::triggered, this, &TForm1::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    connect(Button18, &QPushButton::clicked, this, &TForm1::Button18Click);
    connect(MenuItem4, &QAction::triggered, this, &TForm1::MenuItem4Click);
}

void TForm1::guard(const std::function<void()>& command)
{
    // The one place the window hands an error to its display: the core's
    // errors as they are, with their data; any other by its text.
    try {
        command();
    } catch (const tw::Error& e) {
        dialogs_->error(this, e);
    } catch (const std::exception& e) {
        dialogs_->error(this, tw::Error(e.what()));
    } catch (...) {
        dialogs_->error(this, tw::Error("Unknown error"));
    }
}

QString TForm1::chooseFile(const OpenDialogSpec& dialog)
{
    const QString chosen = dialogs_->openFile(this, dialog);
    if (!chosen.isEmpty())
        takeFolderOf(chosen);
    return chosen;
}

// A chosen file's folder becomes the current directory, where the style
// backups, the FPA script and the MultiFont data file are written and found.
void TForm1::takeFolderOf(const QString& chosen)
{
    setCurrentDirectory(folderOf(QFile::encodeName(chosen).toStdString()));
}

void TForm1::tell(const char* text, MessageKind kind)
{
    dialogs_->message(this, text, kind);
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    // A desktop that switches to a dark theme changes the palette under a
    // running window.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyColours();
}

// ----------------------------------------------------------- drag and drop

namespace
{

QString droppedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}

} // namespace

int TForm1::rowAt(const QPoint& point)
{
    // A row spans its controls from the left panel to the last one on the
    // right, at the height of its load button.
    const auto within = [&point](const QWidget* first, const QWidget* button, const QWidget* last) {
        return point.x() >= first->x() && point.x() <= last->geometry().right() && point.y() >= button->y()
            && point.y() <= button->geometry().bottom();
    };
    if (within(Panel1, Button1, Button18))
        return 0;
    for (int k = 1; k <= Session::slotCount; ++k)
        if (within(slot(k).leftPanel, slot(k).load, slot(k).rightPanel))
            return k;
    return -1;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != centralWidget())
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!droppedFile(drag->mimeData()).isEmpty() && rowAt(drag->position().toPoint()) >= 0)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = droppedFile(drop->mimeData());
        const int row = rowAt(drop->position().toPoint());
        if (file.isEmpty() || row < 0)
            return true;
        drop->acceptProposedAction();
        takeFolderOf(file); // as if chosen in that row's dialog
        guard([this, row, &file] { row == 0 ? loadCg15File(file) : loadSlotFile(row, file); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------- the window

void TForm1::FormActivate()
{
    guard([this] {
        if (multifont::isAvailable())
            CheckBox9->setEnabled(true);
        Label9->setText(texts::internalVersion);
        Label9->adjustSize();
        Label10->setText(texts::externalVersion);
        Label10->adjustSize();
    });
}

void TForm1::MenuItem4Click()
{
    guard([this] {
        const std::string text
            = texts::aboutText(Label9->text().toLatin1().toStdString(), Label10->text().toLatin1().toStdString());
        dialogs_->message(this, QByteArray::fromStdString(text), MessageKind::Result);
    });
}

void TForm1::Button10Click()
{
    close();
}

// ----------------------------------------------------------- Load CG15 File

void TForm1::Button1Click()
{
    guard([this] { loadCg15File(chooseFile(OpenDialog1)); });
}

void TForm1::openFromCommandLine(const QString& file)
{
    const QString path = QDir::current().absoluteFilePath(file);
    guard([this, &path] {
        takeFolderOf(path);
        loadCg15File(path);
    });
}

void TForm1::loadCg15File(const QString& chosen)
{
    if (chosen.isEmpty())
        return;
    const commands::Outcome outcome = session_.loadCg15(QFile::encodeName(chosen).toStdString()).outcome;
    if (outcome != commands::Outcome::Loaded) {
        tell(commands::messageOf(outcome), MessageKind::Warning);
        for (int k = 1; k <= Session::slotCount; ++k)
            slot(k).rightPanel->setText(texts::cg15NotLoaded);
        return;
    }
    CheckBox1->setChecked(true);
    Panel1->setText(shownText(cg15::textOf(session_.firmwareName())));
    for (int k = 1; k <= Session::slotCount; ++k) {
        showRightPanel(k);
        slot(k).leftPanel->setText(shownText(cg15::textOf(session_.styleName(k))));
    }
    Panel14->setText(session_.namesStored() ? texts::namesHeld : texts::namesDefault);
    Panel14->adjustSize();
    Panel14->show();
    describeSlots();
}

// The right panel follows the CG15 row and the slot.
void TForm1::showRightPanel(int k)
{
    QLabel* right = slot(k).rightPanel;
    if (!session_.cg15Loaded())
        right->setText(texts::cg15NotLoaded);
    else if (session_.slotLoaded(k))
        right->setText(shownText(session_.stringId(k)));
    else
        right->setText(texts::awaitingSpColour);
}

// ------------------------------------------------------------ slot loading

void TForm1::SlotLoadClick(int k)
{
    guard([this, k] { loadSlotFile(k, chooseFile(slot(k).dialog)); });
}

void TForm1::loadSlotFile(int k, const QString& chosen)
{
    if (chosen.isEmpty())
        return;
    const commands::Outcome outcome = session_.loadSlot(k, QFile::encodeName(chosen).toStdString());
    if (outcome != commands::Outcome::Loaded) {
        tell(commands::messageOf(outcome), MessageKind::Warning);
        showEmptySlot(k);
        return;
    }
    slot(k).backup->setChecked(true);
    slot(k).load->setText(buttonCaption(session_.slotStyleName(k)));
    showRightPanel(k);
}

// The row's name: its number and the style it holds now, the CG15 file's
// style name while one is loaded, else the slot's default name.
void TForm1::describeSlots()
{
    for (int k = 1; k <= Session::slotCount; ++k) {
        const QString style = session_.cg15Loaded() ? shownText(cg15::textOf(session_.styleName(k)))
                                                    : QString(cg15::defaultStyleNames[size_t(k - 1)]);
        const QString row = QString(messages::slotRow).arg(k).arg(style);
        const SlotControls& s = slot(k);
        const std::pair<QWidget*, const char*> hints[]
            = { { s.load, messages::slotLoadHint }, { s.reset, messages::slotResetHint },
                  { s.backup, messages::slotBackupHint }, { s.rightPanel, messages::slotStringIdHint } };
        for (const auto& [control, hint] : hints) {
            const QString text = QString(hint).arg(row);
            control->setToolTip(plainToolTip(text));
            control->setAccessibleDescription(text);
        }
    }
}

// ------------------------------------------------------------------ resets

void TForm1::showEmptySlot(int k)
{
    slot(k).backup->setChecked(false);
    slot(k).load->setText(texts::clickToLoad);
    showRightPanel(k);
}

void TForm1::SlotResetClick(int k)
{
    guard([this, k] {
        if (session_.resetSlot(k))
            showEmptySlot(k);
    });
}

// Both resets: the names notice hidden, then "CG15 Not Loaded" on Panel1 and
// the left and right panels of every slot, in that order.
void TForm1::showCg15NotLoaded()
{
    Panel14->hide();
    Panel1->setText(texts::cg15NotLoaded);
    for (int k = 1; k <= Session::slotCount; ++k) {
        slot(k).leftPanel->setText(texts::cg15NotLoaded);
        slot(k).rightPanel->setText(texts::cg15NotLoaded);
    }
    describeSlots();
}

void TForm1::Button11Click()
{
    guard([this] {
        if (!session_.resetCg15())
            return;
        CheckBox1->setChecked(false);
        showCg15NotLoaded();
    });
}

void TForm1::Button18Click()
{
    guard([this] {
        session_.resetAll();
        CheckBox1->setChecked(false);
        for (int k = 1; k <= Session::slotCount; ++k)
            slot(k).backup->setChecked(false);
        CheckBox8->setChecked(true);
        CheckBox9->setChecked(false);
        CheckBox10->setChecked(false);
        showCg15NotLoaded();
        for (int k = 1; k <= Session::slotCount; ++k)
            slot(k).load->setText(texts::clickToLoad);
    });
}

// ---------------------------------------------------------------- patching

// The boxes as they stand: the options of a patch or a script. Style
// backups, the script and the MultiFont data file are in the current
// directory.
commands::PatchOptions TForm1::options()
{
    commands::PatchOptions o;
    for (int k = 1; k <= Session::slotCount; ++k)
        o.styleBackup[size_t(k - 1)] = slot(k).backup->isChecked();
    o.storeNames = CheckBox8->isChecked();
    if (CheckBox9->isChecked())
        o.multiFont = multifont::fileName;
    o.blankScreen = CheckBox10->isChecked();
    o.backupCg15 = CheckBox1->isChecked();
    return o;
}

void TForm1::Button8Click()
{
    guard([this] {
        const commands::Result result = session_.patch(options());
        // Nothing patched, or the file kept under its old content, is a
        // warning: the user has to act.
        tell(result.message, result.outcome == commands::Outcome::Patched ? MessageKind::Result : MessageKind::Warning);
        if (result.outcome != commands::Outcome::NothingToPatch)
            Button18Click();
    });
}

void TForm1::Button9Click()
{
    guard([this] {
        const commands::Result result = session_.createFpa(options());
        tell(result.message,
            result.outcome == commands::Outcome::FpaCreated ? MessageKind::Result : MessageKind::Warning);
        if (result.outcome != commands::Outcome::NothingForFpa)
            Button18Click();
    });
}
