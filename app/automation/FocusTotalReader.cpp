/*
 * Sums focus seconds on the store's worker or at once on the calling thread, depending on how the
 * reader was built. Both ways end in the free function, which makes a repository for that one
 * question.
 */
#include "app/automation/FocusTotalReader.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"

namespace kairu {

FocusTotalReader::FocusTotalReader(DataController& dataController) : m_dataController(&dataController) {}

FocusTotalReader FocusTotalReader::readOnly(ContextLookup context)
{
    FocusTotalReader reader;
    reader.m_readOnly = std::move(context);
    return reader;
}

QFuture<double> FocusTotalReader::totalFocusSecondBetween(const QDateTime& start, const QDateTime& end,
                                                          const Clock& clock) const
{
    if (m_dataController) {
        DataController& dataController = *m_dataController;
        // The dates are copied, but the clock and the controller are held by reference and must
        // outlive the queued work; the reader itself need not.
        return dataController.worker().run([&dataController, &clock, start, end] {
            return kairu::totalFocusSecondBetween(dataController.backgroundContext(), start, end, clock);
        });
    }
    Context* context = m_readOnly ? m_readOnly() : nullptr;
    // An unset lookup and a null context both come here.
    if (!context)
        return QtFuture::makeReadyFuture(0.0);
    return QtFuture::makeReadyFuture(kairu::totalFocusSecondBetween(*context, start, end, clock));
}

double totalFocusSecondBetween(Context& context, const QDateTime& start, const QDateTime& end,
                               const Clock& clock)
{
    // The store sums the sessions inside one day itself; only those crossing midnight are cut into day
    // pieces.
    return BaseSessionTaskCoreDataRepository(context, clock).getTotalFocusSecondTimeBetween(start, end);
}

} // namespace kairu
