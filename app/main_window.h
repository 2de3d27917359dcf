#pragma once

#include "app/dialogs.h"
#include "app/display_text.h"
#include "commands/registry.h"
#include "commands/session.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

// The main window: the controls of its design, the program state and the
// commands. Each command is one handler; each handler runs inside
// reportingFailures(), so whatever the core throws is shown in a modal box
// and the program goes on.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>(), QWidget* parent = nullptr);
    ~MainWindow() override;

    using Session = tw::commands::Session;
    // What the user has loaded: the program state the commands share.
    const Session& state() const { return session_; }

    // The commands: each runs from its button, its menu item or both.
    void onLoadCg15();
    void onLoadSlot(int k); // slot k's Click To Load File
    void onResetCg15();
    void onResetSlot(int k);
    void onFullReset();
    void onPatch();
    void onCreateFpa();
    // The File menu's FPA items: a script checked against the loaded CG15
    // file, applied to it, or written with its undo.
    void onCheckFpa();
    void onApplyFpa();
    void onCreateFpaWithUndo();
    void onAbout();
    void onExit();
    // The window became active: versions shown, MultiFont offered when its
    // data file is at hand.
    void onActivate();

    // A CG15 file named on the command line loads as if chosen in the CG15
    // dialog; a relative name is taken from the current directory.
    void openFromCommandLine(const QString& file);

protected:
    void changeEvent(QEvent* event) override;
    // Files dropped on the CG15 row or a slot row load as if chosen there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One slot's controls.
    struct SlotControls {
        QLabel* leftPanel = nullptr;
        QCheckBox* backup = nullptr;
        QPushButton* load = nullptr;
        QPushButton* reset = nullptr;
        QLabel* rightPanel = nullptr;
        OpenDialogSpec dialog;
    };

    void createControls(); // the window's design, in main_window_design.cpp
    // Room for captions longer than the design's English ones
    // (main_window_design.cpp).
    void makeRoomForCaptions();
    // Colours of the design that read under the present palette, set again
    // whenever the palette changes (main_window_design.cpp).
    void applyColours();
    // Each slot's tooltips and screen reader descriptions name its row.
    void describeSlots();
    void connectHandlers();
    void reportingFailures(const std::function<void()>& command);
    QString chooseFile(const OpenDialogSpec& dialog);
    void takeFolderOf(const QString& chosen);
    void loadCg15File(const QString& chosen);
    void loadSlotFile(int k, const QString& chosen);
    // The row under a point of the client area: 0 the CG15 row, 1..6 a
    // slot, -1 none.
    int rowAt(const QPoint& point);
    void showEmptySlot(int k);
    tw::commands::PatchOptions options();
    // A command of the core's registry on the window's session.
    tw::commands::Report run(
        const tw::commands::Row& row, const tw::commands::Json& request = tw::commands::Json::object());
    void showCg15NotLoaded();
    // The FPA script chosen for a command on the loaded CG15 file; empty
    // when none is loaded (the user is told so) or the dialog is cancelled.
    QString chooseScript();
    void showRightPanel(int k);
    void tell(const char* text, MessageKind kind);
    SlotControls& slot(int k) { return slots_[size_t(k - 1)]; }

    std::unique_ptr<Dialogs> dialogs_;
    Session session_;

public:
    // The controls. Each keeps the design's name (Button1, CheckBox9,
    // Panel14, ...) as its objectName: the accessibility tree and the tests
    // find it by that. They are public as a designed form's are: the tests
    // and the benchmark reach them by name.
    // NOLINTBEGIN(misc-non-private-member-variables-in-classes)
    QLabel* bannerPicture = nullptr;
    QLabel* handsetPicture = nullptr;
    QLabel* internalVersionLabel = nullptr;
    QLabel* externalVersionLabel = nullptr;
    QLabel* headerRule = nullptr;
    QLabel* firmwareNameHeading = nullptr;
    QLabel* firmwareNamePanel = nullptr;
    QCheckBox* cg15BackupBox = nullptr;
    QPushButton* loadCg15Button = nullptr;
    QPushButton* resetCg15Button = nullptr;
    QPushButton* fullResetButton = nullptr;
    QLabel* namesNoticePanel = nullptr;
    QLabel* slotsRule = nullptr;
    QLabel* overwriteHeading = nullptr;
    QLabel* withStyleHeading = nullptr;
    QLabel* stringIdHeading = nullptr;
    QLabel* optionsRule = nullptr;
    QCheckBox* storeNamesBox = nullptr;
    QCheckBox* multiFontBox = nullptr;
    QCheckBox* blankScreenBox = nullptr;
    QLabel* commandsRule = nullptr;
    QPushButton* patchButton = nullptr;
    QPushButton* createFpaButton = nullptr;
    QPushButton* exitButton = nullptr;
    QMenuBar* mainMenu = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* checkFpaAction = nullptr;
    QAction* applyFpaAction = nullptr;
    QAction* createFpaWithUndoAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* patchAction = nullptr;
    QAction* createFpaAction = nullptr;
    QAction* aboutAction = nullptr;
    OpenDialogSpec cg15Dialog;
    OpenDialogSpec fpaDialog;
    // NOLINTEND(misc-non-private-member-variables-in-classes)

private:
    std::array<SlotControls, Session::slotCount> slots_;
};
