#include "AppFixture.h"
#include "SettingPageDriver.h"
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/main/types/SheetType.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/DSToggle.h"
#include "gui/guards/SettingWindowTracker.h"
#include "gui/kairu/App.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QPointer>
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
        // Tall enough for the list to show every rule the tests add.
        m_driver->window().resize(1100, 900);
        m_driver->settle();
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
        const auto& events = m_driver->d->f.usage->events;
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().first, QStringLiteral("SetWindowTracker"));
        QCOMPARE(events.last().second, (QVariantMap{{QStringLiteral("enabled"), true}}));

        // The category row opens the category list; its pick becomes the new rule's category.
        QVERIFY(m_driver->click(page->categoryRow()));
        QVERIFY(state().sheet());
        QCOMPARE(state().sheet()->kind(), SheetType::Kind::projectList);
        Project picked;
        picked.id = QStringLiteral("reading");
        picked.title = QStringLiteral("Reading");
        state().sheet()->payload<SheetType::ProjectList>()->action(picked);
        QCOMPARE(page->model().project().id, picked.id);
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
        // Clicked on the rows, with Ctrl for the second and third.
        QWidget& window = m_driver->window();
        for (const int row : {0, 2, 3}) {
            const QPoint center = list->visualItemRect(list->item(row)).center();
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton,
                              row ? Qt::ControlModifier : Qt::NoModifier,
                              list->viewport()->mapTo(&window, center));
            m_driver->settle();
        }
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

    // The press that selects a row leaves the row under the pointer in place, or a drag starting from it
    // would be lost; the row shows its selection once the pointer lets go.
    void aPressedRowStaysForItsDrag()
    {
        SettingWindowTracker* page = open();
        QVERIFY(page);
        addRules(page, {"a", "b", "c", "d"});
        QListWidget* list = page->list();
        QWidget& window = m_driver->window();
        const QPoint at = list->viewport()->mapTo(&window, list->visualItemRect(list->item(3)).center());
        const QPointer<SettingAnyItem> pressed = page->ruleRow(3);
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
        m_driver->settle();
        QCOMPARE(page->model().selectedItem(), QSet<QString>{state().windowTrackers().last().id});
        QVERIFY(pressed);
        QCOMPARE(page->ruleRow(3), pressed.data());
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
        m_driver->settle();
        QCOMPARE(page->ruleRow(3)->variant(), SettingItemVariant::Selected);
        QCOMPARE(page->ruleRow(2)->variant(), SettingItemVariant::Base);
    }

    // A selected row's intention is white on the selection in both appearances, also after a switch while
    // the page is shown; an unselected one is black in the light.
    void screenshots()
    {
        SettingWindowTracker* page = open();
        QVERIFY(page);
        const QList<std::pair<QString, QString>> rules{
            {"Mail", "answer mail"}, {"Docs", "write the report"}, {"Terminal", ""}};
        for (const auto& [keyword, intention] : rules) {
            page->model().setWindowTitle(keyword);
            page->model().setIntention(intention);
            page->model().handleSubmit();
        }
        m_driver->settle();
        page->list()->item(1)->setSelected(true);
        m_driver->settle();
        const auto labelColor = [page](int row) {
            auto* label = page->ruleRow(row)->content()->findChild<ui::Text*>();
            return label ? ui::color(label->textStyle().color, label) : QColor();
        };
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(page, appearance);
            m_driver->settle();
            const QColor selected =
                appearance == ui::Appearance::light ? DSWhite().resolved(false) : QColor(Qt::white);
            QCOMPARE(labelColor(1), selected);
            saveScreenshot(*page, u"page"_qs);
        }
        ui::Theme::forceAppearance(page, ui::Appearance::light);
        m_driver->settle();
        QCOMPARE(labelColor(0), ui::color(DSBlack(), page));
    }
};

// The app's store outlives the test object; the application object must outlive the store.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingWindowTracker test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settingwindowtracker.moc"
