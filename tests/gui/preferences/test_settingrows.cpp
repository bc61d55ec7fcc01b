#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/model/Localization.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/preferences/SettingTextField.h"
#include "gui/preferences/SettingTextFieldInteger.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "gui/design/ControlFixture.h"

#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

constexpr int rowWidth = 360;

QWidget* fixedBox(QSize size)
{
    auto* box = new QWidget;
    box->setFixedSize(size);
    return box;
}

void layOut(QWidget& row)
{
    row.resize(rowWidth, row.sizeHint().height());
    // Shown, so that nested layouts hear of their sizes too.
    row.show();
    row.layout()->activate();
    QCoreApplication::sendPostedEvents();
}

const ui::Text* titleOf(const QWidget& row)
{
    return row.findChild<ui::Text*>();
}

} // namespace

class TestSettingRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void rowHeight();
    void indentation_data();
    void indentation();
    void hover_data();
    void hover();
    void fieldRowsPutTheFieldAtTheTrailingEdge();
    void integerRowToastsOncePerRange();
    void pickerRowKeepsThePickerNarrow();
    void screenshots_data();
    void screenshots();
};

void TestSettingRows::rowHeight()
{
    test::VirtualAnimator time;
    SettingAnyItem low(time.animator, {.title = QStringLiteral("$session")});
    layOut(low);
    QCOMPARE(low.height(), SettingAnyItem::itemHeight);
    // A taller control makes a taller row: its height and the 8-point margin above and below.
    SettingAnyItem tall(time.animator, {.title = QStringLiteral("$session"), .content = fixedBox({40, 50})});
    layOut(tall);
    QCOMPARE(tall.height(), 50 + 2 * SettingAnyItem::itemPadding);
}

void TestSettingRows::indentation_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("titleX");
    QTest::newRow("none") << 0 << 8;
    QTest::newRow("below none") << -2 << 8;
    QTest::newRow("one") << 1 << 16;
    QTest::newRow("three") << 3 << 32;
}

void TestSettingRows::indentation()
{
    QFETCH(int, level);
    QFETCH(int, titleX);
    test::VirtualAnimator time;
    SettingAnyItem row(time.animator, {.title = QStringLiteral("$session"), .indentation = level});
    layOut(row);
    QCOMPARE(titleOf(row)->x(), titleX);
}

void TestSettingRows::hover_data()
{
    QTest::addColumn<bool>("withHover");
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<double>("levelAfterFiveFrames");
    QTest::newRow("hover, animated") << true << false << 0.5;
    QTest::newRow("hover, animation off") << true << true << 1.0;
    QTest::newRow("no hover") << false << false << 0.0;
}

void TestSettingRows::hover()
{
    QFETCH(bool, withHover);
    QFETCH(bool, disableAnimation);
    QFETCH(double, levelAfterFiveFrames);
    test::VirtualAnimator time(disableAnimation);
    test::Host host(QSize(rowWidth + 40, 100));
    auto* row = host.place(
        new SettingAnyItem(time.animator, {.title = QStringLiteral("$session"), .withHover = withHover}),
        QPoint(20, 20), QSize(rowWidth, 40));
    QVERIFY(host.showExposed());
    host.pointTo({1, 1});
    // Inside the row's margin, outside its line: not over the row yet.
    host.pointTo(row->geometry().topLeft() + QPoint(100, 3));
    QVERIFY(!row->isHovered());
    host.pointTo(row->geometry().center());
    QCOMPARE(row->isHovered(), withHover);
    time.scheduler.advance(80ms);
    QVERIFY2(std::abs(row->hoverLevel() - levelAfterFiveFrames) < 0.15,
             qPrintable(QString::number(row->hoverLevel())));
    time.scheduler.advance(200ms);
    const QColor expected = withHover ? ui::color(DSAccent(), &host) : ui::color(DSBackground(), &host);
    QCOMPARE(checkPixels(grabView(host, Appearance::light),
                         {{"row", row->geometry().center() + QPoint(60, 0), expected}}),
             QString());
}

void TestSettingRows::fieldRowsPutTheFieldAtTheTrailingEdge()
{
    test::VirtualAnimator time;
    QString text = QStringLiteral("work");
    SettingTextField row(time.animator,
                         {.text = ui::Binding<QString>::to(text), .title = QStringLiteral("$session")});
    layOut(row);
    QCOMPARE(titleOf(row)->x(), SettingAnyItem::itemPadding);
    QCOMPARE(row.field()->geometry().right(), rowWidth - 1 - SettingAnyItem::itemPadding);
    QTest::keyClicks(row.field()->lineEdit(), QStringLiteral("s"));
    QCOMPARE(text, QStringLiteral("works"));
}

