#pragma once

#include "app/timeline/LinkedText.h"
#include "gui/timeline/NotesLayout.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

// A session's notes with their links clickable: 12 bold grey, wrapped at 70 % of the row's width. The
// links are found on a worker; a result lands only while it is for the notes shown now, so an older, slower
// conversion never replaces a newer one. Until the first one lands nothing is drawn. A click on a link opens
// it (web and mail links only); any other click goes on to the row.
class AsyncRenderNotes : public QWidget
{
    Q_OBJECT

public:
    using Converter = std::function<LinkedText(const QString&)>;
    using Opener = std::function<void(const QString& url)>;

    static constexpr qreal widthShare = 0.7;

    // `width` is the row's; `converter` and `opener` are replaced only by tests.
    AsyncRenderNotes(const QString& notes, qreal width, QWidget* parent = nullptr, Opener opener = {},
                     Converter converter = {});

    const QString& originalNotes() const { return m_originalNotes; }
    // A new text starts its conversion; the one shown stays until that lands.
    void setOriginalNotes(const QString& notes);
    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);
    // The converted text shown now.
    const LinkedText& notes() const { return m_notes; }

    // Starts the conversion of `notes` on a worker and returns at once.
    void processNotes(const QString& notes);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void land(const QString& text, LinkedText converted);
    qreal wrapWidth() const;
    const NotesLayout& layout() const;

    QString m_originalNotes;
    qreal m_width;
    Opener m_opener;
    Converter m_converter;
    LinkedText m_notes;
    // The last text handed to a worker, so showing the view again converts only what is not on its way.
    std::optional<QString> m_pending;
    std::optional<QString> m_pressedUrl;
    mutable std::optional<NotesLayout> m_layout;
};

} // namespace kairu
