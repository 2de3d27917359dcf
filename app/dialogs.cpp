#include "app/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1] == "*.*" ? "*" : parts[i + 1]);
    return entries.join(";;");
}

QString displayText(const QByteArray& text)
{
    QString shown = QString::fromLatin1(text);
    shown.replace("\r\n", "\n");
    return shown;
}

QString QtDialogs::openFile(QWidget* parent, const OpenDialogSpec& dialog)
{
    QFileDialog box(parent, dialog.title, QString(), qtFilter(dialog.filter));
    box.setObjectName(dialog.name);
    box.setFileMode(QFileDialog::ExistingFile);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    return box.selectedFiles().first();
}

void QtDialogs::message(QWidget* parent, const QByteArray& text)
{
    QMessageBox::information(parent, QApplication::applicationName(), displayText(text));
}

void QtDialogs::error(QWidget* parent, const QByteArray& text)
{
    QMessageBox::critical(parent, QApplication::applicationName(), displayText(text));
}
