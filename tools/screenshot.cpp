// Grabs the main window to a PNG, optionally after loading files into it:
//   screenshot [--dark] out.png [firmware.smg [slot1.sch [slot2.sch ...]]]
// --dark grabs it under a dark palette, as a dark desktop theme gives it.
// Runs on any Qt platform, the offscreen one included.
#include "app/main_window.h"
#include "fileio/error.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <deque>

namespace
{

// Answers each open dialog with the next file of the command line.
class ScriptedDialogs : public Dialogs
{
public:
    std::deque<QString> files;
    QString openFile(QWidget*, const OpenDialogSpec&) override
    {
        if (files.empty())
            return {};
        QString next = files.front();
        files.pop_front();
        return next;
    }
    void message(QWidget*, const QByteArray& text, MessageKind) override
    {
        std::fprintf(stderr, "%s\n", text.constData());
    }
    void error(QWidget*, const tw::Error& error) override { std::fprintf(stderr, "error: %s\n", error.what()); }
};

QPalette darkPalette()
{
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--dark") == 0) {
        QApplication::setPalette(darkPalette());
        ++first;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: screenshot [--dark] out.png [firmware.smg [slot.sch ...]]\n");
        return 2;
    }
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* script = dialogs.get();
    MainWindow form(std::move(dialogs));
    form.show();
    form.onActivate();
    for (int i = first + 1; i < argc; ++i) {
        script->files.push_back(QString::fromLocal8Bit(argv[i]));
        const int n = i - first; // 1: the CG15 file, 2..7: the slots
        const QString button = QString("Button%1").arg(n == 1 ? 1 : n);
        form.findChild<QPushButton*>(button)->click();
    }
    QApplication::processEvents();
    return form.grab().save(QString::fromLocal8Bit(argv[first]), "PNG") ? 0 : 1;
}
