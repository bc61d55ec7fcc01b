/*
 * Checks which mappings of a process may have their pages dropped, that dropping them changes
 * nothing a reader sees, and that heap warming stops after the right number of calls. The parser
 * is first fed made-up smaps text, then the real smaps of this process. The release test maps one
 * file twice, so that a mapping that must be listed and one that must not differ only in having
 * been written.
 */
#include "platform/ui/FreedMemory.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

using namespace kairu;
using ui::MappedRange;

namespace {

// Writes each range as bare hex, the form smaps uses, so rows can state their expectation as text.
// No leading zeros are added, so an expected address must not have any either.
QStringList described(const QList<MappedRange>& ranges)
{
    QStringList out;
    for (const MappedRange& range : ranges)
        out.append(QString::number(range.begin, 16) + u'-' + QString::number(range.end, 16));
    return out;
}

// One mapping as smaps shows it: its first line, then the counts that tell its own pages.
QByteArray mapping(const char* head, int anonymousKb = 0, int swapKb = 0, int privateDirtyKb = 0)
{
    // The head comes without a newline and the text ends with one, so several results can be
    // joined into one smaps.
    return QByteArray(head) + "\nSize:                132 kB\nRss:                  64 kB\n" +
           "Private_Dirty:  " + QByteArray::number(privateDirtyKb) +
           " kB\nAnonymous:      " + QByteArray::number(anonymousKb) +
           " kB\nSwap:           " + QByteArray::number(swapKb) + " kB\nVmFlags: rd mr mw me sd\n";
}

// Whether releasableFileMappings lists the mapping of this process that holds `address`.
bool listedAsReleasable(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    // An unreadable smaps counts as "not listed"; the test asks for a listed mapping first, so it
    // would fail there.
    if (!smaps.open(QIODevice::ReadOnly))
        return false;
    const auto at = reinterpret_cast<quintptr>(address);
    const QList<MappedRange> ranges = ui::releasableFileMappings(smaps.readAll());
    // The end address is exclusive, as in smaps. Containment is tested because the kernel may
    // merge neighbouring mappings, so the range need not begin at the address.
    return std::any_of(ranges.cbegin(), ranges.cend(),
                       [at](const MappedRange& range) { return range.begin <= at && at < range.end; });
}

} // namespace

class TestFreedMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releasableMappings_data();
    void releasableMappings();
    void releasedPagesReadAsBefore();
    void warmsASliceAtATime_data();
    void warmsASliceAtATime();
};

void TestFreedMemory::releasableMappings_data()
{
    QTest::addColumn<QByteArray>("smaps");
    QTest::addColumn<QStringList>("releasable");
    const char* code = "7f10a000-7f10c000 r-xp 00028000 08:01 1311 /usr/lib/x86_64-linux-gnu/libc.so.6";
    const char* constants = "7f10c000-7f10e000 r--p 00030000 08:01 1311 /usr/lib/x86_64-linux-gnu/libc.so.6";
    QTest::newRow("a library's code") << mapping(code) << QStringList{u"7f10a000-7f10c000"_qs};
    QTest::newRow("a library's constants") << mapping(constants) << QStringList{u"7f10c000-7f10e000"_qs};
    // Anonymous pages are private copies that the file does not hold, so dropping them would lose
    // the relocations.
    QTest::newRow("tables the loader relocated") << mapping(constants, 8, 0, 8) << QStringList{};
    // With the page in swap, Anonymous is 0 and only the Swap count still shows the private copy.
    QTest::newRow("a written page since swapped out") << mapping(constants, 0, 4) << QStringList{};
    // Private_Dirty alone does not rule a mapping out: without anonymous pages the data still
    // belongs to the file.
    QTest::newRow("the file's pages not yet on disk")
        << mapping(constants, 0, 0, 4) << QStringList{u"7f10c000-7f10e000"_qs};
    QTest::newRow("writable data") << mapping("7f10e000-7f110000 rw-p 00032000 08:01 1311 /usr/lib/libc.so.6")
                                   << QStringList{};
    QTest::newRow("shared with other processes")
        << mapping("7f200000-7f300000 r--s 00000000 00:1a 42 /dev/shm/segment") << QStringList{};
    QTest::newRow("memory of no file")
        << mapping("55d000000000-55d000021000 r--p 00000000 00:00 0") << QStringList{};
    // This one has a name but inode 0, so a name alone does not make a file mapping.
    QTest::newRow("the kernel's pages")
        << mapping("7ffd1000-7ffd3000 r-xp 00000000 00:00 0 [vdso]") << QStringList{};
    QTest::newRow("a path with spaces")
        << mapping("7f400000-7f480000 r--p 00000000 08:01 77   /home/a user/My Fonts/Inter Bold.otf")
        << QStringList{u"7f400000-7f480000"_qs};
    // Without the Anonymous and Swap lines nothing shows that the pages are unwritten, so the
    // mapping is left out.
    QTest::newRow("counts cut off") << QByteArray(code) + "\nSize:   132 kB\n" << QStringList{};
    // The second mapping has 4 kB anonymous and the third no file. The last is still listed, so
    // counts must not carry over from one mapping to the next.
    QTest::newRow("several, in order")
        << mapping(code) + mapping(constants, 4) + mapping("55d0a000-55d0b000 rw-p 00000000 00:00 0") +
               mapping("7f500000-7f500800 r--p 00000000 08:01 9 /usr/share/fonts/x.ttf")
        << QStringList{u"7f10a000-7f10c000"_qs, u"7f500000-7f500800"_qs};
}

