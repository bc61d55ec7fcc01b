// The built tree installed the way a package is made: `cmake --install` into a staging folder (DESTDIR), then
// the prefix made to hold what was staged, as unpacking the package would. Every desktop entry and D-Bus
// service file it installs starts an installed program; the installed Kairu starts on an X server of the
// test's own in the test's fresh home and shows its window, loading nothing from the build tree; the bus
// starts the installed intents program from its service file.
#include "Environment/AppConstant.h"
#include "Environment/ProcessEnvironment.h"
#include "app/automation/types/IntentsBusNames.h"
#include "platform/desktopapps/DesktopEntryParser.h"
#include "support/PrivateBus.h"
#include "xdisplay/XDisplay.h"

#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

using namespace kairu;
using namespace kairu::test;

namespace {

constexpr int startTimeout = 120'000; // a sanitizer build over a cold cache

// A launcher the install puts in place: where, which program its Exec line starts, and the file's group.
struct Launcher
{
    const char* name;
    QString path; // below the prefix
    QString program;
    QString group;
};

QList<Launcher> expectedLaunchers()
{
    const QString id = AppConstant::bundleIdentifier();
    const IntentsBusNames names = IntentsBusNames::ofRunningBundle();
    const QString applications = qEnvironmentVariable("KAIRU_INSTALL_DATADIR") + u"/applications/"_qs;
    const QString services = qEnvironmentVariable("KAIRU_INSTALL_DATADIR") + u"/dbus-1/services/"_qs;
    const QString entry = u"Desktop Entry"_qs;
    const QString service = u"D-BUS Service"_qs;
    return {
        {"menu entry", applications + id + u".desktop"_qs, u"kairu"_qs, entry},
        {"widget host's menu entry", applications + id + u".Widgets.desktop"_qs, u"kairu-widgets"_qs, entry},
        {"app's bus service", services + names.serviceName + u".service"_qs, u"kairu"_qs, service},
        {"intents' bus service", services + names.intentsExtensionServiceName() + u".service"_qs,
         u"kairu-intents"_qs, service},
    };
}

// The keys of `group` in a key file (desktop entries and D-Bus service files share the format), their string
// escapes undone. A group missing, or not the first, gives nothing.
QHash<QString, QString> keyFileGroup(const QString& path, const QString& group)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    qsizetype n = 0;
    while (n < lines.size() && (lines[n].trimmed().isEmpty() || lines[n].startsWith(u'#')))
        ++n;
    if (n == lines.size() || lines[n] != u'[' + group + u']')
        return keys;
    for (++n; n < lines.size() && !lines[n].startsWith(u'['); ++n) {
        const qsizetype equals = lines[n].indexOf(u'=');
        if (equals <= 0 || lines[n].startsWith(u'#'))
            continue;
        QString value;
        const QString raw = lines[n].mid(equals + 1);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != u'\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar escaped = raw[++i];
            value += escaped == u's' ? u' ' : escaped == u'n' ? u'\n' : escaped == u't' ? u'\t' : escaped;
        }
        keys.insert(lines[n].left(equals), value);
    }
    return keys;
}

// The paths of the files below `folder` whose names end in one of `suffixes`, relative to it.
QStringList filesBelow(const QString& folder, const QStringList& suffixes)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString& suffix : suffixes)
            if (path.endsWith(suffix))
                found << QDir(folder).relativeFilePath(path);
    }
    found.sort();
    return found;
}

// The top-level windows the X server shows of the process `pid` (its _NET_WM_PID), with their WM_CLASS class.
QStringList viewableWindowClasses(xcb_connection_t* connection, quint32 pid)
{
    const auto atom = [connection](const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const auto property = [connection](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 256),
                                   nullptr),
            &std::free);
        if (!reply)
            return QByteArray();
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    };
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    QStringList classes;
    if (!tree)
        return classes;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]),
                                            nullptr),
            &std::free);
        const QByteArray owner = property(children[i], pidAtom, XCB_ATOM_CARDINAL);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || owner.size() != 4 ||
            *reinterpret_cast<const quint32*>(owner.constData()) != pid)
            continue;
        // Instance name and class name, each ended by a NUL.
        const QList<QByteArray> wmClass =
            property(children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
        classes << (wmClass.size() > 1 ? QString::fromUtf8(wmClass[1]) : QString());
    }
    return classes;
}

// The files a process has mapped (its program and every library it loaded).
QStringList mappedFiles(qint64 pid)
{
    QFile maps(u"/proc/%1/maps"_qs.arg(pid));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf(" /");
        if (slash > 0 && !files.contains(QString::fromUtf8(line.mid(slash + 1))))
            files << QString::fromUtf8(line.mid(slash + 1));
    }
    return files;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void launchers_data();
    void launchers();
    void noOtherLaunchers();
    void installedAppShowsItsWindow();

