/*
 * Places one pill in a host window, clicks it with simulated mouse events and counts how often its
 * action runs. Each table row sends its text, variant and background colour through the same
 * checks: the label, the width, two taps, then pixels in both appearances. A second test gives the
 * pill an empty function and taps it. Each test builds its own host, which has to be on screen
 * before a click is sent.
 */
#include "gui/design/ControlFixture.h"
#include "gui/notify/DeadlinePill.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

// QTest carries table values in QVariants, so the variant's type is registered for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(BasePillTextVariant)

// The pill under the timer: whatever its text and colours, it shows its caret and a tap anywhere inside its
// outline runs its action once.
class TestDeadlinePill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void tapRunsTheAction_data()
    {
        QTest::addColumn<BasePillTextVariant>("variant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("behind");
        QTest::newRow("normal, running")
            << BasePillTextVariant::Normal << u"9:00 AM → 9:28 AM"_qs << QColor(0xF5, 0xF5, 0xF5);
        QTest::newRow("normal, paused")
            << BasePillTextVariant::Normal << u"9:00 AM → Pause"_qs << QColor(0xF5, 0xF5, 0xF5);
        QTest::newRow("white, ended")
            << BasePillTextVariant::White << u"9:00 AM → now"_qs << QColor(0xD8, 0x43, 0x43);
        QTest::newRow("empty text") << BasePillTextVariant::Normal << QString() << QColor(0xF5, 0xF5, 0xF5);
    }

    void tapRunsTheAction()
    {
        QFETCH(BasePillTextVariant, variant);
        QFETCH(QString, text);
        QFETCH(QColor, behind);
        int taps = 0;
        Host host(QSize(220, 60), ui::NamedColor::fixed(behind));
        auto* pill =
            host.place(new DeadlinePill({.text = text, .variant = variant, .action = [&taps] { ++taps; }}),
                       QPoint(20, 16));
        QVERIFY(host.showExposed());
        QVERIFY(ui::Pressable::of(pill) != nullptr);
        QCOMPARE(pill->findChild<ui::Text*>()->text(), text);
        // The caret's room follows the label.
        const ui::Text* label = pill->findChild<ui::Text*>();
        // The expected width starts from the label's own position and size hint, so it holds for
        // any font. Each constant is cut to an int by itself before the sum, so a fraction in one
        // cannot add to a fraction in another.
        QCOMPARE(pill->sizeHint().width(),
                 label->x() + label->sizeHint().width() + int(BasePillText::caretSpacing) +
                     int(BasePillText::caretSize.width()) + int(BasePillText::horizontalPadding));
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        QCOMPARE(taps, 1);
        // 8 pixels from the left edge at mid height, away from the centre; a total of 2 shows that
        // this tap counted once too.
        QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(8, pill->height() / 2));
        QCOMPARE(taps, 2);
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            QVERIFY(coveredPixels(grabView(host, appearance)) > 0);
            saveScreenshot(host, QTest::currentDataTag());
        }
    }

    // An action made of an empty function still makes a pill, whose tap does nothing rather than fail.
    void emptyFunctionTapsHarmlessly()
    {
        Host host(QSize(220, 60));
        auto* pill =
            host.place(new DeadlinePill({.text = u"9:00 AM → 9:25 AM"_qs, .action = std::function<void()>()}),
                       QPoint(20, 16));
        QVERIFY(host.showExposed());
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        QVERIFY(ui::Pressable::of(pill) != nullptr);
    }
};

QTEST_MAIN(TestDeadlinePill)
#include "test_deadlinepill.moc"
