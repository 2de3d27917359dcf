#include "app/main_window.h"

#include "app/messages.h"
#include "commands/rows/request.h"
#include "commands/rows/rows.h"
#include "fileio/paths.h"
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

MainWindow::MainWindow(std::unique_ptr<Dialogs> dialogs, QWidget* parent)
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

MainWindow::~MainWindow() = default;

void MainWindow::connectHandlers()
{
    connect(loadCg15Button, &QPushButton::clicked, this, &MainWindow::onLoadCg15);
    for (int k = 1; k <= Session::slotCount; ++k) {
        connect(slot(k).load, &QPushButton::clicked, this, [this, k] { onLoadSlot(k); });
        connect(slot(k).reset, &QPushButton::clicked, this, [this, k] { onResetSlot(k); });
    }
    connect(patchButton, &QPushButton::clicked, this, &MainWindow::onPatch);
    connect(patchAction, &QAction::triggered, this, &MainWindow::onPatch);
    connect(createFpaButton, &QPushButton::clicked, this, &MainWindow::onCreateFpa);
    connect(createFpaAction, &QAction::triggered, this, &MainWindow::onCreateFpa);
    connect(exitButton, &QPushButton::clicked, this, &MainWindow::onExit);
    connect(exitAction, &QAction::triggered, this, &MainWindow::onExit);
    connect(resetCg15Button, &QPushButton::clicked, this, &MainWindow::onResetCg15);
    connect(fullResetButton, &QPushButton::clicked, this, &MainWindow::onFullReset);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::onAbout);
    connect(checkFpaAction, &QAction::triggered, this, &MainWindow::onCheckFpa);
    connect(applyFpaAction, &QAction::triggered, this, &MainWindow::onApplyFpa);
    connect(createFpaWithUndoAction, &QAction::triggered, this, &MainWindow::onCreateFpaWithUndo);
}

void MainWindow::reportingFailures(const std::function<void()>& command)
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

commands::Report MainWindow::run(const commands::Row& row, const commands::Json& request)
{
    return commands::run(row, session_, request);
}

QString MainWindow::chooseFile(const OpenDialogSpec& dialog)
{
    OpenDialogSpec inFolder = dialog;
    inFolder.folder = QFile::decodeName(QByteArray::fromStdString(session_.folder()));
    QString chosen = dialogs_->openFile(this, inFolder);
    if (!chosen.isEmpty())
        takeFolderOf(chosen);
    return chosen;
}

// A chosen file's folder becomes the folder the user works in, where the
// style backups and the FPA script are written, the MultiFont data file is
// found and the next dialog opens.
void MainWindow::takeFolderOf(const QString& chosen)
{
    session_.setFolder(folderOf(QFile::encodeName(chosen).toStdString()));
}

