#pragma once

#include "app/timeline/TimelineItemModel.h"
#include "gui/timeline/TimelineItemGeometry.h"
#include "gui/timeline/TimelineRowServices.h"

#include <QWidget>
#include <memory>

namespace kairu {

class AsyncRenderNotes;
class ProjectTagPicture;

// One row of the activity timeline: the glyph, the coloured rail, the name with its category chip, the clock
// and duration line and the notes with a copy button, stacked at 550 or less (or unbounded) and side by
// side above. Only the copy button and links in the notes take clicks; any other click goes to the container.
// A list holds hundreds of rows, so a row paints its texts and category chip itself, from the layouts made
// when it was measured, and has child widgets only for what takes clicks.
class TimelineItem : public QWidget
{
    Q_OBJECT

public:
    TimelineItem(TimelineItemModel model, qreal width, bool withCaret, bool compactHeight,
                 const TimelineRowServices& services, QWidget* parent = nullptr);
    ~TimelineItem() override;

    const TimelineItemModel& model() const { return m_model; }
    const TimelineItemGeometry& geometry() const { return m_geometry; }
    // The copy button, when the row shows its notes.
    QWidget* copyButton() const { return m_copyButton; }
    AsyncRenderNotes* notesView() const { return m_notes; }

    // Puts the notes on the clipboard, replacing what it held, and confirms with a toast.
    void copyNotes();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    TimelineItemModel m_model;
    TimelineItemLayoutInput m_input;
    TimelineRowServices m_services;
    TimelineItemGeometry m_geometry;
    TimelineItemTexts m_texts;
    std::unique_ptr<ProjectTagPicture> m_chip;
    AsyncRenderNotes* m_notes = nullptr;
    QWidget* m_copyButton = nullptr;
};

} // namespace kairu
