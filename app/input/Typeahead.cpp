/*
 * Turns field, key and pointer events into suggestion lookups, choices and popover state. Focus
 * and blur pass through setIsActive to handleIsActiveChange, which either fetches for the current
 * text or hides the popover and empties the model. Fetching, moving and choosing are left to the
 * subclass's virtual members; the order of these steps is decided here.
 */
#include "app/input/Typeahead.h"

#include "app/settings/appstate/AppState.h"

namespace kairu {

TypeaheadBase::TypeaheadBase(AppState& appState, TypeaheadOptions options, QString text, bool isActive,
                             QObject* parent)
    : QObject(parent), m_appState(appState), m_options(std::move(options)), m_text(std::move(text)),
      m_isActive(isActive)
{
}

void TypeaheadBase::setText(const QString& text)
{
    // Ends the round trip when the view writes an announced value back.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(text);
    if (m_isActive)
        invalidateSuggestions(text);
}

void TypeaheadBase::setIsActive(bool isActive)
{
    if (isActive == m_isActive)
        return;
    m_isActive = isActive;
    Q_EMIT isActiveChanged(isActive);
    handleIsActiveChange(isActive);
}

void TypeaheadBase::invalidateSuggestions(const QString& query)
{
    fetchIntoModel(query);
    // The count is read after the fetch, so an empty result hides the popover, as does a query
    // made while inactive.
    setPopoverShown(m_isActive && itemCount() > 0);
}

void TypeaheadBase::handleFieldEdit(const QString& text)
{
    invalidateSuggestions(text);
}

void TypeaheadBase::handleFocus()
{
    setIsActive(true);
}

void TypeaheadBase::handleBlur()
{
    // Deactivating first means onBlur runs with the popover already down and the model reset.
    setIsActive(false);
    if (m_options.onBlur)
        m_options.onBlur(m_text);
}

bool TypeaheadBase::handleUpKey()
{
    return resolveUp();
}

bool TypeaheadBase::handleDownKey()
{
    return resolveDown();
}

bool TypeaheadBase::handleEnterKey(const QString& text)
{
    // The callbacks may end the typeahead.
    const QPointer<TypeaheadBase> self(this);
    if (!chooseSelected()) {
        setText(text);
        if (m_options.onEnter)
            m_options.onEnter(text);
    }
    if (!self)
        return true;
    setPopoverShown(false);
    setIsActive(false);
    return true;
}

void TypeaheadBase::clickItem(int index)
{
    const QPointer<TypeaheadBase> self(this);
    chooseItem(index);
    if (!self)
        return;
    setIsActive(false);
    setPopoverShown(false);
}

void TypeaheadBase::onAppear()
{
    // setIsActive ignores an unchanged flag, so a typeahead created active gets its shortcuts
    // switched off and its first fetch here.
    handleIsActiveChange(m_isActive);
}

void TypeaheadBase::onDisappear()
{
    resetModel();
}

void TypeaheadBase::setSyncActiveStateWithInputField(std::function<void(bool)> sync)
{
    m_syncActiveStateWithInputField = std::move(sync);
}

void TypeaheadBase::handleIsActiveChange(bool isActive)
{
    m_appState.setTemporarilyDisableKeyboardShortcut(isActive);
    if (m_syncActiveStateWithInputField)
        m_syncActiveStateWithInputField(isActive);
    if (isActive) {
        invalidateSuggestions(m_text);
    } else {
        setPopoverShown(false);
        resetModel();
    }
}

void TypeaheadBase::setPopoverShown(bool shown)
{
    if (shown == m_popoverShown)
        return;
    m_popoverShown = shown;
    Q_EMIT popoverShownChanged(shown);
}

} // namespace kairu