void MainWindow::tell(const char* text, MessageKind kind)
{
    dialogs_->message(this, text, kind);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        onActivate();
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

int MainWindow::rowAt(const QPoint& point)
{
    // A row spans its controls from the left panel to the last one on the
    // right, at the height of its load button.
    const auto within = [&point](const QWidget* first, const QWidget* button, const QWidget* last) {
        return point.x() >= first->x() && point.x() <= last->geometry().right() && point.y() >= button->y()
            && point.y() <= button->geometry().bottom();
    };
    if (within(firmwareNamePanel, loadCg15Button, fullResetButton))
        return 0;
    for (int k = 1; k <= Session::slotCount; ++k)
        if (within(slot(k).leftPanel, slot(k).load, slot(k).rightPanel))
            return k;
    return -1;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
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
        reportingFailures([this, row, &file] { row == 0 ? loadCg15File(file) : loadSlotFile(row, file); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------- the window

void MainWindow::onActivate()
{
    reportingFailures([this] {
        if (session_.findMultiFont())
            multiFontBox->setEnabled(true);
        // Only a greyed box needs to say why it is greyed.
        multiFontBox->setToolTip(multiFontBox->isEnabled()
                ? QString()
                : plainToolTip(QString::fromStdString(session_.whyNoMultiFont()).replace("\r\n", "\n")));
        internalVersionLabel->setText(texts::internalVersion);
        internalVersionLabel->adjustSize();
        externalVersionLabel->setText(texts::externalVersion);
        externalVersionLabel->adjustSize();
    });
}

void MainWindow::onAbout()
{
    reportingFailures([this] {
        const std::string text = texts::aboutText(internalVersionLabel->text().toLatin1().toStdString(),
            externalVersionLabel->text().toLatin1().toStdString());
        dialogs_->message(this, QByteArray::fromStdString(text), MessageKind::Result);
    });
}

void MainWindow::onExit()
{
    close();
}

// ----------------------------------------------------------- Load CG15 File

void MainWindow::onLoadCg15()
{
    reportingFailures([this] { loadCg15File(chooseFile(cg15Dialog)); });
}

void MainWindow::openFromCommandLine(const QString& file)
{
    const QString path = QDir::current().absoluteFilePath(file);
    reportingFailures([this, &path] {
        takeFolderOf(path);
        loadCg15File(path);
    });
}

void MainWindow::loadCg15File(const QString& chosen)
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
    cg15BackupBox->setChecked(true);
    firmwareNamePanel->setText(shownText(cg15::textOf(session_.firmwareName())));
    for (int k = 1; k <= Session::slotCount; ++k) {
        showRightPanel(k);
        slot(k).leftPanel->setText(shownText(cg15::textOf(session_.styleName(k))));
    }
    namesNoticePanel->setText(session_.namesStored() ? texts::namesHeld : texts::namesDefault);
    namesNoticePanel->adjustSize();
    namesNoticePanel->show();
    describeSlots();
}

// The right panel follows the CG15 row and the slot.
void MainWindow::showRightPanel(int k)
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

void MainWindow::onLoadSlot(int k)
{
    reportingFailures([this, k] { loadSlotFile(k, chooseFile(slot(k).dialog)); });
}

void MainWindow::loadSlotFile(int k, const QString& chosen)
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
void MainWindow::describeSlots()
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

void MainWindow::showEmptySlot(int k)
{
    slot(k).backup->setChecked(false);
    slot(k).load->setText(texts::clickToLoad);
    showRightPanel(k);
}

void MainWindow::onResetSlot(int k)
{
    reportingFailures([this, k] {
        if (run(commands::resetSlotRow, { { "slot", k } }).document.at("reset").get<bool>())
            showEmptySlot(k);
    });
}

// Both resets: the names notice hidden, then "CG15 Not Loaded" on the
// firmware name panel and the left and right panels of every slot, in that
// order.
void MainWindow::showCg15NotLoaded()
{
    namesNoticePanel->hide();
    firmwareNamePanel->setText(texts::cg15NotLoaded);
    for (int k = 1; k <= Session::slotCount; ++k) {
        slot(k).leftPanel->setText(texts::cg15NotLoaded);
        slot(k).rightPanel->setText(texts::cg15NotLoaded);
    }
    describeSlots();
}

void MainWindow::onResetCg15()
{
    reportingFailures([this] {
        if (!run(commands::resetCg15Row).document.at("reset").get<bool>())
            return;
        cg15BackupBox->setChecked(false);
        showCg15NotLoaded();
    });
}

void MainWindow::onFullReset()
{
    reportingFailures([this] {
        run(commands::resetAllRow);
        cg15BackupBox->setChecked(false);
        for (int k = 1; k <= Session::slotCount; ++k)
            slot(k).backup->setChecked(false);
        storeNamesBox->setChecked(true);
        multiFontBox->setChecked(false);
        blankScreenBox->setChecked(false);
        showCg15NotLoaded();
        for (int k = 1; k <= Session::slotCount; ++k)
            slot(k).load->setText(texts::clickToLoad);
    });
}

// ---------------------------------------------------------------- patching

// The boxes as they stand: the options of a patch or a script. Style
// backups, the script and the MultiFont data file are in the session's
// folder.
commands::PatchOptions MainWindow::options()
{
    commands::PatchOptions o;
    for (int k = 1; k <= Session::slotCount; ++k)
        o.styleBackup[size_t(k - 1)] = slot(k).backup->isChecked();
    o.storeNames = storeNamesBox->isChecked();
    o.multiFont = multiFontBox->isChecked();
    o.blankScreen = blankScreenBox->isChecked();
    o.backupCg15 = cg15BackupBox->isChecked();
    return o;
}

void MainWindow::onPatch()
{
    reportingFailures([this] {
        const commands::Report result = run(commands::patchRow, commands::request::toJson(options()));
        // Nothing patched, or the file kept under its old content, is a
        // warning: the user has to act.
        tell(result.message, result.outcome == commands::Outcome::Patched ? MessageKind::Result : MessageKind::Warning);
        if (result.outcome != commands::Outcome::NothingToPatch)
            onFullReset();
    });
}

void MainWindow::onCreateFpa()
{
    reportingFailures([this] {
        const commands::Report result = run(commands::fpaRow, commands::request::toJson(options()));
        tell(result.message,
            result.outcome == commands::Outcome::FpaCreated ? MessageKind::Result : MessageKind::Warning);
        if (result.outcome != commands::Outcome::NothingForFpa)
            onFullReset();
    });
}

// ------------------------------------------------------------ FPA scripts

QString MainWindow::chooseScript()
{
    if (!session_.cg15Loaded()) {
        tell(words::tr(texts::nothingToCheckFpa), MessageKind::Warning);
        return {};
    }
    return chooseFile(fpaDialog);
}

namespace
{

// A report's lines as a message box breaks them.
std::string boxLines(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

} // namespace

// Its verdict, its report and the reasons it does not pass; it changes
// nothing.
void MainWindow::onCheckFpa()
{
    reportingFailures([this] {
        const QString script = chooseScript();
        if (script.isEmpty())
            return;
        const commands::Report report
            = run(commands::checkFpaRow, { { "script", QFile::encodeName(script).toStdString() } });
        std::string text
            = std::string(words::tr(report.failed() ? texts::fpaDoesNotSuit : texts::fpaSuits)) + "\r\n\r\n";
        text += boxLines(report.text);
        for (const commands::ToldFailure& f : report.failures)
            text += "\r\n" + f.line;
        dialogs_->message(
            this, QByteArray::fromStdString(text), report.failed() ? MessageKind::Warning : MessageKind::Result);
    });
}

// As a patch: its message, then the full reset. A script that does not suit
// the file is refused with the check's reason, and nothing is reset.
void MainWindow::onApplyFpa()
{
    reportingFailures([this] {
        const QString script = chooseScript();
        if (script.isEmpty())
            return;
        const commands::Report result = run(commands::applyFpaRow,
            { { "script", QFile::encodeName(script).toStdString() }, { "backupCg15", cg15BackupBox->isChecked() } });
        tell(result.message, result.outcome == commands::Outcome::Patched ? MessageKind::Result : MessageKind::Warning);
        onFullReset();
    });
}

// As Create FPA Patch, the message naming the undo too.
void MainWindow::onCreateFpaWithUndo()
{
    reportingFailures([this] {
        commands::PatchOptions o = options();
        o.undo = true;
        const commands::Report result = run(commands::fpaRow, commands::request::toJson(o));
        if (result.outcome != commands::Outcome::FpaCreated) {
            tell(result.message, MessageKind::Warning);
            return;
        }
        const commands::Json& written = result.document.at("written");
        const std::string undo = written.back().at("name").at("text").get<std::string>();
        dialogs_->message(
            this, QByteArray::fromStdString(texts::fpaCreatedWithUndo(lastComponentOf(undo))), MessageKind::Result);
        onFullReset();
    });
}
