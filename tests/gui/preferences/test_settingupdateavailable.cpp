/*
 * Checks a settings row that announces a newer release, driving it through a real widget page. One
 * test flips the flag in the app state and watches the row's visibility and texts; the other
 * counts how often the callback handed to the row runs on mouse and key input.
 */
#include "app/settings/AppStateFixture.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include "app/model/Localization.h"
#include "gui/design/Actionable.h"
#include "gui/preferences/SettingUpdateAvailable.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

class TestSettingUpdateAvailable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        installTranslations(*QCoreApplication::instance());
    }

    // Nothing while no newer release is known; the row follows the app state both ways.
    void followsTheAppState()
    {
        AppStateFixture app;
        app.make();
        VirtualAnimator animator;
        QWidget page;
        auto* row = new SettingUpdateAvailable(
            *app.appState, animator.animator, [] {}, &page);
        // The page goes up first because isVisible() is false for a child of a hidden parent, so
        // the check below would pass whatever the row did.
        page.show();
        QVERIFY(!row->isVisible());
        app.appState->setIsUpdateAvailable(true);
        QVERIFY(row->isVisible());
        const auto texts = row->findChildren<ui::Text*>();
        // A failed compare leaves the test here, before at() could run past the end of the list.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0)->text(), localizedString(u"$new_update_is_available"_qs));
        QCOMPARE(texts.at(1)->text(), localizedString(u"$new_update_is_available_details"_qs));
        app.appState->setIsUpdateAvailable(false);
        QVERIFY(!row->isVisible());
    }

    // A click, or Return or Space with the focus, asks for the update once each.
    void clickAndKeysAsk()
    {
        AppStateFixture app;
        app.make();
        // Set before the row is built, so the row has to pick up the current value, not just later
        // changes.
        app.appState->setIsUpdateAvailable(true);
        VirtualAnimator animator;
        QWidget page;
        int asked = 0;
        auto* row = new SettingUpdateAvailable(
            *app.appState, animator.animator, [&asked] { ++asked; }, &page);
        row->resize(300, 60);
        page.resize(300, 60);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* item = row->findChild<Actionable*>();
        QVERIFY(item);
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        QCOMPARE(asked, 1);
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Return);
        QTest::keyClick(row, Qt::Key_Space);
        QTest::keyClick(row, Qt::Key_A);
        // One from the click, one each from Return and Space; A adds nothing, otherwise this would
        // be 4.
        QCOMPARE(asked, 3);
    }
};

QTEST_MAIN(TestSettingUpdateAvailable)
#include "test_settingupdateavailable.moc"
