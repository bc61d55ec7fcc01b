/*
 * Looks up user-visible texts by key in Qt's id-based translations and fills numbered
 * placeholders. Every lookup ends in localizedString, which asks the translators installed at that
 * moment, so installTranslations has to run before the first text is needed.
 */
#include "app/model/Localization.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace kairu {

QString localizedString(const QString& key)
{
    const QByteArray id = key.toUtf8();
    return qtTrId(id.constData());
}

QString localized(const QString& key, const QStringList& arguments)
{
    const QString format = localizedString(key);
    QString out;
    out.reserve(format.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size() && format[i + 1].isDigit()) {
            qsizetype j = i + 1;
            int number = 0;
            // The bound stops the number from overflowing: "%1234" is read as 123 and the 4 stays
            // text. All digits up to there count, so "%12" with three arguments is not %1 followed
            // by a 2; it is copied unchanged.
            while (j < format.size() && format[j].isDigit() && number < 100)
                number = number * 10 + format[j++].digitValue();
            if (number >= 1 && number <= arguments.size()) {
                out += arguments[number - 1];
                // Stands on the last digit read, because the loop's own increment steps past it.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString& undoString()
{
    // Translated on the first call and then kept, so a translator installed later does not change
    // it.
    static QString text = QStringLiteral("\u21A9 ") + localizedString(QStringLiteral("$undo_action"));
    return text;
}

bool installTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    // The desktop session's language (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG), else English.
    if (!translator->load(QLocale(), QStringLiteral("kairu"), QStringLiteral("_"),
                          QStringLiteral(":/i18n")) &&
        !translator->load(QStringLiteral(":/i18n/kairu_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace kairu
