#pragma once

#include "app/display_text.h"
#include "app/main_window.h"
#include "fileio/error.h"
#include "support/error_text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

// Answers the window's dialogs in place of a person.
class FakeDialogs : public Dialogs
{
public:
    struct Shown {
        bool isError;
        QByteArray text; // the 8-bit text: a message, or an error's standard text
        MessageKind kind; // errors are warnings
        QString display; // the text as the real box shows it
    };

    std::deque<QString> answers; // the next files to choose; "" cancels
    std::vector<OpenDialogSpec> asked; // the dialogs that were opened
    std::vector<Shown> shown; // messages and errors, in order

    QString openFile(QWidget*, const OpenDialogSpec& dialog) override;
    void message(QWidget*, const QByteArray& text, MessageKind kind) override
    {
        shown.push_back({ false, text, kind, messageText(text) });
    }
    void error(QWidget*, const tw::Error& error) override
    {
        shown.push_back(
            { true, QByteArray::fromStdString(fixtures::windowText(error)), MessageKind::Warning, errorText(error) });
    }

    QByteArray last() const { return shown.empty() ? QByteArray() : shown.back().text; }
};

// A window with fake dialogs, and the helpers the tests drive it with.
struct Harness {
    FakeDialogs* dialogs;
    std::unique_ptr<MainWindow> form;

    Harness();
    template <typename T> T* find(const char* name) const { return form->findChild<T*>(name); }
    QString text(const char* name) const; // caption of a label, panel, button or check box
    bool checked(const char* name) const;

    // Chooses `path` in the next dialog and clicks the button.
    void choose(const std::string& path, const char* buttonName);
    void click(const char* buttonName);
};
