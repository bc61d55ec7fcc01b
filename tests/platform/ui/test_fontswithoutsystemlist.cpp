// The bundled fonts where the system's font configuration lists none of them: an empty or custom
// configuration, although the very same files lie at their usual paths. The program must then draw with its
// own copies, so text measures as everywhere else.
#include "platform/ui/FontFileIdentity.h"
#include "platform/ui/Fonts.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using ui::FontDesign;
using ui::FontWeight;

class TestFontsWithoutSystemList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In this order: the system's files are judged before the program registers anything.
    void systemFilesAreNotOffered_data() { faces(); }
    void systemFilesAreNotOffered();
    void bundledFacesAreDrawnWith_data() { faces(); }
    void bundledFacesAreDrawnWith();

private:
    static void faces();
};

void TestFontsWithoutSystemList::faces()
{
    QTest::addColumn<QString>("systemPath");
    QTest::addColumn<FontWeight>("weight");
    QTest::addColumn<FontDesign>("design");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("cssWeight");
    QTest::addColumn<qreal>("width"); // of "Focus session" at 20 px, as measured where the system lists them
    QTest::newRow("regular") << "/usr/share/fonts/opentype/inter/Inter-Regular.otf" << FontWeight::regular
                             << FontDesign::default_ << "Inter" << 400 << 133.0313;
    QTest::newRow("bold") << "/usr/share/fonts/opentype/inter/Inter-Bold.otf" << FontWeight::bold
                          << FontDesign::default_ << "Inter" << 700 << 138.9375;
    QTest::newRow("mono") << "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf"
                          << FontWeight::regular << FontDesign::monospaced << "JetBrains Mono" << 400
                          << 155.7969;
}

// The file is there, byte for byte, but the font database does not offer it.
void TestFontsWithoutSystemList::systemFilesAreNotOffered()
{
    QFETCH(QString, systemPath);
    QFETCH(QString, family);
    QFETCH(int, cssWeight);
    QVERIFY(QFileInfo::exists(systemPath));
    const ui::FontFileIdentity identity{systemPath, QFileInfo(systemPath).size(), {}, family, cssWeight};
    QVERIFY(!identity.isOfferedBySystem());
}

void TestFontsWithoutSystemList::bundledFacesAreDrawnWith()
{
    QFETCH(FontWeight, weight);
    QFETCH(FontDesign, design);
    QFETCH(QString, family);
    QFETCH(int, cssWeight);
    QFETCH(qreal, width);
    initViewTests();
    const QFont font = ui::Fonts::font(20, weight, design);
    const QRawFont drawnWith = QRawFont::fromFont(font);
    QCOMPARE(drawnWith.familyName(), family);
    QCOMPARE(int(drawnWith.weight()), cssWeight);
    const qreal measured = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Focus session"));
    QVERIFY2(qAbs(measured - width) < 0.01, qPrintable(QString::number(measured, 'f', 4)));
}

int main(int argc, char** argv)
{
    // A font configuration that lists no folder: the system's fonts are unknown to the font database.
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("fonts.conf")));
    if (!folder.isValid() || !config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                "<fontconfig><cachedir>%1</cachedir></fontconfig>\n")
                     .arg(folder.filePath(QStringLiteral("cache")))
                     .toUtf8());
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));
    QApplication application(argc, argv);
    TestFontsWithoutSystemList test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fontswithoutsystemlist.moc"
