/*
 * Translates Qt's modifiers into the X server's bits and lists the lock states each grab is
 * repeated for.
 */
#include "platform/shortcuts/X11Modifiers.h"

namespace kairu {

quint16 x11Modifiers(Qt::KeyboardModifiers modifiers, const X11ModifierMasks& masks)
{
    quint16 bits = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        bits |= X11ModifierMasks::shift;
    if (modifiers.testFlag(Qt::ControlModifier))
        bits |= X11ModifierMasks::control;
    if (modifiers.testFlag(Qt::AltModifier))
        bits |= masks.alt;
    if (modifiers.testFlag(Qt::MetaModifier))
        bits |= masks.super;
    return bits;
}

QList<quint16> lockVariants(const X11ModifierMasks& masks)
{
    // The default masks give 0, 2, 16 and 18. The cast is needed because | yields int, which
    // braces refuse to narrow.
    return {0, X11ModifierMasks::lock, masks.numLock, quint16(X11ModifierMasks::lock | masks.numLock)};
}

} // namespace kairu
