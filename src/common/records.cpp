/*
 * Keeps words and icons in two parallel lists under one 1-based index. setNumberOfWords sizes both
 * lists together and has to run before the element accessors, which throw OutOfRange for an index
 * outside the current count.
 */
#include "common/records.h"

namespace qv {

int WrdAct::checkIndex(int idx) const
{
    // The count is tested as well because setting it to zero or less leaves the old lists in
    // place.
    if (idx < 1 || idx > m_words.size() || idx > m_numberOfWords)
        throw CollectionError(CollectionErrorCode::OutOfRange);
    return idx - 1;
}

void WrdAct::setWordList(int idx, const QString &val) { m_words[checkIndex(idx)] = val; }
QString WrdAct::wordList(int idx) const { return m_words[checkIndex(idx)]; }
void WrdAct::setIconList(int idx, int val) { m_icons[checkIndex(idx)] = val; }
int WrdAct::iconList(int idx) const { return m_icons[checkIndex(idx)]; }

void WrdAct::setNumberOfWords(int num)
{
    // A positive count discards all earlier words and icons, even when the number is unchanged.
    if (num > 0) {
        m_words = QStringList(num, QString());
        m_icons = QList<int>(num, 0);
    }
    m_numberOfWords = num;
}

QStringList WrdAct::fillWordList() const
{
    return m_numberOfWords > 0 ? m_words.mid(0, m_numberOfWords) : QStringList();
}

QList<int> WrdAct::fillIconList() const
{
    return m_numberOfWords > 0 ? m_icons.mid(0, m_numberOfWords) : QList<int>();
}

} // namespace qv
