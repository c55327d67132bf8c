/*
 * Keeps pixmaps with their keys in insertion order and finds them by 1-based number, which leaves
 * 0 free to mean "no image".
 */
#include "platform/image_list.h"

namespace qv {

int ImageList::add(const QString &key, const QPixmap &image)
{
    QPixmap p = image;
    // The target size is multiplied by the pixel ratio because scaling works in device pixels.
    // Proportions are kept: in a 16x16 list, a 32x16 image becomes 16x8.
    if (!p.isNull() && p.deviceIndependentSize().toSize() != m_size)
        p = p.scaled(m_size * p.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_images.append({key, p});
    return count();
}

void ImageList::clear()
{
    m_images.clear();
}

QPixmap ImageList::image(int index) const
{
    if (index < 1 || index > count())
        return QPixmap();
    return m_images[index - 1].pixmap;
}

QIcon ImageList::icon(int index) const
{
    const QPixmap p = image(index);
    return p.isNull() ? QIcon() : QIcon(p);
}

QString ImageList::key(int index) const
{
    if (index < 1 || index > count())
        return QString();
    return m_images[index - 1].key;
}

int ImageList::indexOf(const QString &key) const
{
    for (int i = 0; i < count(); ++i)
        if (m_images[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

} // namespace qv
