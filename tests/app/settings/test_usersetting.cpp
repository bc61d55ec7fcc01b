/*
 * Pins down how the user settings are stored, compared and diffed. UserSetting is the full record,
 * in which a value is needed for every field, while UserSettingOptional is an overlay whose fields
 * may be unset. The tests move values between the two with toOptional(), through JSON with the
 * shared encoder and decoder, and through change dictionaries made by diffed() and applied by
 * apply(). One field, enableSessionAppBlocker, is stored under a key that differs from its name,
 * so several tests follow it through each of these paths.
 */
#include "app/model/diff/Diffable.h"
#include "app/settings/types/UserSetting.h"
#include "app/settings/types/UserSettingOptional.h"

#include <QTest>

using namespace kairu;

namespace {

// The stored keys, as other devices and earlier versions write them.
const QStringList storedKeys = {"session_duration",
                                "short_rest_duration",
                                "long_rest_duration",
                                "long_rest_if_focus_duration_more_than",
                                "total_breath",
                                "enable_ending_soon_notification",
                                "ending_soon_duration",
                                "play_ending_soon",
                                "enable_session_presence",
                                "session_presence_duration",
                                "enable_session_end_overflow",
                                "session_end_overflow_duration",
                                "enable_session_pause_overflow",
                                "session_pause_overflow_duration",
                                "enable_break_end_overflow",
                                "break_end_overflow_duration",
                                "enable_session_website_blocker",
                                "session_website_blocker_type",
                                "session_website_to_allow",
                                "session_website_to_deny",
                                "enable_break_website_blocker",
                                "also_break_website_blocker_on_session_end",
                                "break_website_blocker_type",
                                "break_website_to_allow",
                                "break_website_to_deny",
                                "enable_kairu_app_blocker",
                                "session_bundle_identifiers_to_block",
                                "enable_break_app_blocker",
                                "also_break_app_blocker_on_session_end",
                                "break_bundle_identifiers_to_block",
                                "enable_session_ios_distraction_blocker",
                                "session_ios_distraction_blocker",
                                "enable_break_ios_distraction_blocker",
                                "break_ios_distraction_blocker"};

// A failed encode ends the process through qFatal(), so a test can't mistake it for an empty
// object. QVERIFY doesn't fit here because it leaves the function with a plain return, and this
// one returns a value.
QJsonObject encodedObject(const auto& value)
{
    auto json = encoder().encodeValue(value);
    if (!json)
        qFatal("encode failed: %s", qPrintable(json.error().localizedDescription()));
    return json->toObject();
}

// Hands back the result unopened, because many callers expect the decode to fail. T can't be
// deduced from the argument, so the caller names it.
template <typename T> JsonResult<T> decodeObject(const QJsonObject& object)
{
    return decoder().decodeValue<T>(object);
}

} // namespace

class TestUserSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtInValues()
    {
        // Default construction alone must give these values, without a call to
        // userDefaultSetting().
        const UserSetting s;
        QCOMPARE(s.sessionDuration, 25);
        QCOMPARE(s.shortRestDuration, 5);
        QCOMPARE(s.longRestDuration, 20);
        QCOMPARE(s.longRestIfFocusDurationMoreThan, 90);
        QCOMPARE(s.totalBreath, 1);
        QVERIFY(s.enableEndingSoonNotification && s.playEndingSoon);
        QCOMPARE(s.endingSoonDuration, 2);
        QVERIFY(!s.enableSessionPresence);
        QCOMPARE(s.sessionPresenceDuration, 10);
        QVERIFY(s.enableSessionEndOverflow && s.enableSessionPauseOverflow && s.enableBreakEndOverflow);
        QCOMPARE(s.sessionEndOverflowDuration, 10);
        QCOMPARE(s.sessionPauseOverflowDuration, 10);
        QCOMPARE(s.breakEndOverflowDuration, 10);
        QVERIFY(!s.enableSessionWebsiteBlocker && !s.enableBreakWebsiteBlocker &&
                !s.enableSessionAppBlocker && !s.enableBreakAppBlocker &&
                !s.alsoBreakWebsiteBlockerOnSessionEnd && !s.alsoBreakAppBlockerOnSessionEnd);
        QVERIFY(s.sessionWebsiteBlockerType == WebsiteBlockerType::DenyList);
        QVERIFY(s.breakWebsiteBlockerType == WebsiteBlockerType::DenyList);
        QVERIFY(s.sessionWebsiteToAllow.isEmpty() && s.breakWebsiteToDeny.isEmpty());
        QVERIFY(s.sessionBundleIdentifiersToBlock.isEmpty() && s.breakBundleIdentifiersToBlock.isEmpty());
        const QJsonObject onlyEmptyKey{{QString(), true}};
        QCOMPARE(s.sessionIosDistractionBlocker, onlyEmptyKey);
        QCOMPARE(s.breakIosDistractionBlocker, onlyEmptyKey);
        // Ties the separate sources of defaults together: the default record, turned into an
        // overlay, must equal the default overlay. A default changed in only one of them fails
        // here.
        QVERIFY(userDefaultSetting().toOptional() == userDefaultSettingOptional());
    }

    void storedKeysAreThePartsKeys()
    {
        QStringList keys = encodedObject(UserSetting()).keys();
        QStringList expected = storedKeys;
        // Both lists are sorted so that only their content counts. The comparison then fails for a
        // missing key as well as for an extra one, so a new stored field also needs an entry in
        // storedKeys.
        keys.sort();
        expected.sort();
        QCOMPARE(keys, expected);
        // Without the snake-case conversion the odd field still writes its stored key.
        const QJsonObject camel = JSONEncoder().encodeValue(UserSetting())->toObject();
        // The field's own key is enableKairuAppBlocker, and the snake-case conversion turns that
        // into enable_kairu_app_blocker. Renaming the key would lose the stored value under either
        // strategy.
        QVERIFY(camel.contains("enableKairuAppBlocker"));
        QVERIFY(!camel.contains("enableSessionAppBlocker"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("snakeCase");
        QTest::newRow("snake case") << true;
        QTest::newRow("field names") << false;
    }
    void roundTrip()
    {
        QFETCH(bool, snakeCase);
        // The encoder and the decoder must use the same strategy, or the record's keys would not
        // be found again and the strict decode would fail.
        const KeyCoding keys = snakeCase ? KeyCoding::snakeCase : KeyCoding::useDefaultKeys;
        // The values are picked to show unwanted changes: spaces and blank lines in the site list
        // must not be trimmed, and the nested camelKey must come back as written even when the
        // field names are converted to snake case.
        UserSetting s{.sessionDuration = 50,
                      .sessionWebsiteBlockerType = WebsiteBlockerType::AllowList,
                      .sessionWebsiteToAllow = "a.example\n b.example \n\n",
                      .enableSessionAppBlocker = true,
                      .sessionBundleIdentifiersToBlock = {"org.one", "org.two"},
                      .breakIosDistractionBlocker = QJsonObject{{"camelKey", QJsonArray{1, "x"}}}};
        JSONEncoder enc;
        enc.keyEncodingStrategy = keys;
        JSONDecoder dec;
        dec.keyDecodingStrategy = keys;
        const auto back = dec.decode<UserSetting>(*enc.encode(s));
        QVERIFY2(back.has_value(), back ? "" : qPrintable(back.error().localizedDescription()));
        // The records are compared as overlays, which covers the fields left at their defaults
        // too.
        QVERIFY(back->toOptional() == s.toOptional());
        QCOMPARE(back->sessionWebsiteToAllow, QString("a.example\n b.example \n\n"));
        QCOMPARE(back->breakIosDistractionBlocker.value("camelKey"), QJsonValue(QJsonArray{1, "x"}));
    }

    void recordDecodeIsStrict_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("asNull");
        // Each of the 34 stored keys gives two rows, 68 in all, so a field that silently fell back
        // to a default would be named by its row.
        for (const QString& key : storedKeys) {
            QTest::addRow("%s missing", qPrintable(key)) << key << false;
            QTest::addRow("%s null", qPrintable(key)) << key << true;
        }
    }
    void recordDecodeIsStrict()
    {
        QFETCH(QString, key);
        QFETCH(bool, asNull);
        // Starting from a complete object makes the one removed or nulled key the only possible
        // cause of the failure. Null counts as missing for the record, while the overlay reads it
        // as unset.
        QJsonObject object = encodedObject(UserSetting());
        if (asNull)
            object.insert(key, QJsonValue::Null);
        else
            object.remove(key);
        QVERIFY(!decodeObject<UserSetting>(object).has_value());
    }

    void blockerTypeSpelling_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("AllowList") << "AllowList" << true;
        QTest::newRow("DenyList") << "DenyList" << true;
        // Matching is exact: neither a change of case nor a snake-case form is accepted, although
        // the keys themselves are in snake case.
        QTest::newRow("lower case") << "allowlist" << false;
        QTest::newRow("snake case") << "allow_list" << false;
        QTest::newRow("empty") << "" << false;
    }
    void blockerTypeSpelling()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QJsonObject object = encodedObject(UserSetting());
        object.insert("break_website_blocker_type", text);
        QCOMPARE(decodeObject<UserSetting>(object).has_value(), reads);
        // An overlay may leave the field out, but a text it can't read is still an error and does
        // not become an unset field.
        QCOMPARE(
            decodeObject<UserSettingOptional>(QJsonObject{{"break_website_blocker_type", text}}).has_value(),
            reads);
        // Only a successful decode has a value to look into. Writing the type back must give the
        // same spelling that was read.
        if (reads)
            QCOMPARE(toString(decodeObject<UserSetting>(object)->breakWebsiteBlockerType), text);
    }

    void unknownKeyIgnoredWrongTypeFails()
    {
        QJsonObject object = encodedObject(UserSetting());
        // The extra key stays in the object for the next check, but as it has just been shown to
        // be harmless, the failure there comes from the wrong type.
        object.insert("no_such_setting", 1);
        QVERIFY(decodeObject<UserSetting>(object).has_value());
        // The text "25" is not converted to the number 25.
        object.insert("session_duration", "25");
        QVERIFY(!decodeObject<UserSetting>(object).has_value());
        // JSON true is not taken as the number 1, and below, 2.5 is not cut down to 2. The overlay
        // is as strict about types as the record.
        QVERIFY(!decodeObject<UserSettingOptional>(QJsonObject{{"total_breath", true}}).has_value());
        QVERIFY(!decodeObject<UserSettingOptional>(QJsonObject{{"session_duration", 2.5}}).has_value());
    }

    // The app blocker's switch is stored as "enable_kairu_app_blocker"; a value that arrives under the
    // field's own name is still read, and the stored key wins when both are there.
    void appBlockerKey_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("stored key") << QJsonObject{{"enable_kairu_app_blocker", true}} << std::optional(true);
        QTest::newRow("field name, snake")
            << QJsonObject{{"enable_session_app_blocker", true}} << std::optional(true);
        QTest::newRow("field name, camel")
            << QJsonObject{{"enableSessionAppBlocker", true}} << std::optional(true);
        QTest::newRow("stored key, camel")
            << QJsonObject{{"enableKairuAppBlocker", true}} << std::optional(true);
        QTest::newRow("both: stored key wins")
            << QJsonObject{{"enable_kairu_app_blocker", false}, {"enable_session_app_blocker", true}}
            << std::optional(false);
        // A null under the stored key counts as not there, so the value is taken from the field's
        // name. Only a real value, even false as in the row above, wins over it.
        QTest::newRow("stored key null, field name set")
            << QJsonObject{{"enable_kairu_app_blocker", QJsonValue::Null},
                           {"enable_session_app_blocker", true}}
            << std::optional(true);
        // With neither key the overlay decodes with the field unset, while the full record fails
        // to decode.
        QTest::newRow("neither") << QJsonObject{} << std::optional<bool>();
    }
    void appBlockerKey()
    {
        QFETCH(QJsonObject, object);
        QFETCH(std::optional<bool>, expected);
        const auto overlay = decodeObject<UserSettingOptional>(object);
        QVERIFY(overlay.has_value());
        QCOMPARE(overlay->enableSessionAppBlocker, expected);

        // Repeats the row on a full record. The stored key is taken out first, since the encoder
        // wrote it and it would win over a value given under the field's name.
        QJsonObject full = encodedObject(UserSetting());
        full.remove("enable_kairu_app_blocker");
        for (auto it = object.begin(); it != object.end(); ++it)
            full.insert(it.key(), it.value());
        const auto record = decodeObject<UserSetting>(full);
        // The record needs the switch from one key or the other, so it decodes exactly when the
        // row expects a value.
        QCOMPARE(record.has_value(), expected.has_value());
        if (record)
            QCOMPARE(record->enableSessionAppBlocker, *expected);
    }

    void overlayJson()
    {
        // Unset fields are left out of the JSON and not written as null, so an empty overlay gives
        // an object without keys.
        QCOMPARE(encodedObject(UserSettingOptional()), QJsonObject());
        QVERIFY(*decodeObject<UserSettingOptional>(QJsonObject()) == UserSettingOptional());

        const UserSettingOptional only{.sessionDuration = 50};
        QCOMPARE(encodedObject(only), (QJsonObject{{"session_duration", 50}}));
        // The other 33 keys are set to null, and the result must equal the overlay that has only
        // the session duration.
        QJsonObject withNulls{{"session_duration", 50}};
        for (const QString& key : storedKeys)
            if (key != "session_duration")
                withNulls.insert(key, QJsonValue::Null);
        QVERIFY(*decodeObject<UserSettingOptional>(withNulls) == only);
    }

    void overlayEquality_data()
    {
        QTest::addColumn<UserSettingOptional>("a");
        QTest::addColumn<UserSettingOptional>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("both empty") << UserSettingOptional() << UserSettingOptional() << true;
        // Unset and 25 lead to the same session length through the fallback, yet they are
        // different overlays: one states a value and the other leaves it open.
        QTest::newRow("set to the built-in value vs unset")
            << UserSettingOptional{.sessionDuration = 25} << UserSettingOptional() << false;
        // The first text has one code point for the accented letter, the second a plain e followed
        // by a combining accent. They are canonically equivalent and must compare equal, which
        // QString's own == would not give.
        QTest::newRow("composed vs decomposed text")
            << UserSettingOptional{.sessionWebsiteToDeny = QString::fromUtf8("caf\u00e9.example")}
            << UserSettingOptional{.sessionWebsiteToDeny = QString::fromUtf8("cafe\u0301.example")} << true;
        // List order counts, so the same two identifiers swapped make a different overlay.
        QTest::newRow("lists in another order")
            << UserSettingOptional{.sessionBundleIdentifiersToBlock = QStringList{"a", "b"}}
            << UserSettingOptional{.sessionBundleIdentifiersToBlock = QStringList{"b", "a"}} << false;
        QTest::newRow("objects with other values")
            << UserSettingOptional{.sessionIosDistractionBlocker = QJsonObject{{"", true}}}
            << UserSettingOptional{.sessionIosDistractionBlocker = QJsonObject{{"", false}}} << false;
        // Everything but breakIosDistractionBlocker is equal, so a comparison that stopped before
        // this field would wrongly report a match.
        QTest::newRow("last field differs") << userDefaultSettingOptional() << [] {
            auto o = userDefaultSettingOptional();
            o.breakIosDistractionBlocker = QJsonObject();
            return o;
        }() << false;
    }
    void overlayEquality()
    {
        QFETCH(UserSettingOptional, a);
        QFETCH(UserSettingOptional, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Checked in both directions, so that equality can't depend on which side holds the unset
        // field.
        QCOMPARE(b == a, equal);
    }

    void fallback()
    {
        const UserSettingOptional empty;
        // The member pointer picks the field, and the result is the plain value, taken here from
        // the built-in settings because the overlay has none.
        QCOMPARE(empty.fallbackToSystemDefaultValueIfNotExist(&UserSettingOptional::sessionDuration), 25);
        QCOMPARE(empty.fallbackToSystemDefaultValueIfNotExist(&UserSettingOptional::playEndingSoon), true);
        QVERIFY(empty.fallbackToSystemDefaultValueIfNotExist(&UserSettingOptional::breakWebsiteBlockerType) ==
                WebsiteBlockerType::DenyList);
        QCOMPARE(empty.fallbackToSystemDefaultValueIfNotExist(
                     &UserSettingOptional::sessionBundleIdentifiersToBlock),
                 QStringList());
        // Zero and false are set values and must be returned as they are. A fallback that tested
        // the value instead of its presence would give 25 and true.
        const UserSettingOptional set{.sessionDuration = 0, .playEndingSoon = false};
        QCOMPARE(set.fallbackToSystemDefaultValueIfNotExist(&UserSettingOptional::sessionDuration), 0);
        QCOMPARE(set.fallbackToSystemDefaultValueIfNotExist(&UserSettingOptional::playEndingSoon), false);
    }

    void toOptionalCarriesEveryField()
    {
        const UserSetting record{.longRestDuration = 33,
                                 .enableBreakEndOverflow = false,
                                 .breakWebsiteToDeny = "x.example",
                                 .enableSessionAppBlocker = true,
                                 .breakBundleIdentifiersToBlock = {"org.x"}};
        const UserSettingOptional overlay = record.toOptional();
        QCOMPARE(overlay.fallbackToSystemDefaultValueIfNotExist(&UserSettingOptional::longRestDuration), 33);
        QCOMPARE(overlay.enableBreakEndOverflow, std::optional(false));
        QCOMPARE(overlay.breakWebsiteToDeny, std::optional<QString>("x.example"));
        QCOMPARE(overlay.enableSessionAppBlocker, std::optional(true));
        QCOMPARE(overlay.breakBundleIdentifiersToBlock, std::optional(QStringList{"org.x"}));
        // The overlay's JSON omits unset fields, so it can equal the record's 34 keys only if
        // toOptional() carried every one of them, including those not checked above.
        QCOMPARE(encodedObject(overlay), encodedObject(record));
        QVERIFY(!(overlay == userDefaultSettingOptional()));
    }

    void changeDiffsUseStoredKeys()
    {
        const UserSettingOptional before{.sessionDuration = 25};
        const UserSettingOptional after{.sessionDuration = 50, .enableSessionAppBlocker = true};
        // The new value comes first and the old one second. Going from 25 and unset to 50 and true
        // gives two entries, and fields that are unset on both sides give none.
        const ChangeDictionary changes = diffed(after, before);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.value("session_duration"), std::optional(QJsonValue(50)));
        QCOMPARE(changes.value("enable_kairu_app_blocker"), std::optional(QJsonValue(true)));
        // Applied back, the change lands in the field even though its key differs from the field's name.
        const UserSettingOptional applied = apply(before, changes);
        QVERIFY(applied == after);
        // No difference gives an empty dictionary, not entries that repeat the current values.
        QVERIFY(diffed(after, after).isEmpty());
    }

    void typedDiff()
    {
        QVERIFY(userDefaultSetting().diff(userDefaultSettingOptional()).isNone());
        // Only the session duration, 25 on both sides, matches. The remaining 33 of the 34 fields
        // are set here and unset in the argument, which counts as a change.
        const auto result = userDefaultSetting().diff(UserSettingOptional{.sessionDuration = 25});
        QVERIFY(result.isResult()); // every other field of the argument is unset
        QCOMPARE(result.result().changedKeyPaths.size(), 33);
        // The direction is the reverse of diffed(): the argument holds the new values, so the
        // difference carries its 3. The changed paths are field names such as totalBreath, not
        // stored keys.
        const auto one = UserSettingOptional().diff(UserSettingOptional{.totalBreath = 3});
        QVERIFY(one.isResult());
        QCOMPARE(one.result().changedKeyPaths, QStringList{"totalBreath"});
        QCOMPARE(one.result().difference.totalBreath, std::optional<qint64>(3));
    }

    void fieldNameOfKeyPath()
    {
        // The name is that of the C++ field, even for the field whose stored key differs, so it
        // can't be used to look up a change made by diffed().
        QCOMPARE(fieldName(&UserSettingOptional::enableSessionAppBlocker),
                 QString("enableSessionAppBlocker"));
        QCOMPARE(fieldName(&UserSettingOptional::breakIosDistractionBlocker),
                 QString("breakIosDistractionBlocker"));
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT is included at the
// end, after the class it refers to. The guiless main runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestUserSetting)
#include "test_usersetting.moc"
