#pragma once
// Small numeric helpers and the colour components (red in the low byte).

#include "common/collection.h"

#include <QtGlobal>

namespace qv {

qint16 LoWord(qint32 Value);
// Signed True: the larger; False: the one of larger magnitude. A tie gives B.
qint32 MaxLong(qint32 A, qint32 B, bool Signed);
// ByMagnitude False: the smaller; True: the one of smaller magnitude. A tie gives B.
qint32 MinLong(qint32 A, qint32 B, bool ByMagnitude);
int GetRed(quint32 Colour);
int GetGreen(quint32 Colour);
int GetBlue(quint32 Colour);

template <class T>
void ClearCollection(Collection<T> &Col)
{
    // Removing the first item n times has the same result; clearing is linear.
    Col.clear();
}

} // namespace qv
