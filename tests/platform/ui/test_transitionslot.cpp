#include "platform/ui/SlotFixture.h"

#include <QPointer>
#include <QTest>

using namespace kairu;
using namespace kairu::ui;
using namespace std::chrono_literals;

namespace {

// The slot with a 0.4 s fade, hooks and builds logged.
struct Fixture : test::SlotFixture
{
    Fixture()
    {
        slot->setTransition([this] {
            ++transitionsAsked;
            return Transition::opacity().animation(Anim::linear(0.4));
        });
    }

    // The slot's children that are still there once deferred deletions ran, pictures included.
    QStringList children()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList names;
        for (QWidget* child : slot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            names << (child->objectName().isEmpty() ? QStringLiteral("picture") : child->objectName());
        return names;
    }

    static double layerOpacity(QWidget* widget) { return layerOf(widget).opacity; }

    int transitionsAsked = 0;
};

} // namespace

class TestTransitionSlot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyChangingTwiceWithinOneTransition();
    void sameKeyKeepsTheChild();
    void leavingWidgetGoesAtOnceItsPictureFades();
    void removalGoesOnFromWhereInsertionStopped();
    void hooksIgnoreWindowShowAndHide();
    void hiddenSlotSwapsAtOnce();
    void defaultTransitionMovesOnlyInAnimatedChanges();
};

void TestTransitionSlot::keyChangingTwiceWithinOneTransition()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    f.scheduler.advance(1000ms);
    f.log.clear();

    f.slot->setContent(f.content("b"));
    f.scheduler.advance(96ms);
    f.slot->setContent(f.content("c"));
    QCOMPARE(f.slot->leaving().size(), 2);
    f.scheduler.advance(1000ms);

    QCOMPARE(f.log, QStringList({"remove a", "build b", "insert b", "remove b", "build c", "insert c"}));
    QCOMPARE(f.children(), QStringList{"c"});
    QCOMPARE(f.slot->currentWidget()->objectName(), "c");
    QCOMPARE(f.slot->leaving().size(), 0);
    QCOMPARE(f.scheduler.pendingCount(), 0);
    QCOMPARE(f.transitionsAsked, 3);
}

void TestTransitionSlot::sameKeyKeepsTheChild()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    QWidget* first = f.slot->currentWidget();
    f.slot->setContent(f.content("a"));
    QCOMPARE(f.slot->currentWidget(), first);
    QCOMPARE(f.log, QStringList({"build a", "insert a"}));
}

void TestTransitionSlot::leavingWidgetGoesAtOnceItsPictureFades()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    f.scheduler.advance(1000ms);
    QPointer<QWidget> a = f.slot->currentWidget();
    f.slot->setContent(f.content("b"));
    QVERIFY(!a->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull());
    QCOMPARE(f.slot->leaving().size(), 1);
    QCOMPARE(f.children(), QStringList({"picture", "b"}));
    f.scheduler.advance(400ms);
    QCOMPARE(f.children(), QStringList{"b"});
}

void TestTransitionSlot::removalGoesOnFromWhereInsertionStopped()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 0.0);
    f.scheduler.advance(192ms);
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 0.48);
    f.slot->setContent(f.content("b"));
    QWidget* picture = f.slot->leaving().constFirst();
    QCOMPARE(f.layerOpacity(picture), 0.48);
    f.scheduler.advance(192ms);
    QCOMPARE(f.layerOpacity(picture), 0.48 * (1 - 0.48));
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 0.48);
}

void TestTransitionSlot::hooksIgnoreWindowShowAndHide()
{
    Fixture f;
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    f.window.hide();
    QVERIFY(f.show());
    f.slot->hide();
    f.slot->show();
    QCOMPARE(f.log, QStringList({"build a", "insert a"}));
}

void TestTransitionSlot::hiddenSlotSwapsAtOnce()
{
    Fixture f;
    f.slot->setContent(f.content("a"));
    f.slot->setContent(f.content("b"));
    QCOMPARE(f.slot->leaving().size(), 0);
    QCOMPARE(f.scheduler.pendingCount(), 0);
    QCOMPARE(f.children(), QStringList{"b"});
    QCOMPARE(f.log, QStringList({"build a", "insert a", "remove a", "build b", "insert b"}));
}

void TestTransitionSlot::defaultTransitionMovesOnlyInAnimatedChanges()
{
    Fixture f;
    f.slot->setTransition({});
    QVERIFY(f.show());
    f.slot->setContent(f.content("a"));
    QCOMPARE(f.scheduler.pendingCount(), 0);
    QCOMPARE(f.children(), QStringList{"a"});
    Transaction::withAnimation(Anim::linear(0.4), [&] { f.slot->setContent(f.content("b")); });
    QCOMPARE(f.slot->leaving().size(), 1);
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 0.0);
    f.scheduler.advance(400ms);
    QCOMPARE(f.layerOpacity(f.slot->currentWidget()), 1.0);
    QCOMPARE(f.children(), QStringList{"b"});
}

QTEST_MAIN(TestTransitionSlot)
#include "test_transitionslot.moc"
