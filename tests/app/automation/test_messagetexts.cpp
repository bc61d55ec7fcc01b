// What scripts and the intents' callers read: every message key of the intents, the links and the timer
// commands they drive has an English text in the shipped table, so no caller ever gets a raw "$" key.
#include "app/engine/SessionState.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/model/Localization.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// The message keys written as whole literals in the folder's sources, each with the first place it is used;
// comment lines are left out.
QMap<QString, QString> messageKeysIn(const QString& folder)
{
    static const QRegularExpression literal(
        QStringLiteral(R"re("(\$[a-z][A-Za-z0-9_]*(?: %(?:[0-9]+|@|lld|d))*)")re"));
    QMap<QString, QString> keys;
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int number = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++number;
            const QString code = line.trimmed();
            if (code.startsWith(u"//") || code.startsWith(u"*") || code.startsWith(u"/*"))
                continue;
            for (auto match = literal.globalMatch(line); match.hasNext();) {
                const QString key = match.next().captured(1);
                if (!keys.contains(key))
                    keys.insert(key, QStringLiteral("%1:%2").arg(path).arg(number));
            }
        }
    }
    return keys;
}

} // namespace

class TestMessageTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }

    void everyKeyHasItsText_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("intents and links") << QStringLiteral("app/automation");
        QTest::newRow("the timer they drive") << QStringLiteral("app/engine");
    }

    void everyKeyHasItsText()
    {
        QFETCH(QString, folder);
        const QString source = qEnvironmentVariable("KAIRU_SOURCE_DIR");
        if (source.isEmpty())
            QSKIP("KAIRU_SOURCE_DIR is not set (ctest sets it)");
        const QMap<QString, QString> keys = messageKeysIn(source + u'/' + folder);
        QVERIFY2(!keys.isEmpty(), qPrintable(u"no message keys found under "_qs + folder));
        QStringList untranslated;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            if (localizedString(it.key()) == it.key())
                untranslated << it.key() + u" (" + it.value() + u')';
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u"\n"_qs)));
    }

    // The refusal a script gets names the state in words, whatever the state.
    void refusalsAreWords_data()
    {
        QTest::addColumn<SessionState>("state");
        for (int i = int(SessionState::onboarding); i <= int(SessionState::onboarding_reminder); ++i)
            QTest::newRow(qPrintable(toString(SessionState(i)))) << SessionState(i);
    }

    void refusalsAreWords()
    {
        QFETCH(SessionState, state);
        const QString text = SessionTimerService::invalidActionError(state).errorDescription();
        QVERIFY2(!text.contains(u'$'), qPrintable(text));
        QVERIFY2(text.endsWith(localizedString(state)), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestMessageTexts)
#include "test_messagetexts.moc"
