/*
 * Stateless arithmetic that picks, compares or splits 32-bit values.
 */
#include "common/usefull_bits.h"

#include <cstdlib>

namespace qv {

// The low half is read as signed: 0x1FFFF gives -1.
qint16 LoWord(qint32 Value) { return qint16(quint16(quint32(Value) & 0xFFFFu)); }

namespace {
// Widened first, as the magnitude of -2147483648 overflows 32 signed bits.
qint64 magnitude(qint32 v) { return std::llabs(qint64(v)); }
}

qint32 MaxLong(qint32 A, qint32 B, bool Signed)
{
    if (Signed)
        return A > B ? A : B;
    return magnitude(A) > magnitude(B) ? A : B;
}

qint32 MinLong(qint32 A, qint32 B, bool ByMagnitude)
{
    if (ByMagnitude)
        return magnitude(A) < magnitude(B) ? A : B;
    return A < B ? A : B;
}

int GetRed(quint32 Colour) { return int(Colour & 0xFFu); }
int GetGreen(quint32 Colour) { return int((Colour >> 8) & 0xFFu); }
// Bits 24 to 31 are dropped.
int GetBlue(quint32 Colour) { return int((Colour >> 16) & 0xFFu); }

} // namespace qv
