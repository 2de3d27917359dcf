#include "app/dialogs.h"

#include "app/display_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

QString qtFilter(const std::vector<FileType>& filter)
{
    QStringList entries;
    for (const FileType& type : filter)
        entries << QStringLiteral("%1 (%2)").arg(type.description, type.pattern);
    return entries.join(";;");
}

QString QtDialogs::openFile(QWidget* parent, const OpenDialogSpec& dialog)
{
    // It opens in the folder the user works in, that of the file chosen
    // last, rather than wherever a dialog of the process was last.
    QFileDialog box(parent, dialog.title, dialog.folder, qtFilter(dialog.filter));
    box.setObjectName(dialog.name);
    // The entries read as the descriptions alone ("SpColour File").
    box.setOption(QFileDialog::HideNameFilterDetails);
    // Any typed name is taken: the load opens it and tells why when it
    // cannot, as for a file that went away after it was chosen.
    box.setFileMode(QFileDialog::AnyFile);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    return box.selectedFiles().first();
}

namespace
{

// Plain text: a name such as "<b>Jade</b>" from a file shows its characters.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtDialogs::message(QWidget* parent, const QByteArray& text, MessageKind kind)
{
    showBox(parent, kind == MessageKind::Result ? QMessageBox::Information : QMessageBox::Warning, messageText(text));
}

void QtDialogs::error(QWidget* parent, const tw::Error& error)
{
    showBox(parent, QMessageBox::Warning, errorText(error));
}
