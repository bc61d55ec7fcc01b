/*
 * Checks that the image and colour accessors, the asset catalogue and the files behind it agree
 * with each other. An accessor yields a resource, which is a name plus a bundle, and the tests
 * hand such resources to the lookups for file path, template flag and colour. They also build
 * resources by hand to try wrong letter case, an unknown name and a foreign bundle. The list of
 * expected names is the fixed reference for the catalogue, so adding or removing an image means
 * changing it too.
 */
#include "app/design/AssetCatalogue.h"
#include "app/design/Palette.h"

#include "support/WarningCounter.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace kairu;

using ImageAccessor = const ImageResource& (*)();
// Makes the function pointer type storable in a QVariant, which is how values travel through the
// test's data columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ImageAccessor)

namespace {

// Every image the program loads by name; letter case matters.
const QStringList expectedImages{"Bolt",
                                 "Cog",
                                 "Notes",
                                 "activity",
                                 "appicon",
                                 "bar-chart-2",
                                 "book-open",
                                 "braces",
                                 "calendar",
                                 "check",
                                 "chevron-down",
                                 "chevron-left",
                                 "chevron-right",
                                 "chevron-up",
                                 "clipboard",
                                 "clock",
                                 "coffee",
                                 "edit",
                                 "file-spreadsheet",
                                 "filter",
                                 "frown",
                                 "globe",
                                 "headphones",
                                 "instagram",
                                 "ios-download-qr-code",
                                 "list",
                                 "log-out",
                                 "maximize-2",
                                 "menu",
                                 "minimize-2",
                                 "moon",
                                 "more-horizontal",
                                 "onboarding-calendar",
                                 "onboarding-log",
                                 "onboarding-reflection",
                                 "pause",
                                 "placeholder",
                                 "play",
                                 "plus",
                                 "plus-square",
                                 "refresh-cw",
                                 "repeat",
                                 "settings",
                                 "share",
                                 "shield",
                                 "sliders",
                                 "square",
                                 "star",
                                 "sun",
                                 "sunrise",
                                 "sunset",
                                 "trash",
                                 "twitter",
                                 "user",
                                 "volume-2",
                                 "volume-x",
                                 "x"};

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accessorsAreNamedInLowerCamelCase_data();
    void accessorsAreNamedInLowerCamelCase();
    void equalityIsNameAndBundle();
    void everyImageResolvesWithItsLetterCase();
    void templatesAreTheInterfaceIcons();
    void hourMarkColour();
    void missingColourIsClearAndLoggedOnce();
};

// Each row pairs an accessor with the exact asset name it must carry. Hyphens vanish and the next
// letter becomes a capital, as bar-chart-2 gives barChart2; a leading capital is lowered, as Bolt
// gives bolt. The name inside the resource keeps the asset's own spelling.
void TestAssets::accessorsAreNamedInLowerCamelCase_data()
{
    QTest::addColumn<ImageAccessor>("accessor");
    QTest::addColumn<QString>("name");
    QTest::newRow("hyphen before a letter") << &ImageResource::barChart2 << "bar-chart-2";
    QTest::newRow("several hyphens") << &ImageResource::iosDownloadQrCode << "ios-download-qr-code";
    QTest::newRow("capital first letter") << &ImageResource::bolt << "Bolt";
    QTest::newRow("capital, renamed source") << &ImageResource::notes << "Notes";
    // A digit has no capital form, so only the hyphen is dropped: volume-2 becomes volume2.
    QTest::newRow("hyphen before a digit") << &ImageResource::volume2 << "volume-2";
    QTest::newRow("one letter") << &ImageResource::x << "x";
    QTest::newRow("own picture") << &ImageResource::onboardingReflection << "onboarding-reflection";
}

void TestAssets::accessorsAreNamedInLowerCamelCase()
{
    QFETCH(ImageAccessor, accessor);
    QFETCH(QString, name);
    QCOMPARE(accessor().name, name);
    QCOMPARE(accessor().bundle, resourceBundle());
    // Made once: every call hands out the same value.
    QCOMPARE(&accessor(), &accessor());
}

