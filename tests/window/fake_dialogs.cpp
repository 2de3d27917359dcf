#include "window/fake_dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <stdexcept>

QString FakeDialogs::openFile(QWidget*, const OpenDialogSpec& dialog)
{
    asked.push_back(dialog);
    if (answers.empty())
        return {};
    QString next = answers.front();
    answers.pop_front();
    return next;
}

Harness::Harness()
{
    auto fake = std::make_unique<FakeDialogs>();
    dialogs = fake.get();
    form = std::make_unique<MainWindow>(std::move(fake));
}

QString Harness::text(const char* name) const
{
    if (auto* label = find<QLabel>(name))
        return label->text();
    if (auto* button = find<QAbstractButton>(name))
        return button->text();
    throw std::runtime_error(std::string("no control ") + name);
}

bool Harness::checked(const char* name) const
{
    return find<QCheckBox>(name)->isChecked();
}

void Harness::choose(const std::string& path, const char* buttonName)
{
    // Queued first, because the click runs the form's handler before it returns.
    dialogs->answers.push_back(QString::fromLocal8Bit(path.c_str()));
    click(buttonName);
}

void Harness::click(const char* buttonName)
{
    auto* button = find<QAbstractButton>(buttonName);
    if (button == nullptr)
        throw std::runtime_error(std::string("no button ") + buttonName);
    button->click();
}
