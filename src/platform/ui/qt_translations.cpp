#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {
namespace {

// The frame's caption with a maximised child keeps the program's own form "frame - [child]",
// which Qt's Finnish would write with a dash.
class ProgramForms : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "QMdiSubWindow") == 0 && qstrcmp(sourceText, "%1 - [%2]") == 0)
            return QString::fromLatin1(sourceText);
        return {};
    }

    bool isEmpty() const override { return false; }
};

}  // namespace

bool loadQtTranslations(const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!translator->load(QLocale(QLocale::Finnish, QLocale::Finland), QStringLiteral("qtbase"), QStringLiteral("_"),
                          from)
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(new ProgramForms(QCoreApplication::instance()));
    return true;
}

}  // namespace ui
