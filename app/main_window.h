#pragma once

#include "app/dialogs.h"
#include "app/display_text.h"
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
// commands. Each command is one handler; each handler runs inside guard(),
// so whatever the core throws is shown in a modal box and the program goes on.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>(), QWidget* parent = nullptr);
    ~TForm1() override;

    using Session = tw::commands::Session;
    // What the user has loaded: the program state the commands share.
    const Session& state() const { return session_; }

    // Handlers, named after their control and event.
    void Button1Click();
    void SlotLoadClick(int slot);  // Button2Click .. Button7Click
    void Button2Click() { SlotLoadClick(1); }
    void Button3Click() { SlotLoadClick(2); }
    void Button4Click() { SlotLoadClick(3); }
    void Button5Click() { SlotLoadClick(4); }
    void Button6Click() { SlotLoadClick(5); }
    void Button7Click() { SlotLoadClick(6); }
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void SlotResetClick(int slot);  // Button12Click .. Button17Click
    void Button12Click() { SlotResetClick(1); }
    void Button13Click() { SlotResetClick(2); }
    void Button14Click() { SlotResetClick(3); }
    void Button15Click() { SlotResetClick(4); }
    void Button16Click() { SlotResetClick(5); }
    void Button17Click() { SlotResetClick(6); }
    void Button18Click();
    void MenuItem4Click();
    void FormActivate();

    // A CG15 file named on the command line loads as if chosen in
    // OpenDialog1; a relative name is taken from the current directory.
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

    void createControls();  // the window's design, in main_window_design.cpp
    // Colours of the design that read under the present palette, set again
    // whenever the palette changes (main_window_design.cpp).
    void applyColours();
    // Each slot's tooltips and screen reader descriptions name its row.
    void describeSlots();
    void connectHandlers();
    void guard(const std::function<void()>& command);
    QString chooseFile(const OpenDialogSpec& dialog);
    void takeFolderOf(const QString& chosen);
    void loadCg15File(const QString& chosen);
    void loadSlotFile(int slot, const QString& chosen);
    // The row under a point of the client area: 0 the CG15 row, 1..6 a
    // slot, -1 none.
    int rowAt(const QPoint& point);
    void showEmptySlot(int slot);
    tw::commands::PatchOptions options();
    void showCg15NotLoaded();
    void showRightPanel(int slot);
    void tell(const char* text, MessageKind kind);
    SlotControls& slot(int k) { return slots_[size_t(k - 1)]; }

    std::unique_ptr<Dialogs> dialogs_;
    Session session_;

public:
    // Controls, by the names of the design.
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* Panel14 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button18 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* MenuItem1 = nullptr;
    QAction* MenuItem2 = nullptr;
    QAction* MenuItem3 = nullptr;
    QAction* MenuItem4 = nullptr;
    QAction* MenuItem5 = nullptr;
    OpenDialogSpec OpenDialog1;

private:
    std::array<SlotControls, Session::slotCount> slots_;
};
