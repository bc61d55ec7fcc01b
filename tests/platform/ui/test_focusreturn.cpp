// Where the keyboard goes when a transient view closes, on a real window system: xcb on a private X server
// without a window manager, keys typed through the server. The server hands the keyboard of a closed window
// to nobody; the window it came from must take it back, with the widget that had it.
#include "platform/ui/Focus.h"
#include "platform/ui/PopoverWindow.h"
#include "viewtest/ViewTest.h"
#include "xdisplay/XDisplay.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::ui;

namespace {

constexpr xcb_keysym_t escapeKey = 0xff1b;

enum class Transient { popover, dialog, overlay };
enum class Closing { program, escape, clickOutside };

} // namespace

Q_DECLARE_METATYPE(Transient)
Q_DECLARE_METATYPE(Closing)

class TestFocusReturn : public QObject
{
    Q_OBJECT

public:
    explicit TestFocusReturn(QByteArray display) : m_display(std::move(display)) {}

private Q_SLOTS:
    void initTestCase()
    {
        if (m_display.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it); no real window system here");
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_qs);
        m_input = std::make_unique<test::XTestClient>(m_display);
    }
    void keysReachTheFieldAgain_data();
    void keysReachTheFieldAgain();
    void anotherWindowKeepsTheKeyboard();

private:
    QByteArray m_display;
    std::unique_ptr<test::XTestClient> m_input;
};

void TestFocusReturn::keysReachTheFieldAgain_data()
{
    QTest::addColumn<Transient>("transient");
    QTest::addColumn<Closing>("closing");
    QTest::newRow("popover window, closed by the program") << Transient::popover << Closing::program;
    QTest::newRow("popover window, Escape") << Transient::popover << Closing::escape;
    QTest::newRow("popover window, a click outside") << Transient::popover << Closing::clickOutside;
    QTest::newRow("window-modal dialog") << Transient::dialog << Closing::program;
    QTest::newRow("overlay with a field of its own") << Transient::overlay << Closing::program;
}

// A window with a focused field opens a transient that takes the keyboard; once it is closed, the next keys
// typed on the server land in the field.
void TestFocusReturn::keysReachTheFieldAgain()
{
    QFETCH(Transient, transient);
    QFETCH(Closing, closing);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 400, 300);
    auto* field = new QLineEdit(&window);
    field->setGeometry(20, 20, 200, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    m_input->click(field->mapToGlobal(field->rect().center()));
    QTRY_VERIFY(field->hasFocus());

    QWidget* shown = nullptr;
    QLineEdit* inside = nullptr;
    switch (transient) {
    case Transient::popover: {
        auto* popover = new PopoverWindow(new QLabel(u"Popover"_qs), NamedColor::fixed(Qt::white), &window);
        popover->showFrom(QRect(field->mapToGlobal(QPoint()), field->size()));
        shown = popover;
        break;
    }
    case Transient::dialog: {
        auto* dialog = new QDialog(&window);
        inside = new QLineEdit(dialog);
        dialog->setWindowModality(Qt::WindowModal);
        returnFocusOnClose(dialog);
        dialog->open();
        shown = dialog;
        break;
    }
    case Transient::overlay: {
        auto* overlay = new QWidget(&window);
        overlay->setGeometry(0, 100, 400, 200);
        inside = new QLineEdit(overlay);
        returnFocusOnClose(overlay);
        overlay->show();
        // Next in the focus chain, where the focus would move by itself.
        auto* later = new QLineEdit(&window);
        later->setGeometry(240, 20, 100, 30);
        later->show();
        inside->setFocus();
        shown = overlay;
        break;
    }
    }
    if (transient != Transient::overlay)
        QTRY_VERIFY(shown->isActiveWindow());
    if (inside)
        QTRY_VERIFY(inside->hasFocus());
    // Meanwhile the keys are the transient's.
    m_input->type(u"x"_qs);
    if (inside)
        QTRY_COMPARE(inside->text(), u"x"_qs);

    switch (closing) {
    case Closing::program:
        shown->hide();
        break;
    case Closing::escape:
        m_input->tap(escapeKey);
        break;
    case Closing::clickOutside:
        // On the bare desktop, where no window takes the click's focus.
        m_input->click(window.mapToGlobal(QPoint(600, 500)));
        break;
    }
    QTRY_VERIFY(!shown->isVisible());
    QTRY_VERIFY(field->hasFocus());
    m_input->type(u"back"_qs);
    QTRY_COMPARE(field->text(), u"back"_qs);
    if (inside)
        QCOMPARE(inside->text(), u"x"_qs);
    delete shown;
}

// A person who went to another window while the transient was open keeps the keyboard there.
void TestFocusReturn::anotherWindowKeepsTheKeyboard()
{
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 300, 200);
    auto* field = new QLineEdit(&window);
    window.show();
    QWidget other;
    other.setWindowFlag(Qt::FramelessWindowHint);
    other.setGeometry(500, 100, 300, 200);
    auto* otherField = new QLineEdit(&other);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowExposed(&other));
    m_input->click(field->mapToGlobal(field->rect().center()));
    QTRY_VERIFY(field->hasFocus());

    auto* dialog = new QDialog(&window);
    returnFocusOnClose(dialog);
    dialog->show();
    dialog->activateWindow();
    QTRY_VERIFY(dialog->isActiveWindow());
    m_input->click(otherField->mapToGlobal(otherField->rect().center()));
    QTRY_VERIFY(otherField->hasFocus());
    dialog->hide();
    m_input->type(u"here"_qs);
    QTRY_COMPARE(otherField->text(), u"here"_qs);
    QCOMPARE(field->text(), QString());
    delete dialog;
}

int main(int argc, char** argv)
{
    test::Xvfb server;
    const bool onX = test::runOnXvfb(server, QSize(1024, 768));
    QApplication application(argc, argv);
    TestFocusReturn test(onX ? server.display() : QByteArray());
    return QTest::qExec(&test, argc, argv);
}

#include "test_focusreturn.moc"