// Resources behave as plain values: one made by hand equals the accessor's when both name and
// bundle match. Names that differ only in letter case are different resources.
void TestAssets::equalityIsNameAndBundle()
{
    const ImageResource byHand{QStringLiteral("bar-chart-2"), resourceBundle()};
    QCOMPARE(ImageResource::barChart2(), byHand);
    QCOMPARE(qHash(ImageResource::barChart2()), qHash(byHand));
    // The extra parentheses keep the preprocessor from reading the comma inside the braces as a
    // separator between macro arguments.
    QVERIFY(ImageResource::barChart2() != (ImageResource{QStringLiteral("Bar-chart-2"), resourceBundle()}));
    QVERIFY(ImageResource::barChart2() !=
            (ImageResource{QStringLiteral("bar-chart-2"), CompiledAssetFolder{":/elsewhere"}}));
    QCOMPARE(ColorResource::hourMark(), (ColorResource{QStringLiteral("HourMark"), resourceBundle()}));
    QVERIFY(ColorResource::hourMark() != (ColorResource{QStringLiteral("hourMark"), resourceBundle()}));
    // Two equal elements go in, one from the accessor and one made by hand. Only one may remain,
    // which needs equality and qHash to agree.
    const QSet<ImageResource> set{ImageResource::bolt(),
                                  ImageResource{QStringLiteral("Bolt"), resourceBundle()}};
    QCOMPARE(set.size(), 1);
}

// Works through the catalogue rather than the accessors, so images without a row in the accessor
// test are covered as well.
void TestAssets::everyImageResolvesWithItsLetterCase()
{
    QStringList names;
    for (const CatalogueImage& image : catalogueImages())
        names.append(image.name);
    // Order counts too: the catalogue must list its names by character code, capitals before small
    // letters, so Notes comes before activity.
    QCOMPARE(names, expectedImages);
    for (const QString& name : names) {
        // A name in the catalogue does not prove that its file is there, so each one is looked up;
        // the path is printed on failure.
        const QString file = imageFile(ImageResource{name, resourceBundle()});
        QVERIFY2(QFile::exists(file), qPrintable(file));
    }
    // The pair shows that the lookup tells Bolt from bolt: the right spelling leads to a file and
    // the wrong one must not.
    QVERIFY(QFile::exists(imageFile(ImageResource::bolt())));
    QVERIFY(!QFile::exists(imageFile(ImageResource{QStringLiteral("bolt"), resourceBundle()})));
}

void TestAssets::templatesAreTheInterfaceIcons()
{
    // These six are the exceptions. Every other catalogue image must report true, so a new picture
    // that is not a template has to be added here as well as to expectedImages.
    const QSet<QString> ownPictures{"appicon",        "onboarding-calendar",
                                    "onboarding-log", "onboarding-reflection",
                                    "placeholder",    "ios-download-qr-code"};
    for (const CatalogueImage& image : catalogueImages()) {
        // Checked in both directions: coffee must be a template and appicon must not.
        QCOMPARE(isTemplateImage(ImageResource{image.name, resourceBundle()}),
                 !ownPictures.contains(image.name));
    }
    // The loop has shown coffee to be a template in the program's own bundle, so the false answer
    // here can only come from the different bundle.
    QVERIFY(!isTemplateImage(ImageResource{QStringLiteral("coffee"), CompiledAssetFolder{":/elsewhere"}}));
}

void TestAssets::hourMarkColour()
{
    // A second catalogue colour needs this count raised and checks of its own.
    QCOMPARE(catalogueColors().size(), 1);
    const ui::NamedColor hourMark = namedColor(ColorResource::hourMark());
    QVERIFY(hourMark.light.isValid() && hourMark.dark.isValid());
    QCOMPARE(hourMark.light.alpha(), 255);
    // A definition that fills both variants from one value fails here.
    QVERIFY(hourMark.light != hourMark.dark);
    QCOMPARE(hourMark, HourMark()); // one definition, the palette's
}

void TestAssets::missingColourIsClearAndLoggedOnce()
{
    // Created before the first lookup so that its warning is counted.
    const WarningCounter warnings("kairu.design.assets");
    const ColorResource missing{QStringLiteral("NoSuchColour"), resourceBundle()};
    const ui::NamedColor first = namedColor(missing);
    const ui::NamedColor second = namedColor(missing);
    // HourMark is a known name, but not in this bundle, so it must be treated as missing.
    const ui::NamedColor otherBundle =
        namedColor(ColorResource{QStringLiteral("HourMark"), CompiledAssetFolder{":/x"}});
    QCOMPARE(first.light.alpha(), 0);
    QCOMPARE(first.dark.alpha(), 0);
    QCOMPARE(second, first);
    QCOMPARE(otherBundle.light.alpha(), 0);
    // Three failed lookups give two warnings: the repeat of NoSuchColour is silent, while HourMark
    // in the other bundle is a different resource and gets its own.
    QCOMPARE(warnings.count(), 2);
}

QTEST_GUILESS_MAIN(TestAssets)
#include "test_assets.moc"
