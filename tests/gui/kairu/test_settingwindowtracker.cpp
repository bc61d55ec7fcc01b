#include "AppFixture.h"
#include "SettingPageDriver.h"
#include "app/design/types/ToastQueue.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/DSToggle.h"
#include "gui/guards/SettingWindowTracker.h"
#include "gui/kairu/App.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// The window tracker's page as the user reaches it from the Settings screen, over the app's real state:
// the switch, composing rules with the button and Ctrl+Return, the list's selection, Delete, the row's
// button and dropping dragged rows.
class TestSettingWindowTracker : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingPageDriver> m_driver;

    SettingWindowTracker* open()
    {
        m_driver = std::make_unique<SettingPageDriver>();
        QWidget* frame = m_driver->open(PreferenceMenu::WindowTracker);
        if (!frame)
            return nullptr;
        auto* page = qobject_cast<SettingWindowTracker*>(frame);
        if (!page)
            page = frame->findChild<SettingWindowTracker*>();
        return page;
    }
    AppState& state() const { return *m_driver->app().appState(); }
    QStringList keywords() const
    {
        QStringList out;
        for (const WindowTrackerCombination& rule : state().windowTrackers())
            out.append(rule.keyword);
        return out;
    }
    void addRules(SettingWindowTracker* page, const QStringList& words)
    {
        for (const QString& word : words) {
            page->model().setWindowTitle(word);
            page->model().handleSubmit();
        }
        m_driver->settle();
    }
    QStringList toasts() const
    {
        QStringList out;
        for (const ToastMessage& toast : m_driver->app().mainToastQueue().messages())
            out.append(toast.message.source());
        return out;
    }

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void cleanup() { m_driver.reset(); }

    void reachedFromSettings()
    {
        SettingWindowTracker* page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        QVERIFY(page->keywordField());
        QVERIFY(page->intentionInput());
        // The stand-in desktop has no window list: the page says so where the switch is.
        QVERIFY(page->unavailableRow() && page->unavailableRow()->isVisible());
        QVERIFY(!state().enableWindowTracker());
        QVERIFY(m_driver->click(page->enableToggle()->toggle()));
        QVERIFY(state().enableWindowTracker());
    }

    void addingWithTheButtonAndCtrlReturn()
    {
        SettingWindowTracker* page = open();
        QVERIFY(page);
        QLineEdit* keyword = page->keywordField();
        QVERIFY(keyword);
        // Blank: refused, the cursor back in the keyword field.
        QVERIFY(m_driver->click(keyword));
        QTest::keyClicks(keyword, QStringLiteral("   "));
        QVERIFY(m_driver->click(page->addButton()));
        QVERIFY(keywords().isEmpty());
        QVERIFY(toasts().contains(QStringLiteral("$keyword_cant_be_empty")));
        QTRY_VERIFY(keyword->hasFocus());

        keyword->selectAll();
        QTest::keyClicks(keyword, QStringLiteral("Mail"));
        QVERIFY(m_driver->click(page->addButton()));
        QCOMPARE(keywords(), QStringList{"Mail"});
        QVERIFY(keyword->text().isEmpty());
        QTRY_VERIFY(keyword->hasFocus());

        QTest::keyClicks(keyword, QStringLiteral("Docs"));
        QTest::keyClick(keyword, Qt::Key_Return, Qt::ControlModifier);
        m_driver->settle();
        QCOMPARE(keywords(), (QStringList{"Mail", "Docs"}));
        QVERIFY(toasts().contains(QStringLiteral("$window_tracker_added")));
        QCOMPARE(page->list()->count(), 2);
    }

    void deletingBySelectionAndByRow()
    {
        SettingWindowTracker* page = open();
        QVERIFY(page);
        addRules(page, {"a", "b", "c", "d", "e"});
        QListWidget* list = page->list();
        QCOMPARE(list->count(), 5);
        for (int row : {0, 2, 3})
            list->item(row)->setSelected(true);
        m_driver->settle();
        QCOMPARE(page->model().selectedItem().size(), 3);
        QCOMPARE(page->ruleRow(2)->variant(), SettingItemVariant::Selected);
        QCOMPARE(page->ruleRow(1)->variant(), SettingItemVariant::Base);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        m_driver->settle();
        QCOMPARE(keywords(), (QStringList{"b", "e"}));
        QVERIFY(page->model().selectedItem().isEmpty());

        QVERIFY(m_driver->click(page->removeButton(1)));
        QCOMPARE(keywords(), QStringList{"b"});
        QCOMPARE(list->count(), 1);
    }

    void droppingTheLastRuleOnTheTop()
    {
        SettingWindowTracker* page = open();
        QVERIFY(page);
        addRules(page, {"a", "b", "c", "d"});
        QListWidget* list = page->list();
        list->item(3)->setSelected(true);
        m_driver->settle();
        std::unique_ptr<QMimeData> mime(list->model()->mimeData({list->model()->index(3, 0)}));
        const QPoint top = list->visualItemRect(list->item(0)).topLeft() + QPoint(10, 2);
        QDropEvent drop(top, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
        m_driver->settle();
        QCOMPARE(keywords(), (QStringList{"d", "a", "b", "c"}));
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), state().windowTrackers().first().id);
    }

    void screenshots()
    {
        SettingWindowTracker* page = open();
        QVERIFY(page);
        addRules(page, {"Mail", "Docs", "Terminal"});
        page->list()->item(1)->setSelected(true);
        m_driver->settle();
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(page, appearance);
            m_driver->settle();
            saveScreenshot(*page, u"page"_qs);
        }
    }
};

QTEST_MAIN(TestSettingWindowTracker)
#include "test_settingwindowtracker.moc"
