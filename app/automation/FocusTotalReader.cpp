#include "app/automation/FocusTotalReader.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"

namespace kairu {

FocusTotalReader::FocusTotalReader(DataController& dataController) : m_dataController(&dataController) {}

FocusTotalReader FocusTotalReader::readOnly(Context* context)
{
    FocusTotalReader reader;
    reader.m_readOnly = context;
    return reader;
}

QFuture<double> FocusTotalReader::totalFocusSecondBetween(const QDateTime& start, const QDateTime& end,
                                                          const Clock& clock) const
{
    if (m_dataController) {
        DataController& dataController = *m_dataController;
        return dataController.worker().run([&dataController, &clock, start, end] {
            return kairu::totalFocusSecondBetween(dataController.backgroundContext(), start, end, clock);
        });
    }
    if (!m_readOnly)
        return QtFuture::makeReadyFuture(0.0);
    return QtFuture::makeReadyFuture(kairu::totalFocusSecondBetween(*m_readOnly, start, end, clock));
}

double totalFocusSecondBetween(Context& context, const QDateTime& start, const QDateTime& end,
                               const Clock& clock)
{
    // The store sums the sessions inside one day itself; only those crossing midnight are cut into day
    // pieces.
    return BaseSessionTaskCoreDataRepository(context, clock).getTotalFocusSecondTimeBetween(start, end);
}

} // namespace kairu
