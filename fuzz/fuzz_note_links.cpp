// The splitter of notes at their links: any text, read as UTF-16 (lone surrogates and NUL included) and as
// UTF-8, splits into plain and link pieces in turn that join back into the text, with one run per link piece.
#include "app/timeline/LinkedText.h"
#include "app/timeline/ProcessedText.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace kairu;

namespace {

void check(const QString& text)
{
    const QList<ProcessedText> pieces = textToArrayOfRawTextAndLink(text);
    if (pieces.size() % 2 != 1)
        std::abort();
    QString joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool link = pieces[i].kind == ProcessedText::Kind::link;
        if (link != (i % 2 == 1) || (link && pieces[i].text.isEmpty()))
            std::abort();
        joined += pieces[i].text;
    }
    if (joined != text)
        std::abort();
    const LinkedText linked = textToAttributedStringWithLink(text);
    if (linked.links.size() != pieces.size() / 2)
        std::abort();
    qsizetype end = 0;
    for (qsizetype i = 0; i < linked.links.size(); ++i) {
        const LinkRun& run = linked.links[i];
        if (run.start < end || run.length <= 0 || run.start + run.length > text.size() || run.url.isEmpty() ||
            text.sliced(run.start, run.length) != pieces[2 * i + 1].text)
            std::abort();
        end = run.start + run.length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Copied first: the input need not be aligned for 16-bit units.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2));
    check(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
