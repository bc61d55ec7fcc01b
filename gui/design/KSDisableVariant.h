#pragma once

#include <QList>

namespace kairu {

// A condition under which an in-app shortcut is off.
struct KSDisableVariant
{
    enum class Kind {
        override_,          // off while `value` is true
        inputIsFocused,     // off while a text input has focus
        overlayViewIsShown, // off while an overlay is on screen
    };

    Kind kind = Kind::inputIsFocused;
    bool value = false; // the payload of `override_`

    static KSDisableVariant override_(bool value) { return {Kind::override_, value}; }
    static KSDisableVariant inputIsFocused() { return {Kind::inputIsFocused}; }
    static KSDisableVariant overlayViewIsShown() { return {Kind::overlayViewIsShown}; }

    friend bool operator==(const KSDisableVariant&, const KSDisableVariant&) = default;
};

using KSDisableList = QList<KSDisableVariant>;

} // namespace kairu