private:
    // Where the files are staged, and the prefix they name (a link to the staged tree).
    QString staged(const QString& path) const { return m_stage + m_prefix + u'/' + path; }
    QString installed(const QString& path) const { return m_prefix + u'/' + path; }

    QTemporaryDir m_root;
    QString m_stage;
    QString m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_root.isValid());
    // A blank and a dollar sign in the prefix: every launcher must quote the programs' paths.
    m_stage = m_root.filePath(u"stage"_qs);
    m_prefix = m_root.filePath(u"Kairu $apps"_qs);
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DESTDIR"_qs, m_stage);
    install.setProcessEnvironment(environment);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(qEnvironmentVariable("KAIRU_CMAKE_COMMAND"),
                  {u"--install"_qs, qEnvironmentVariable("KAIRU_BINARY_DIR"), u"--prefix"_qs, m_prefix});
    QVERIFY(install.waitForFinished(startTimeout));
    const QByteArray output = install.readAll();
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, output.constData());
    // Nothing lands outside the prefix (a system folder would, such as /etc/xdg/autostart).
    const QString stagedPrefix = QDir(m_stage).relativeFilePath(m_stage + m_prefix) + u'/';
    for (const QString& file : filesBelow(m_stage, {QString()}))
        QVERIFY2(file.startsWith(stagedPrefix), qPrintable(file));
    // The package unpacked at its prefix.
    QVERIFY(QFile::link(m_stage + m_prefix, m_prefix));
}

void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("program");
    const QString bin = qEnvironmentVariable("KAIRU_INSTALL_BINDIR") + u'/';
    const QString data = qEnvironmentVariable("KAIRU_INSTALL_DATADIR") + u'/';
    const IntentsBusNames names = IntentsBusNames::ofRunningBundle();
    QTest::newRow("the app") << bin + u"kairu"_qs << true;
    QTest::newRow("the widget host") << bin + u"kairu-widgets"_qs << true;
    QTest::newRow("the intents program") << bin + u"kairu-intents"_qs << true;
    QTest::newRow("the stand-in server") << bin + u"kairu-server"_qs << true;
    QTest::newRow("the sound module") << qEnvironmentVariable("KAIRU_INSTALL_LIBDIR") + u"/kairu/"_qs +
                                             qEnvironmentVariable("KAIRU_SOUND_MODULE_FILE")
                                      << false;
    QTest::newRow("the sounds") << data + u"kairu/sounds-manifest.txt"_qs << false;
    QTest::newRow("the icon") << data + u"icons/hicolor/scalable/apps/"_qs + AppConstant::bundleIdentifier() +
                                     u".svg"_qs
                              << false;
    QTest::newRow("the intents interface")
        << data + u"dbus-1/interfaces/"_qs + names.interfaceName + u".xml"_qs << false;
}

// Each is in place, and what the programs load is found in the install: nothing from the build tree, nothing
// missing.
void TestInstall::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, program);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    QVERIFY(file.isExecutable() || !program);
    if (!file.fileName().endsWith(u".so"_qs) && !program)
        return;
    QProcess ldd;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"LD_LIBRARY_PATH"_qs);
    ldd.setProcessEnvironment(environment);
    ldd.start(u"ldd"_qs, {file.filePath()});
    QVERIFY(ldd.waitForFinished(startTimeout));
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    QVERIFY2(!libraries.contains(u"not found"_qs), qPrintable(libraries));
    QVERIFY2(!libraries.contains(qEnvironmentVariable("KAIRU_BINARY_DIR")), qPrintable(libraries));
}

void TestInstall::launchers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("group");
    for (const Launcher& launcher : expectedLaunchers())
        QTest::newRow(launcher.name) << launcher.path << launcher.program << launcher.group;
}

// Valid for the desktop's tools, and starting the installed program by its full path: at the prefix, never in
// the staging folder or the build tree.
void TestInstall::launchers()
{
    QFETCH(QString, path);
    QFETCH(QString, program);
    QFETCH(QString, group);
    const QString file = staged(path);
    const QHash<QString, QString> keys = keyFileGroup(file, group);
    QVERIFY2(keys.contains(u"Exec"_qs), qPrintable(file));
    const QString exec = DesktopEntryParser::execProgram(keys.value(u"Exec"_qs));
    QCOMPARE(exec, installed(qEnvironmentVariable("KAIRU_INSTALL_BINDIR") + u'/' + program));
    QVERIFY2(QFileInfo(m_stage + exec).isExecutable(), qPrintable(m_stage + exec));

    if (group == u"D-BUS Service") {
        QCOMPARE(keys.value(u"Name"_qs) + u".service"_qs, QFileInfo(file).fileName());
        return;
    }
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(qEnvironmentVariable("KAIRU_DESKTOP_FILE_VALIDATE"), {file});
    QVERIFY(validate.waitForFinished(startTimeout));
    QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
    const QString icon = keys.value(u"Icon"_qs);
    QVERIFY2(!filesBelow(staged(qEnvironmentVariable("KAIRU_INSTALL_DATADIR") + u"/icons/hicolor"_qs),
                         {u"/apps/"_qs + icon + u".svg"_qs, u"/apps/"_qs + icon + u".png"_qs})
                  .isEmpty(),
             qPrintable(icon));
    if (program == u"kairu")
        QCOMPARE(keys.value(u"MimeType"_qs), u"x-scheme-handler/"_qs + ProcessEnv::URL_SCHEME() + u';');
}

