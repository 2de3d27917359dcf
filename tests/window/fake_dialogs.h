#pragma once

#include "app/unit1.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

// Answers the window's dialogs in place of a person.
class FakeDialogs : public Dialogs {
public:
    struct Shown {
        bool isError;
        QByteArray text;
        MessageKind kind; // errors are warnings
    };

    std::deque<QString> answers;        // the next files to choose; "" cancels
    std::vector<OpenDialogSpec> asked;  // the dialogs that were opened
    std::vector<Shown> shown;           // messages and errors, in order

    QString openFile(QWidget*, const OpenDialogSpec& dialog) override;
    void message(QWidget*, const QByteArray& text, MessageKind kind) override
    {
        shown.push_back({ false, text, kind });
    }
    void error(QWidget*, const QByteArray& text) override { shown.push_back({ true, text, MessageKind::Warning }); }

    QByteArray last() const { return shown.empty() ? QByteArray() : shown.back().text; }
};

// A window with fake dialogs, and the helpers the tests drive it with.
struct Harness {
    FakeDialogs* dialogs;
    std::unique_ptr<TForm1> form;

    Harness();
    template <typename T> T* find(const char* name) const { return form->findChild<T*>(name); }
    QString text(const char* name) const;  // caption of a label, panel, button or check box
    bool checked(const char* name) const;

    // Chooses `path` in the next dialog and clicks the button.
    void choose(const std::string& path, const char* buttonName);
    void click(const char* buttonName);
};
