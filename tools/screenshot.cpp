// Grabs the main window to a PNG, optionally after loading files into it:
//   screenshot out.png [firmware.smg [slot1.sch [slot2.sch ...]]]
// Runs on any Qt platform, the offscreen one included.
#include "app/unit1.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>
#include <deque>

namespace {

// Answers each open dialog with the next file of the command line.
class ScriptedDialogs : public Dialogs {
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
    void message(QWidget*, const QByteArray& text) override { std::fprintf(stderr, "%s\n", text.constData()); }
    void error(QWidget*, const QByteArray& text) override { std::fprintf(stderr, "error: %s\n", text.constData()); }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot out.png [firmware.smg [slot.sch ...]]\n");
        return 2;
    }
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* script = dialogs.get();
    TForm1 form(std::move(dialogs));
    form.show();
    form.FormActivate();
    for (int i = 2; i < argc; ++i) {
        script->files.push_back(QString::fromLocal8Bit(argv[i]));
        const QString button = QString("Button%1").arg(i == 2 ? 1 : i - 1);
        form.findChild<QPushButton*>(button)->click();
    }
    QApplication::processEvents();
    return form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
