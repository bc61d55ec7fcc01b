#pragma once

#include "app/input/RenderSuggestionVariant.h"
#include "app/input/TypeaheadInputStyling.h"
#include "app/input/types/SuggestionBoxModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace kairu {

class AppState;

// What a typeahead takes whatever its items are: the caller's text callbacks, the field's look and where the
// list shows.
struct TypeaheadOptions
{
    QString placeholder{}; // a localisation key
    bool makeFirstResponder = false;
    bool renderClearText = true;
    // Enter with no suggestion selected, with the typed text.
    std::function<void(const QString&)> onEnter{};
    // The field lost the keyboard, with the text then.
    std::function<void(const QString&)> onBlur{};
    // Kept for the callers; the typeahead never calls it.
    std::function<void(const QString&)> onTextChange{};
    RenderSuggestionVariant renderSuggestionVariant = RenderSuggestionVariant::popover;
    TypeaheadInputStyling styling = TypeaheadInputStyling::base();
};

// A one-line input whose suggestions follow its text while it is active, chosen with Up, Down and Enter or
// by the pointer. It keeps its own copy of the caller's text and active flag, announcing each change so the
// view writes it back; the in-app shortcuts are off while it is active. The item type is erased here, so
// the view works over the rows by index; `Typeahead<T>` holds the items. GUI thread only.
class TypeaheadBase : public QObject
{
    Q_OBJECT

public:
    TypeaheadBase(AppState& appState, TypeaheadOptions options, QString text, bool isActive,
                  QObject* parent = nullptr);

    const TypeaheadOptions& options() const { return m_options; }
    const QString& text() const { return m_text; }
    // A change while active refreshes the suggestions for the new text.
    void setText(const QString& text);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool isActive);
    // Whether the popover is up: while active with suggestions.
    bool popoverShown() const { return m_popoverShown; }
    // The clear button shows while allowed, active and holding text.
    bool showXButton() const { return m_options.renderClearText && m_isActive && !m_text.isEmpty(); }

    // Asks for the suggestions of `query` and puts them in the model.
    void invalidateSuggestions(const QString& query);

    // What the field reports.
    void handleFieldEdit(const QString& text);
    void handleFocus();
    void handleBlur();
    bool handleUpKey();
    bool handleDownKey();
    // Always consumed: chooses the selected suggestion, or takes the typed text.
    bool handleEnterKey(const QString& text);
    void onAppear();
    void onDisappear();
    // Brings the keyboard in line with the flag; set by the view once the field exists.
    void setSyncActiveStateWithInputField(std::function<void(bool)> sync);

    // The rows, by index.
    virtual SuggestionBoxModelSignals& modelSignals() = 0;
    virtual int itemCount() const = 0;
    virtual int selectedIndex() const = 0;
    // The pointer entered or left the row.
    virtual void hoverItem(int index) = 0;
    // The row was clicked: it is chosen and the input ends.
    void clickItem(int index);

Q_SIGNALS:
    void textChanged(const QString& text);
    void isActiveChanged(bool isActive);
    void popoverShownChanged(bool shown);

protected:
    virtual void fetchIntoModel(const QString& query) = 0;
    virtual void resetModel() = 0;
    virtual bool resolveUp() = 0;
    virtual bool resolveDown() = 0;
    // Chooses the selected item; false when none is.
    virtual bool chooseSelected() = 0;
    virtual void chooseItem(int index) = 0;

private:
    void handleIsActiveChange(bool isActive);
    void setPopoverShown(bool shown);

    AppState& m_appState;
    TypeaheadOptions m_options;
    QString m_text;
    bool m_isActive;
    bool m_popoverShown = false;
    std::function<void(bool)> m_syncActiveStateWithInputField;
};

template <typename T> class Typeahead final : public TypeaheadBase
{
public:
    using Model = SuggestionBoxModel<T>;

    struct Items
    {
        // Called once, when the typeahead is made.
        std::function<std::unique_ptr<Model>()> model;
        std::function<void(const T&)> onItemClick;
        std::function<QList<T>(const QString&)> fetchItems;
        // Kept for the callers; the typeahead never calls it.
        std::function<QString(const T&)> mapSuggestionToString{};
    };

    Typeahead(AppState& appState, TypeaheadOptions options, Items items, QString text, bool isActive,
              QObject* parent = nullptr)
        : TypeaheadBase(appState, std::move(options), std::move(text), isActive, parent),
          m_items(std::move(items)), m_model(m_items.model())
    {
    }

    Model& model() { return *m_model; }
    const Items& items() const { return m_items; }

    SuggestionBoxModelSignals& modelSignals() override { return *m_model; }
    int itemCount() const override { return int(m_model->items().size()); }
    int selectedIndex() const override { return m_model->selectedIndex(); }
    void hoverItem(int index) override { m_model->setIndex(index); }

protected:
    void fetchIntoModel(const QString& query) override { m_model->setSuggestions(m_items.fetchItems(query)); }
    void resetModel() override { m_model->reset(); }
    bool resolveUp() override { return m_model->resolveUp(); }
    bool resolveDown() override { return m_model->resolveDown(); }
    bool chooseSelected() override
    {
        const std::optional<T> item = m_model->getSelectedItem();
        if (!item)
            return false;
        if (m_items.onItemClick)
            m_items.onItemClick(*item);
        return true;
    }
    void chooseItem(int index) override
    {
        if (index < 0 || index >= m_model->items().size())
            return;
        // A copy: the callback may replace the list.
        const T item = m_model->items().at(index);
        if (m_items.onItemClick)
            m_items.onItemClick(item);
    }

private:
    Items m_items;
    std::unique_ptr<Model> m_model;
};

} // namespace kairu
