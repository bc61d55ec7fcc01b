// Escape goes to the innermost presentation: a view shown inside a sheet or a modal runs its own Escape
// (a form's close, which may ask before dropping edits) rather than the outer one's, whatever the order the
// bindings were made in; without one of its own, the outer presentation closes.
#include "app/settings/AppStateFixture.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/SheetNavigationWrapper.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;

namespace {

struct Presentations
{
    Presentations()
    {
        test::AppStateFixture::clearDefaults();
        state.make();
    }
    AppState& appState() { return *state.appState; }

    // The view presented innermost: a form in its wrapper, a view with an Escape binding of its own, or a
    // plain view.
    QWidget* inner(const QString& kind)
    {
        auto* content = new QWidget;
        new QVBoxLayout(content);
        content->setMinimumSize(200, 120);
        if (kind == u"form") {
            return new FormSheetNavigationWrapper(
                {time.animator, *theme.theme, appState()},
                {.pageTitle = QStringLiteral("$select_category"),
                 .primaryButton = PrimaryButtonVariant::button(QStringLiteral("$open_changelog"), [] {}),
                 .secondaryButton = std::nullopt,
                 .closeButton = {false, [this] { ran << u"form"_qs; }},
                 .content = content});
        }
        if (kind == u"own") {
            auto* escape = new QPushButton(content);
            // Off only while typing, like the modal's own: it lives where an overlay is shown.
            applyKS(KSModifier::KSEscape, escape, appState(),
                    KSDisableList{KSDisableVariant::inputIsFocused()}, [this] { ran << u"content"_qs; });
        }
        return content;
    }

    // A sheet around `content`, filling the window.
    void sheet(QWidget* content)
    {
        auto* wrapper = new SheetNavigationWrapper(
            time.animator, appState(), [this] { ran << u"sheet"_qs; }, content, &window);
        wrapper->setGeometry(window.rect());
    }

    // A modal over the window around the view `build` makes.
    void modal(std::function<QWidget*()> build)
    {
        kairu::modal(time.animator, appState(), &window,
                     ModalBinding<bool>{[this] { return modalShown; },
                                        [this](bool shown) {
                                            if (!shown)
                                                ran << u"modal"_qs;
                                            modalShown = shown;
                                        }},
                     [build] { return std::unique_ptr<QWidget>(build()); });
    }

    test::AppStateFixture state;
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    test::Host window{QSize(540, 700)};
    bool modalShown = true;
    QStringList ran;
};

} // namespace

class TestEscapeNesting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void innermostFirst_data()
    {
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QString>("inner"); // form, own (a view with its own Escape) or plain
        QTest::addColumn<QString>("runs");
        QTest::newRow("form alone") << "form in sheet"
                                    << "form"
                                    << "form";
        QTest::newRow("view alone, no Escape of its own") << "form in sheet"
                                                          << "plain"
                                                          << "sheet";
        QTest::newRow("form inside a modal") << "form in modal"
                                             << "form"
                                             << "form";
        QTest::newRow("view inside a modal, no Escape of its own") << "form in modal"
                                                                   << "plain"
                                                                   << "modal";
        QTest::newRow("modal inside a sheet, its view with its own Escape") << "modal in sheet"
                                                                            << "own"
                                                                            << "content";
        QTest::newRow("modal inside a sheet, its view without") << "modal in sheet"
                                                                << "plain"
                                                                << "modal";
    }

    void innermostFirst()
    {
        QFETCH(QString, arrangement);
        QFETCH(QString, inner);
        QFETCH(QString, runs);
        Presentations p;
        if (arrangement == u"form in sheet") {
            p.sheet(p.inner(inner));
        } else if (arrangement == u"form in modal") {
            p.modal([&p, inner] { return p.inner(inner); });
        } else {
            p.sheet(new QWidget);
            p.modal([&p, inner] { return p.inner(inner); });
        }
        QVERIFY(test::showActive(p.window));

        QTest::keyClick(&p.window, Qt::Key_Escape);

        QCOMPARE(p.ran, QStringList{runs});
    }
};

QTEST_MAIN(TestEscapeNesting)
#include "test_escapenesting.moc"
