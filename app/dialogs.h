#pragma once

#include <QString>

class QByteArray;
class QWidget;

namespace tw
{
class Error;
}

// A file-open dialog of the window's design.
struct OpenDialogSpec {
    QString name; // "OpenDialog1" .. "OpenDialog7"
    QString title; // "Open existing file"
    QString filter; // description|pattern pairs, "SpColour File|*.sch"
    QString folder; // where it opens: the folder the user works in
};

// What a message box tells: a command's result, or a refusal or error, which
// the box marks with the warning icon.
enum class MessageKind { Result, Warning };

// The window's modal dialogs go through this seam so that tests can answer
// them: a test chooses the file and reads the messages shown.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // The chosen file's path, or an empty string when cancelled.
    virtual QString openFile(QWidget* parent, const OpenDialogSpec& dialog) = 0;
    // A modal box with one OK button; `text` is the window's own 8-bit text.
    virtual void message(QWidget* parent, const QByteArray& text, MessageKind kind) = 0;
    // The display of an error that a command did not handle itself.
    virtual void error(QWidget* parent, const tw::Error& error) = 0;
};

// The real dialogs of the desktop.
class QtDialogs : public Dialogs
{
public:
    QString openFile(QWidget* parent, const OpenDialogSpec& dialog) override;
    void message(QWidget* parent, const QByteArray& text, MessageKind kind) override;
    void error(QWidget* parent, const tw::Error& error) override;
};

// "desc|pattern|desc|pattern" as Qt's "desc (pattern);;desc (pattern)".
QString qtFilter(const QString& filter);
