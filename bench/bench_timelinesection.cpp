// A day of 200 sessions (a third with pauses, half with notes and links) as one 800-point timeline section:
// how long building, laying out and painting it hold the GUI thread, and a repaint after the minute tick.
#include "app/design/types/ToastQueue.h"
#include "app/settings/AppStateFixture.h"
#include "app/store/ProjectService.h"
#include "gui/timeline/TimelineRowFixture.h"
#include "gui/timeline/TimelineSection.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

struct Day : test::TimelineRowFixture
{
    Day() : TimelineRowFixture({category(QStringLiteral("P1"), QStringLiteral("Writing"), ColorHash::four)})
    {
        const QDateTime base(QDate(2024, 5, 1), QTime(0, 5));
        for (int i = 0; i < 200; ++i) {
            const QDateTime start = base.addSecs(qint64(i) * 420);
            SessionTaskStruct task{QString::number(i),
                                   QStringLiteral("Session %1").arg(i),
                                   QString(),
                                   start,
                                   start.addSecs(360),
                                   SessionTaskType::fullFocus,
                                   QStringLiteral("P1"),
                                   {}};
            if (i % 3 == 0)
                task.meta = {SessionMeta{SessionMetaType::PAUSE, start.addSecs(60), start.addSecs(120)}};
            if (i % 2 == 0)
                task.notes =
                    QStringLiteral("Notes %1 with https://example.com/%1 and www.example.org").arg(i);
            sessions.append(task);
        }
        appState = &app.make();
    }
    std::unique_ptr<TimelineSection> build()
    {
        return std::make_unique<TimelineSection>(sessions, 800, QDateTime(QDate(2024, 5, 1), QTime(12, 0)),
                                                 *appState, services());
    }

    test::AppStateFixture app;
    AppState* appState = nullptr;
    QList<SessionTaskStruct> sessions;
};

// What a window repaints: the part of the section on screen.
void paint(QWidget& widget, QImage& image)
{
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(0, 0, image.width(), image.height()));
}

// The longest the GUI thread is held while the section is built and laid out: its first turn, or one of the
// later turns that add the rest of the rows.
void BM_SectionLongestTurn(benchmark::State& state)
{
    Day day;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto section = day.build();
        section->resize(800, section->sizeHint().height());
        section->layout()->activate();
        qint64 longest = timer.nsecsElapsed();
        int turns = 1;
        while (!section->isComplete()) {
            timer.restart();
            QCoreApplication::processEvents();
            section->layout()->activate();
            longest = std::max(longest, timer.nsecsElapsed());
            ++turns;
        }
        state.SetIterationTime(double(longest) / 1e9);
        state.counters["turns"] = turns;
        section.reset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SectionLongestTurn)->UseManualTime()->Unit(benchmark::kMillisecond);

// One screenful of the section painted, as a window shows it.
void BM_SectionPaintViewport(benchmark::State& state)
{
    Day day;
    auto section = day.build();
    while (!section->isComplete())
        QCoreApplication::processEvents();
    section->resize(800, section->sizeHint().height());
    QImage image(800, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paint(*section, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SectionPaintViewport)->Unit(benchmark::kMillisecond);

} // namespace
