// The application's scroll bars as a person reads them: the thumb is the dark part and sits where the view
// is.
#include "platform/ui/AppStyle.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kairu;
using namespace kairu::ui;

Q_DECLARE_METATYPE(kairu::ui::Appearance)

class TestAppStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void thumbIsDarkAndWhereTheViewIs_data();
    void thumbIsDarkAndWhereTheViewIs();
};

void TestAppStyle::thumbIsDarkAndWhereTheViewIs_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<bool>("atEnd");
    QTest::newRow("light, at the top") << Appearance::light << false;
    QTest::newRow("light, at the end") << Appearance::light << true;
    QTest::newRow("dark, at the top") << Appearance::dark << false;
    QTest::newRow("dark, at the end") << Appearance::dark << true;
}

void TestAppStyle::thumbIsDarkAndWhereTheViewIs()
{
    QFETCH(Appearance, appearance);
    QFETCH(bool, atEnd);
    // The theme the composition root builds is what gives the application its style.
    Theme theme(nullptr);
    QVERIFY(qobject_cast<AppStyle*>(QApplication::style()));

    QScrollArea area;
    area.resize(160, 300);
    auto* content = new QWidget;
    content->setFixedSize(140, 1200);
    area.setWidget(content);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar* bar = area.verticalScrollBar();
    QVERIFY(bar->isVisible());
    bar->setValue(atEnd ? bar->maximum() : bar->minimum());

    const QImage picture = grabView(area, appearance);
    const QRect barRect(bar->mapTo(&area, QPoint(0, 0)), bar->size());
    const int x = barRect.center().x();
    const QColor track = AppStyle::scrollTrack.resolved(appearance == Appearance::dark);
    // The thumb: the rows of the bar's middle column that are clearly darker than the track.
    int first = -1;
    int last = -1;
    for (int y = barRect.top(); y <= barRect.bottom(); ++y) {
        if (picture.pixelColor(x, y).lightness() < track.lightness() - 30) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    saveScreenshot(area, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
    QVERIFY2(first >= 0, "no thumb darker than its track");
    const int quarter = barRect.height() / 4;
    if (atEnd)
        QVERIFY2(first > barRect.bottom() - quarter - (last - first), "the thumb is not at the end");
    else
        QVERIFY2(last < barRect.top() + quarter + (last - first), "the thumb is not at the top");
    // And a third of the way in from the other end there is track, no block of the thumb's colour.
    const int farEnd = atEnd ? barRect.top() + barRect.height() / 3 : barRect.bottom() - barRect.height() / 3;
    QVERIFY(picture.pixelColor(x, farEnd).lightness() >= track.lightness() - 30);
}

QTEST_MAIN(TestAppStyle)
#include "test_appstyle.moc"