void TestFreedMemory::releasableMappings()
{
    QFETCH(QByteArray, smaps);
    QFETCH(QStringList, releasable);
    QCOMPARE(described(ui::releasableFileMappings(smaps)), releasable);
}

// Real mappings of this process: one only read, one written and then made read-only as the loader does with
// the tables it relocates. What was read reads the same from the file again; what was written stays.
void TestFreedMemory::releasedPagesReadAsBefore()
{
    const auto pageSize = static_cast<qsizetype>(sysconf(_SC_PAGESIZE));
    QTemporaryFile file;
    QVERIFY(file.open());
    const QByteArray contents = QByteArray(pageSize, 'a') + QByteArray(pageSize, 'b');
    QCOMPARE(file.write(contents), contents.size());
    // The mappings read the file itself, not QFile's buffer; touching a page beyond the file's end
    // would raise SIGBUS.
    QVERIFY(file.flush());

    void* readOnly = mmap(nullptr, size_t(contents.size()), PROT_READ, MAP_PRIVATE, file.handle(), 0);
    void* relocated =
        mmap(nullptr, size_t(contents.size()), PROT_READ | PROT_WRITE, MAP_PRIVATE, file.handle(), 0);
    QVERIFY(readOnly != MAP_FAILED);
    QVERIFY(relocated != MAP_FAILED);
    const auto* read = static_cast<const char*>(readOnly);
    auto* written = static_cast<char*>(relocated);
    // Reading also faults the pages in, so there is something to release later.
    QCOMPARE(QByteArray(read, contents.size()), contents);
    // Only the second page is written, which gives it a private copy; the first still comes from
    // the file.
    std::fill(written + pageSize, written + 2 * pageSize, 'w');
    // Both mappings are now read-only and private, so only the page counts tell them apart.
    QCOMPARE(mprotect(relocated, size_t(contents.size()), PROT_READ), 0);

    QVERIFY(listedAsReleasable(readOnly));
    QVERIFY(!listedAsReleasable(relocated));
    ui::releaseMappedFilePages();

    QCOMPARE(QByteArray(read, contents.size()), contents);
    // Had the written page been dropped, it would read 'b' from the file again instead of 'w'.
    QCOMPARE(QByteArray(written, contents.size()), QByteArray(pageSize, 'a') + QByteArray(pageSize, 'w'));
    munmap(readOnly, size_t(contents.size()));
    munmap(relocated, size_t(contents.size()));
}

void TestFreedMemory::warmsASliceAtATime_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("slice");
    QTest::addColumn<int>("turns");
    constexpr int page = 4096;
    // Turns are bytes divided by slice, rounded up: 10 pages in slices of 4 go as 4, 4 and 2.
    QTest::newRow("a part slice last") << 10 * page << 4 * page << 3;
    QTest::newRow("whole slices") << 8 * page << 4 * page << 2;
    QTest::newRow("a slice larger than the block") << 3 * page << 4 * page << 1;
    // 40,967 bytes in slices of 12,293: three slices cover 36,879 and a fourth takes the last
    // 4,088.
    QTest::newRow("slices off the page grid") << 10 * page + 7 << 3 * page + 5 << 4;
    // Even an empty block takes one call, the one that answers that nothing is left.
    QTest::newRow("nothing to warm") << 0 << 4 * page << 1;
}

// Each turn warms one slice and tells whether another turn is needed; once done it stays done.
void TestFreedMemory::warmsASliceAtATime()
{
    QFETCH(int, bytes);
    QFETCH(int, slice);
    QFETCH(int, turns);
    ui::HeapWarming warming{std::size_t(bytes)};
    // Starts at 1 because the call that returns false and ends the loop is a turn too: three turns
    // answer true, true, false.
    int taken = 1;
    while (warming.warmNext(std::size_t(slice)))
        QVERIFY2(++taken <= turns, "more turns than slices");
    QCOMPARE(taken, turns);
    QVERIFY(!warming.warmNext(std::size_t(slice)));
}

QTEST_GUILESS_MAIN(TestFreedMemory)
#include "test_freedmemory.moc"
