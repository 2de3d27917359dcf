#include "app/unit1.h"

#include "app/messages.h"
#include "cg15/cg15_file.h"
#include "fileio/error.h"
#include "patch/fpa.h"
#include "patch/in_place.h"
#include "patch/multifont.h"
#include "patch/plan.h"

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
    for (int k = 1; k <= ProgramState::slotCount; ++k) {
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
    for (int k = 1; k <= ProgramState::slotCount; ++k)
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
        takeFolderOf(file);  // as if chosen in that row's dialog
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
        Label9->setText(messages::internalVersion);
        Label9->adjustSize();
        Label10->setText(messages::externalVersion);
        Label10->adjustSize();
    });
}

void TForm1::MenuItem4Click()
{
    guard([this] {
        const std::string text = messages::aboutText(Label9->text().toLatin1().toStdString(),
                                                     Label10->text().toLatin1().toStdString());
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
    const std::string path = QFile::encodeName(chosen).toStdString();
    InputFile file = InputFile::open(path);

    // Everything is read before anything changes, so a read error or a
    // bad pointer leaves the earlier file and screen as they were.
    if (!cg15::checkMarker(file).present()) {
        state_.cg15Stream = std::move(file);
        state_.cg15Loaded = false;
        tell(messages::notCg15, MessageKind::Warning);
        for (int k = 1; k <= ProgramState::slotCount; ++k)
            slot(k).rightPanel->setText(messages::cg15NotLoaded);
        return;
    }
    const cg15::Contents contents = cg15::readContents(file);

    state_.cg15Identity = file.identity();
    state_.cg15Layout = cg15::layoutOf(contents, state_.cg15Identity.size);
    state_.cg15Stream = std::move(file);
    state_.cg15Loaded = true;
    state_.namesStored = contents.namesStored;
    state_.cg15FileName = path;
    state_.firmwareName = contents.firmwareName;
    state_.styleTableOffset = contents.offsets.styleTableOffset;
    state_.nameTableOffset = contents.offsets.nameTableOffset;
    state_.blankScreenOffset = contents.offsets.blankScreenOffset;
    state_.stringId = contents.stringId;
    state_.styleName = contents.styleName;

    CheckBox1->setChecked(true);
    Panel1->setText(shownText(cg15::textOf(state_.firmwareName)));
    for (int k = 1; k <= ProgramState::slotCount; ++k) {
        showRightPanel(k);
        slot(k).leftPanel->setText(shownText(cg15::textOf(state_.styleName[size_t(k - 1)])));
    }
    Panel14->setText(state_.namesStored ? messages::namesHeld : messages::namesDefault);
    Panel14->adjustSize();
    Panel14->show();
    describeSlots();
}

// The right panel follows the CG15 row and the slot.
void TForm1::showRightPanel(int k)
{
    const size_t i = size_t(k - 1);
    QLabel* right = slot(k).rightPanel;
    if (!state_.cg15Loaded)
        right->setText(messages::cg15NotLoaded);
    else if (state_.slotLoaded[i])
        right->setText(shownText(state_.stringId[i]));
    else
        right->setText(messages::awaitingSpColour);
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
    InputFile file = InputFile::open(QFile::encodeName(chosen).toStdString());
    // A short file fails here, before the slot changes.
    const spcolour::Style style = spcolour::readStyle(file);
    if (!style.signatureOk) {
        tell(messages::notSpColour, MessageKind::Warning);
        emptySlot(k);
        return;
    }
    const size_t i = size_t(k - 1);
    state_.slotStream[i] = std::move(file);
    state_.slotData[i] = style.slotData;
    state_.slotStyleName[i] = style.name;
    state_.slotLoaded[i] = true;
    slot(k).backup->setChecked(true);
    slot(k).load->setText(buttonCaption(style.name));
    showRightPanel(k);
}

// The row's name: its number and the style it holds now, the CG15 file's
// style name while one is loaded, else the slot's default name.
void TForm1::describeSlots()
{
    for (int k = 1; k <= ProgramState::slotCount; ++k) {
        const size_t i = size_t(k - 1);
        const QString style
            = state_.cg15Loaded ? shownText(cg15::textOf(state_.styleName[i])) : QString(cg15::defaultStyleNames[i]);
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

void TForm1::emptySlot(int k)
{
    const size_t i = size_t(k - 1);
    state_.slotStream[i].reset();
    state_.slotLoaded[i] = false;
    slot(k).backup->setChecked(false);
    slot(k).load->setText(messages::clickToLoad);
    showRightPanel(k);
}

void TForm1::SlotResetClick(int k)
{
    guard([this, k] {
        if (state_.slotLoaded[size_t(k - 1)])
            emptySlot(k);
    });
}

// Both resets: the names notice hidden, then "CG15 Not Loaded" on Panel1 and
// the left and right panels of every slot, in that order.
void TForm1::showCg15NotLoaded()
{
    Panel14->hide();
    Panel1->setText(messages::cg15NotLoaded);
    for (int k = 1; k <= ProgramState::slotCount; ++k) {
        slot(k).leftPanel->setText(messages::cg15NotLoaded);
        slot(k).rightPanel->setText(messages::cg15NotLoaded);
    }
    describeSlots();
}

void TForm1::Button11Click()
{
    guard([this] {
        if (!state_.cg15Loaded)
            return;
        state_.cg15Stream.reset();
        state_.cg15Loaded = false;
        state_.namesStored = false;
        CheckBox1->setChecked(false);
        showCg15NotLoaded();
    });
}

void TForm1::Button18Click()
{
    guard([this] {
        state_.cg15Stream.reset();
        for (auto& stream : state_.slotStream)
            stream.reset();
        state_.cg15Loaded = false;
        state_.slotLoaded = {};
        state_.namesStored = false;
        CheckBox1->setChecked(false);
        for (int k = 1; k <= ProgramState::slotCount; ++k)
            slot(k).backup->setChecked(false);
        CheckBox8->setChecked(true);
        CheckBox9->setChecked(false);
        CheckBox10->setChecked(false);
        showCg15NotLoaded();
        for (int k = 1; k <= ProgramState::slotCount; ++k)
            slot(k).load->setText(messages::clickToLoad);
    });
}

// ---------------------------------------------------------------- patching

namespace
{

// The plan's sources, read now: the style bodies from the copies taken at
// load, the names as loaded, the MultiFont bytes from their file.
patch::PlanInputs planInputs(const ProgramState& s, bool storeNames, bool multiFont, bool blankScreen)
{
    patch::PlanInputs in;
    in.offsets = s.offsets();
    for (size_t i = 0; i < size_t(ProgramState::slotCount); ++i) {
        if (!s.slotLoaded[i])
            continue;
        in.slots[i] = patch::SlotInput { spcolour::bodyOf(s.slotData[i]), s.slotStyleName[i] };
    }
    in.storeNames = storeNames;
    if (multiFont)
        in.multiFont = multifont::readData();
    in.blankScreen = blankScreen;
    return in;
}

// The files a patch or script reads besides the CG15 file: none of them may
// be overwritten by what it writes.
std::vector<FileIdentity> otherInputsOf(const ProgramState& s, bool multiFont)
{
    std::vector<FileIdentity> inputs;
    for (size_t i = 0; i < size_t(ProgramState::slotCount); ++i) {
        if (s.slotLoaded[i] && s.slotStream[i])
            inputs.push_back(s.slotStream[i]->identity());
    }
    if (multiFont) {
        if (const auto identity = identityAt(multifont::fileName))
            inputs.push_back(*identity);
    }
    return inputs;
}

} // namespace

void TForm1::Button8Click()
{
    guard([this] {
        if (!state_.cg15Loaded || !state_.cg15Stream || !state_.anySlotLoaded()) {
            tell(messages::nothingToPatch, MessageKind::Warning);
            return;
        }
        auto request = patch::requestFor(*state_.cg15Stream, state_.cg15FileName, state_.cg15Identity,
            state_.cg15Layout,
            patch::buildPlan(
                planInputs(state_, CheckBox8->isChecked(), CheckBox9->isChecked(), CheckBox10->isChecked())));
        request.backupCg15 = CheckBox1->isChecked();
        request.otherInputs = otherInputsOf(state_, CheckBox9->isChecked());
        for (int k = 1; k <= ProgramState::slotCount; ++k) {
            const size_t i = size_t(k - 1);
            if (state_.slotLoaded[i] && slot(k).backup->isChecked())
                request.styleBackups[i] = state_.styleName[i];
        }
        const patch::Replacement outcome = patch::patchInPlace(request);
        state_.cg15Stream.reset();
        // The file kept under its old content is a warning: the user has to
        // act on the temporary file.
        if (outcome == patch::Replacement::Replaced)
            tell(messages::patched, MessageKind::Result);
        else
            tell(messages::tempKept, MessageKind::Warning);
        Button18Click();
    });
}

void TForm1::Button9Click()
{
    guard([this] {
        if (!state_.cg15Loaded || !state_.anySlotLoaded()) {
            tell(messages::nothingForFpa, MessageKind::Warning);
            return;
        }
        const auto plan = patch::buildPlan(planInputs(state_, false, CheckBox9->isChecked(), CheckBox10->isChecked()));
        std::vector<FileIdentity> inputs = otherInputsOf(state_, CheckBox9->isChecked());
        inputs.push_back(state_.cg15Identity);
        fpa::write(state_.cg15Layout, state_.firmwareName, plan, ".", inputs);
        tell(messages::fpaCreated, MessageKind::Result);
        Button18Click();
    });
}
