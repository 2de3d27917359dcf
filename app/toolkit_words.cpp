#include "app/toolkit_words.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

bool useToolkitWords(const std::string& language)
{
    // One translator for the whole run, owned by the application.
    static QTranslator* installed = nullptr;
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (language.empty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "pt_BR" finds qtbase_pt_BR.qm, then qtbase_pt.qm.
    const QLocale locale(QString::fromStdString(language));
    if (!translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}
