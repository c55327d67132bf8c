#pragma once
// The completion list: one top-most pop-up without a title bar that shows an action word's
// word list, with an icon per row, under the caret of the document window named in OwnerWin.
// The keyboard stays in the document: the list never takes the focus, and still draws its
// selected row in the focused highlight colour.

#include "platform/image_list.h"

#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QSize>
#include <QStringList>

namespace qv {

class ListView;
class Mainwin;

class ContextList : public QFrame {
    Q_OBJECT
public:
    // Screen measures that size the list, in pixels.
    struct Metrics {
        int tmHeight = 0;      // line height of the list's font
        int frame = 2;         // both frame edges together
        int scrollBar = 16;    // width of a vertical scroll bar
        int maxHeight = 150;   // tallest list before it scrolls
    };
    struct Layout {
        int rowHeight = 0;
        int columnWidth = 0;
        QSize window;
        bool scrolls = false;
    };
    // The sizing rule: rows of at least 16 pixels (the images), as high as all rows up to
    // maxHeight, as wide as the widest word plus the icon column and the frame.
    static Layout computeLayout(int number, int widest, const Metrics &m);

    // The one window of the program, created on first use.
    static ContextList &instance();
    // True when the one window exists and is loaded; never creates it.
    static bool exists();

    // The document window served; set before the window is loaded.
    QPointer<Mainwin> OwnerWin;

    // Loads the window when it is not loaded: it becomes top-most over the owner and takes
    // `textFont`, the font of the text at the owner's caret.
    void Form_Load(const QFont &textFont);
    bool isLoaded() const { return m_loaded; }
    // Hides the window and empties it; the next opening loads it anew.
    void Unload();

    // Fills and sizes the list; rewrites Population (entries 1..Number, 0-based here) in row
    // order. Afterwards row 1 is current and no row is selected.
    void Populate(QStringList &Population, const QList<int> &Images, int Number);
    // Writes the selected row's word over the word being completed in the owner's text (only
    // while the owner's caret is still in that word), then closes the list.
    void WriteIt();

    ListView *CList() const { return m_list; }
    const qv::ImageList &imageList() const { return m_images; }
    Metrics metrics() const;
    // Left edge of the row texts inside the window: where the caret's column should meet.
    int textOffset() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    ContextList();
    void CList_Click();
    void CList_DblClick();

    ListView *m_list = nullptr;
    qv::ImageList m_images;
    bool m_loaded = false;
};

} // namespace qv
