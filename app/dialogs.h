#pragma once

#include <QString>
#include <vector>

class QByteArray;
class QWidget;

namespace tw
{
class Error;
}

// One entry of a file dialog's filter: what the user reads, and the names
// it lets through.
struct FileType {
    QString description; // "SpColour File"
    QString pattern; // "*.sch"; "*" for every file, with or without a dot

    bool operator==(const FileType&) const = default;
};

// A file-open dialog of the window's design.
struct OpenDialogSpec {
    QString name; // "OpenDialog1" .. "OpenDialog7"
    QString title; // "Open existing file"
    std::vector<FileType> filter; // its entries, the first chosen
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

// The entries as Qt's filter: "desc (pattern);;desc (pattern)".
QString qtFilter(const std::vector<FileType>& filter);
