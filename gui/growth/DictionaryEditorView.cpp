/*
 * Binds a text area, two buttons and a status line to a view model. Typing goes to the model
 * through setText, and model changes come back through showText; both directions compare before
 * writing, which keeps them from triggering each other endlessly. The buttons call the model's
 * load and save directly, and showStatus reads the outcome from it. Subclasses supply the captions
 * and a concrete model.
 */
#include "gui/growth/DictionaryEditorView.h"

#include "app/growth/DictionaryEditorViewModel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PaletteColor.h"
#include "platform/ui/TransitionSlot.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int kTextAreaHeight = 400;
constexpr int kPadding = 16; // the toolkit's default padding
// Each pair gives the light colour first, then the dark one.
const ui::NamedColor kRed{QColor(255, 59, 48), QColor(255, 69, 58)};
const ui::NamedColor kGreen{QColor(52, 199, 89), QColor(48, 209, 88)};
const ui::NamedColor kBorder{QColor(142, 142, 147), QColor(142, 142, 147)};

} // namespace

DictionaryEditorView::DictionaryEditorView(DictionaryEditorViewModel* viewModel, const Texts& texts,
                                           ui::Animator& animator, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    // Parenting hands the model to this view, which deletes it with its other children. It must be
    // a non-null heap object with no other owner.
    m_viewModel->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(8);

    auto* title = new QLabel(texts.title, this);
    title->setFont(ui::Fonts::font(22));
    title->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->addWidget(title, 0, Qt::AlignHCenter);

    // The text area is the slot's one content, so the kit's insertion hook loads the store as it appears.
    m_textSlot = new ui::TransitionSlot(animator, this);
    // The area plus its padding above and below: 400 + 2 * 16 = 432. The two heights must change
    // together.
    m_textSlot->setFixedHeight(kTextAreaHeight + 2 * kPadding);
    m_textSlot->setContent({QStringLiteral("text"),
                            [this] {
                                auto area = std::make_unique<QPlainTextEdit>();
                                area->setFont(
                                    ui::Fonts::font(13, ui::FontWeight::regular, ui::FontDesign::monospaced));
                                area->setFrameShape(QFrame::Box);
                                area->setLineWidth(1);
                                ui::setPaletteColor(area.get(), QPalette::WindowText, kBorder);
                                area->setFixedHeight(kTextAreaHeight);
                                // A plain pointer for later access; ownership passes to the widget
                                // tree. It stays null until the slot runs this builder, hence the
                                // null check in showText.
                                m_textArea = area.get();
                                connect(m_textArea, &QPlainTextEdit::textChanged, this, [this] {
                                    // When showText has just set the model's text, both sides are
                                    // equal and nothing is written back.
                                    if (m_textArea->toPlainText() != m_viewModel->text())
                                        m_viewModel->setText(m_textArea->toPlainText());
                                });
                                auto holder = std::make_unique<QWidget>();
                                auto* padded = new QVBoxLayout(holder.get());
                                padded->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
                                // The layout is already installed on the holder, so adding the
                                // area makes the holder its parent and release() leaks nothing.
                                padded->addWidget(area.release());
                                return holder;
                            },
                            [this] { m_viewModel->load(); },
                            {}});
    column->addWidget(m_textSlot);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_loadButton = new QPushButton(texts.loadButton, this);
    m_saveButton = new QPushButton(texts.saveButton, this);
    buttons->addStretch();
    buttons->addWidget(m_loadButton);
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    column->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText); // verbatim
    m_status->setWordWrap(true);
    m_status->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->addWidget(m_status, 0, Qt::AlignHCenter);

    connect(m_loadButton, &QPushButton::clicked, m_viewModel, &DictionaryEditorViewModel::load);
    connect(m_saveButton, &QPushButton::clicked, m_viewModel, &DictionaryEditorViewModel::save);
    connect(m_viewModel, &DictionaryEditorViewModel::textChanged, this, &DictionaryEditorView::showText);
    connect(m_viewModel, &DictionaryEditorViewModel::statusMessageChanged, this,
            &DictionaryEditorView::showStatus);
    // Message and error flag are announced separately. showStatus reads both from the model, so
    // the line ends up right whichever signal comes last.
    connect(m_viewModel, &DictionaryEditorViewModel::isErrorChanged, this, &DictionaryEditorView::showStatus);
    // Applies the model's present state, since changes made before these connections did not reach
    // the widgets.
    showText(m_viewModel->text());
    showStatus();
}

void DictionaryEditorView::showText(const QString& text)
{
    // Setting equal text again would move the cursor to the start and clear the undo history,
    // which would disrupt typing as each edit returns from the model.
    if (m_textArea && m_textArea->toPlainText() != text)
        m_textArea->setPlainText(text);
}

void DictionaryEditorView::showStatus()
{
    m_status->setText(m_viewModel->statusMessage());
    // An empty message hides the line altogether, so it leaves no padded gap below the buttons.
    m_status->setVisible(!m_viewModel->statusMessage().isEmpty());
    ui::setPaletteColor(m_status, QPalette::WindowText, m_viewModel->isError() ? kRed : kGreen);
}

} // namespace kairu
