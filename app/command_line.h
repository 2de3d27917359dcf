#pragma once

#include <QString>
#include <QStringList>

// What `tintwright` is asked to do by its arguments.
struct StartRequest {
    enum class Action { OpenWindow, Help, Version, Usage } action = Action::OpenWindow;
    QString file; // a CG15 file to load at start; empty for none
    QString error; // why the arguments were refused (Action::Usage)
};

// `arguments` without the program name.
StartRequest parseArguments(const QStringList& arguments);

// The texts of --help and --version, in the shape help2man reads.
QString helpText();
QString versionText();
