/*
 * Builds the whole gallery once, in the constructor, as nested layouts: a scrolling list of rows,
 * each with its texts and one cell per size. The add buttons just emit addRequested and closing
 * emits closed, so placing a widget is left to whoever listens.
 */
#include "widgets/host/GalleryWindow.h"

#include "widgets/host/Placement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

GalleryWindow::GalleryWindow(const QList<WidgetConfiguration>& widgets, const WidgetHostServices& services)
{
    setObjectName(QStringLiteral("widgetGallery"));
    setWindowTitle(qtTrId("$widgets_host_gallery_title"));
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setSpacing(24);
    for (const WidgetConfiguration& widget : widgets) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("gallery-") + widget.kind);
        auto* column = new QVBoxLayout(row);
        auto* name = new QLabel(qtTrId(widget.displayName.toUtf8().constData()));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        column->addWidget(name);
        column->addWidget(new QLabel(qtTrId(widget.description.toUtf8().constData())));
        auto* previews = new QHBoxLayout;
        // One source serves all sizes of the widget. It is destroyed at the end of this round
        // while the previews live on, so a preview must not refer back to it.
        const std::unique_ptr<WidgetTimelineSource> source = widget.makeSource(services, {});
        for (WidgetFamily family : widget.families) {
            auto* cell = new QVBoxLayout;
            std::unique_ptr<QWidget> preview = source->placeholderView(WidgetRenderContext(family));
            preview->setObjectName(QStringLiteral("preview-") + toString(family));
            cell->addWidget(preview.release(), 0, Qt::AlignLeft | Qt::AlignTop);
            auto* add = new QPushButton(qtTrId("$widgets_host_add"));
            add->setObjectName(QStringLiteral("add-") + toString(family));
            connect(add, &QPushButton::clicked, this,
                    [this, kind = widget.kind, family] { Q_EMIT addRequested(kind, family); });
            cell->addWidget(add, 0, Qt::AlignLeft);
            previews->addLayout(cell);
        }
        previews->addStretch(1);
        // Only on joining a layout that already belongs to the row do the previews and buttons get
        // their parent widget, which then deletes them.
        column->addLayout(previews);
        rows->addWidget(row);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(640, 720);
}

// The base class handles the event first, so listeners of closed() run after that.
void GalleryWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace kairu
