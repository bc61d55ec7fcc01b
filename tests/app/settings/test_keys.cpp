#include "app/settings/KairuTheme.h"
#include "app/settings/PrefKey.h"
#include "app/settings/ShowSuggestionVariant.h"
#include "app/settings/SoundExtension.h"
#include "app/settings/UserDefaultPrefKey.h"
#include "app/settings/WhenMacGoesToSleepVariant.h"
#include "platform/codable/Json.h"

#include <QSet>
#include <QtTest>

using namespace kairu;

class TestKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogue()
    {
        const QList<UserDefaultPrefKey> keys = enumAllCases<UserDefaultPrefKey>();
        QCOMPARE(keys.size(), 84);
        QCOMPARE(toString(keys.first()), QStringLiteral("initialized"));
        QCOMPARE(toString(keys.last()), QStringLiteral("showiOSDownloadPopup"));
        QSet<QString> texts;
        for (UserDefaultPrefKey key : keys)
            texts.insert(toString(key));
        QCOMPARE(texts.size(), 84); // no key is used twice
    }

    void rawValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefKey");
        QTest::addColumn<bool>("isCase");
        QTest::newRow("access token") << "__KAIRU__accessToken" << QString(PrefKey::accessToken) << true;
        QTest::newRow("refresh token") << "__KAIRU__refreshToken" << QString(PrefKey::refreshToken) << true;
        QTest::newRow("feature flags") << "featureFlag" << QString(PrefKey::featureFlag) << true;
        QTest::newRow("case name") << "minimizeWindowAfterSessionStarts"
                                   << QString(PrefKey::minimizeWindowAfterSessionStarts) << true;
        QTest::newRow("case name of the tokens is no key") << "accessToken" << QString() << false;
        QTest::newRow("other case") << "Initialized" << QString() << false;
    }

    void rawValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, prefKey);
        QFETCH(bool, isCase);
        const auto key = UserDefaultPrefKeyFromString(text);
        QCOMPARE(key.has_value(), isCase);
        if (key) {
            QCOMPARE(toString(*key), text);
            QCOMPARE(prefKey, text);
        }
    }

    void optionRawValues()
    {
        QCOMPARE(KairuThemeFromString(u"Light"), std::nullopt);
        QCOMPARE(displayedText(KairuTheme::light), QStringLiteral("Light"));
        QCOMPARE(ShowSuggestionVariantFromString(u"all"), std::nullopt);
        QCOMPARE(id(ShowSuggestionVariant::ActiveProject), QStringLiteral("ActiveProject"));
        QCOMPARE(displayedString(WhenMacGoesToSleepVariant::AbandonSession),
                 QStringLiteral("$abandon_session"));
        QCOMPARE(toJSON(WhenMacGoesToSleepVariant::FinishSession), QStringLiteral("\"FinishSession\""));
        QCOMPARE(SoundExtensionFromString(u"mp3"), std::optional(SoundExtension::mp3));
        QCOMPARE(enumAllCases<KairuTheme>().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestKeys)
#include "test_keys.moc"