// Every entry and service file the install holds is one of those checked: none is left unchecked, and no
// entry starts anything at login.
void TestInstall::noOtherLaunchers()
{
    QStringList expected;
    for (const Launcher& launcher : expectedLaunchers())
        expected << launcher.path;
    expected.sort();
    QCOMPARE(filesBelow(installed(QString()), {u".desktop"_qs, u".service"_qs}), expected);
}

void TestInstall::installedAppShowsItsWindow()
{
    Xvfb server;
    if (!server.start(QSize(1280, 900)))
        QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
    PrivateBus bus;
    if (!PrivateBus::available())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    // The bus starts programs in its own environment: on this X server, in the test's fresh home.
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QVERIFY(bus.startActivating(
        installed(qEnvironmentVariable("KAIRU_INSTALL_DATADIR") + u"/dbus-1/services"_qs)));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, bus.address());
    // The private bus has no logind: the sleep handler stays inert.
    environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_qs, bus.address());
    environment.remove(u"LD_LIBRARY_PATH"_qs);
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(installed(qEnvironmentVariable("KAIRU_INSTALL_BINDIR") + u"/kairu"_qs));
    QVERIFY(app.waitForStarted());
    const auto stop = qScopeGuard([&app] {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished();
        }
    });

    xcb_connection_t* connection = xcb_connect(server.display().constData(), nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    QVERIFY(!xcb_connection_has_error(connection));
    QByteArray errors;
    QStringList windows;
    QDeadlineTimer deadline(startTimeout);
    while (windows.isEmpty() && !deadline.hasExpired() && app.state() == QProcess::Running) {
        app.waitForReadyRead(100);
        errors += app.readAllStandardError();
        windows = viewableWindowClasses(connection, quint32(app.processId()));
    }
    QVERIFY2(!windows.isEmpty(), errors.constData());
    // The desktop matches the window to its menu entry, and so to the entry's name and icon.
    const QString entry = installed(expectedLaunchers().first().path);
    QVERIFY2(windows.contains(keyFileGroup(entry, u"Desktop Entry"_qs).value(u"StartupWMClass"_qs)),
             qPrintable(windows.join(u", ")));

    // Everything it loaded came from the install.
    const QStringList mapped = mappedFiles(app.processId());
    QVERIFY(!mapped.isEmpty());
    for (const QString& file : mapped)
        QVERIFY2(!file.startsWith(qEnvironmentVariable("KAIRU_BINARY_DIR") + u'/'), qPrintable(file));
    QVERIFY2(mapped.contains(QFileInfo(installed(qEnvironmentVariable("KAIRU_INSTALL_BINDIR") + u"/kairu"_qs))
                                 .canonicalFilePath()),
             qPrintable(mapped.join(u'\n')));

    // The bus starts the installed intents program from its service file.
    QDBusConnection caller = bus.connect(u"caller"_qs);
    const QString intents = IntentsBusNames::ofRunningBundle().intentsExtensionServiceName();
    caller.interface()->setTimeout(startTimeout);
    const QDBusReply<void> started = caller.interface()->startService(intents);
    QVERIFY2(started.isValid(), qPrintable(started.error().message()));
    const uint intentsPid = caller.interface()->servicePid(intents).value();
    QVERIFY(intentsPid > 0);
    const QString intentsProgram = QFileInfo(u"/proc/%1/exe"_qs.arg(intentsPid)).canonicalFilePath();
    ::kill(pid_t(intentsPid), SIGTERM);
    QCOMPARE(intentsProgram,
             QFileInfo(installed(qEnvironmentVariable("KAIRU_INSTALL_BINDIR") + u"/kairu-intents"_qs))
                 .canonicalFilePath());

    ::kill(pid_t(app.processId()), SIGTERM);
    QVERIFY(app.waitForFinished(startTimeout));
    errors += app.readAllStandardError();
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QVERIFY2(app.exitCode() == 0, errors.constData());
    QVERIFY2(!errors.contains("Sanitizer"), errors.constData());
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