void TestSettingRows::integerRowToastsOncePerRange()
{
    test::VirtualAnimator time;
    ToastQueue queue(time.scheduler);
    QString text = QStringLiteral("60");
    qint64 value = 0;
    DSTextFieldInteger::Params field;
    field.title = QStringLiteral("$session");
    field.text = ui::Binding<QString>::to(text);
    field.integerParams = {{1, 120}, [&](qint64 v) { value = v; }, 25};
    SettingTextFieldInteger row(time.animator, std::move(field), queue);
    QLineEdit* edit = row.field()->field()->lineEdit();
    edit->setFocus();
    edit->end(false);
    // Three violations of one range while its toast waits: 600, 6000, then no number at all.
    QTest::keyClicks(edit, QStringLiteral("0"));
    QTest::keyClicks(edit, QStringLiteral("0"));
    QTest::keyClicks(edit, QStringLiteral("x"));
    QCOMPARE(value, qint64(25));
    QVERIFY(!queue.messages().isEmpty());
    QSet<QString> messages;
    for (const ToastMessage& toast : queue.messages()) {
        messages.insert(toast.message.text());
        QCOMPARE(toast.title, std::nullopt);
        QVERIFY(!toast.action);
    }
    // One toast: the queue drops a message equal to one it holds.
    QCOMPARE(messages, QSet<QString>{QStringLiteral("Acceptable range is between 1 and 120")});
}

void TestSettingRows::pickerRowKeepsThePickerNarrow()
{
    test::VirtualAnimator time;
    QString selection = QStringLiteral("system");
    SettingPicker row(time.animator, DSPicker::Params<QString>{QStringLiteral("$session"),
                                                               ui::Binding<QString>::to(selection),
                                                               {"light", "dark", "system"},
                                                               [](const QString& key) { return key; },
                                                               PickerStyle::Segmented});
    layOut(row);
    const QRect picker(row.picker()->mapTo(&row, QPoint()), row.picker()->size());
    QVERIFY(picker.width() <= SettingPicker::pickerMaxWidth);
    QCOMPARE(picker.right(), rowWidth - 1 - SettingAnyItem::itemPadding);
    QCOMPARE(row.picker()->shownIndex(), 2);
}

void TestSettingRows::screenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::light;
    QTest::newRow("dark") << Appearance::dark;
}

void TestSettingRows::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    ToastQueue queue(time.scheduler);
    QString name = QStringLiteral("Deep work");
    QString minutes = QStringLiteral("25");
    int choice = 1;
    test::Host host(QSize(rowWidth + 24, 0));
    auto* column = new QWidget(&host);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SettingAnyItem(time.animator, {.title = QStringLiteral("$session"),
                                                         .subtitle = QStringLiteral("$whats_your_focus"),
                                                         .systemName = QStringLiteral("slider.horizontal.3"),
                                                         .tintColor = DSBlack(),
                                                         .indentation = 1}));
    layout->addWidget(new SettingTextField(time.animator, {.text = ui::Binding<QString>::to(name),
                                                           .title = QStringLiteral("$whats_your_focus")}));
    DSTextFieldInteger::Params integer;
    integer.title = QStringLiteral("$break_started");
    integer.text = ui::Binding<QString>::to(minutes);
    integer.integerParams = {{1, 120}, {}, 25};
    layout->addWidget(new SettingTextFieldInteger(time.animator, std::move(integer), queue));
    layout->addWidget(new SettingPicker(
        time.animator, DSPicker::Params<int>{QStringLiteral("$session"),
                                             ui::Binding<int>::to(choice),
                                             {0, 1, 2},
                                             [](const int& i) { return QString::number(i * 5 + 5); },
                                             PickerStyle::Segmented}));
    column->setGeometry(12, 12, rowWidth, column->sizeHint().height());
    host.resize(rowWidth + 24, column->height() + 24);
    const QImage image = grabView(host, appearance);
    saveScreenshot(host, QStringLiteral("rows"));
    // Every row shows its title and its control whole.
    const QList<SettingAnyItem*> rows = column->findChildren<SettingAnyItem*>();
    QCOMPARE(rows.size(), 4);
    for (SettingAnyItem* row : rows) {
        QVERIFY(row->height() >= SettingAnyItem::itemHeight);
        const ui::Text* title = titleOf(*row);
        QVERIFY(title->height() >= title->sizeHint().height());
        QVERIFY(row->content() == nullptr ||
                row->content()->height() >= row->content()->minimumSizeHint().height());
    }
    QVERIFY(findColor(image,
                      QRect(titleOf(*rows.last())->mapTo(&host, QPoint()), titleOf(*rows.last())->size()),
                      ui::color(DSForeground(), &host), 60));
}

QTEST_MAIN(TestSettingRows)
#include "test_settingrows.moc"
