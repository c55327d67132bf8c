#pragma once
// Stand-in for the image-list control: images of one size, addressed by 1-based number or key.

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace qv {

class ImageList {
public:
    explicit ImageList(QSize imageSize = QSize(16, 16)) : m_size(imageSize) {}

    QSize imageSize() const { return m_size; }
    int count() const { return int(m_images.size()); }

    // Appends an image (scaled to the list's size when it differs); returns its number.
    int add(const QString &key, const QPixmap &image);
    void clear();

    // 1-based; a number outside 1..count() gives a null pixmap.
    QPixmap image(int index) const;
    QIcon icon(int index) const;
    QString key(int index) const;
    // Number of the image under a key (letter case ignored); 0 when absent.
    int indexOf(const QString &key) const;

private:
    struct Entry {
        QString key;
        QPixmap pixmap;
    };
    QSize m_size;
    QList<Entry> m_images;
};

} // namespace qv
