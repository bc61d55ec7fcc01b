#pragma once

#include "app/input/Typeahead.h"
#include "gui/input/TypeaheadSuggestionsView.h"
#include "platform/ui/Binding.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace kairu {

class AppState;
class NativeTextField;
class SuggestionPresenter;
class ViewContext;
class XButton;

namespace ui {
class NonActivatingPopover;
}

// A one-line input in a rounded, outlined box whose suggestions follow the text, over a `Typeahead` of any
// item type: the field at 14 points, a clear button at its trailing end while it is active and holds text,
// and the list in a popover under it or laid over the screen below it. The owner's text and active flag
// mirror the typeahead's both ways (the owner tells it of its own changes with `ui::scheduleSync`); the
// keyboard focus follows the flag. Removed while active, it gives the in-app shortcuts back.
class TypeaheadView : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal fontSize = 14;
    static constexpr qreal activeTrailingPadding = 32; // room for the clear button
    static constexpr qreal clearButtonRadius = 20;
    static constexpr qreal clearButtonInset = 8; // from the trailing edge

    template <typename T>
    using ItemRenderer =
        std::function<SuggestionRow*(const T& item, int index, bool selected, std::function<void()> onHover,
                                     std::function<void()> onClick)>;

    // A typeahead of `T` items; `itemRenderer` draws a row and hands it the two callbacks. The context
    // outlives the view.
    template <typename T>
    static TypeaheadView* make(const ViewContext& context, ui::Binding<bool> isActive,
                               ui::Binding<QString> text, TypeaheadOptions options,
                               typename Typeahead<T>::Items items, ItemRenderer<T> itemRenderer,
                               QWidget* parent = nullptr)
    {
        auto* typeahead = new Typeahead<T>(appStateOf(context), std::move(options), std::move(items),
                                           text.get ? text.get() : QString(), isActive.get && isActive.get());
        return new TypeaheadView(
            context, typeahead,
            [typeahead, itemRenderer = std::move(itemRenderer)](
                int index, bool selected, std::function<void()> onHover, std::function<void()> onClick) {
                return itemRenderer(typeahead->model().items().at(index), index, selected, std::move(onHover),
                                    std::move(onClick));
            },
            std::move(isActive), std::move(text), parent);
    }

    // Takes `typeahead` over.
    TypeaheadView(const ViewContext& context, TypeaheadBase* typeahead,
                  TypeaheadSuggestionsView::ItemRenderer itemRenderer, ui::Binding<bool> isActive,
                  ui::Binding<QString> text, QWidget* parent = nullptr);
    ~TypeaheadView() override;

    TypeaheadBase& typeahead() const { return *m_typeahead; }
    NativeTextField* field() const { return m_field; }
    XButton* clearButton() const { return m_clear; }
    TypeaheadSuggestionsView* suggestions() const { return m_suggestions; }
    // The popover, once first shown.
    ui::NonActivatingPopover* popover() const;
    // The overlay panel, once first shown.
    QWidget* overlay() const;

    // Reads the owner's text and flag again.
    void sync();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static AppState& appStateOf(const ViewContext& context);
    void syncActiveStateWithInputField(bool isActive);
    void refresh();
    void refreshPresentation();
    void placeClearButton();

    AppState& m_appState;
    TypeaheadBase* m_typeahead;
    ui::Binding<bool> m_isActive;
    ui::Binding<QString> m_text;
    NativeTextField* m_field;
    XButton* m_clear;
    QWidget* m_suggestionHost;
    TypeaheadSuggestionsView* m_suggestions;
    QPointer<SuggestionPresenter> m_presenter;
    QPointer<QLineEdit> m_tfInstance;
};

} // namespace kairu
