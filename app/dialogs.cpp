#include "app/dialogs.h"

#include "app/display_text.h"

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

namespace
{

// Plain text: a name such as "<b>Jade</b>" from a file shows its characters.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QByteArray& text)
{
    QMessageBox box(icon, QApplication::applicationName(), messageText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtDialogs::message(QWidget* parent, const QByteArray& text, MessageKind kind)
{
    showBox(parent, kind == MessageKind::Result ? QMessageBox::Information : QMessageBox::Warning, text);
}

void QtDialogs::error(QWidget* parent, const QByteArray& text)
{
    showBox(parent, QMessageBox::Warning, text);
}
