#pragma once
// Used only while the platform's rich-text control and the colouring engine are not part of
// the build: a plain text area with the members the window relies on, and no colouring.

#if __has_include("platform/rich_text_box.h")
#include "platform/rich_text_box.h"
#define QV_HAVE_RICH_TEXT_BOX 1
#else
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace qv {

class RichTextBox : public QPlainTextEdit {
public:
    explicit RichTextBox(QWidget *parent = nullptr) : QPlainTextEdit(parent) {}
    QString Text() const
    {
        QString t = toPlainText();
        return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    void setText(const QString &text)
    {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        setPlainText(t);
    }
    qsizetype SelStart() const { return toPos(textCursor().selectionStart()); }
    qsizetype SelLength() const
    {
        return toPos(textCursor().selectionEnd()) - toPos(textCursor().selectionStart());
    }
    void setSelStart(qsizetype pos)
    {
        QTextCursor c = textCursor();
        c.setPosition(fromPos(pos));
        setTextCursor(c);
    }
    void setSelLength(qsizetype len)
    {
        QTextCursor c = textCursor();
        const int start = c.selectionStart();
        c.setPosition(start);
        c.setPosition(fromPos(toPos(start) + len), QTextCursor::KeepAnchor);
        setTextCursor(c);
    }

private:
    // Positions count a line break as two characters.
    qsizetype toPos(int docPos) const { return docPos + document()->findBlock(docPos).blockNumber(); }
    int fromPos(qsizetype pos) const
    {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            const qsizetype start = b.position() + b.blockNumber();
            if (pos <= start + b.length() - 1 || !b.next().isValid())
                return int(qMin<qsizetype>(b.position() + qMax<qsizetype>(0, pos - start),
                                           b.position() + b.length() - 1));
        }
        return 0;
    }
};

} // namespace qv
#endif

#if __has_include("editor/colour_scan.h")
#include "editor/colour_scan.h"
#define QV_HAVE_COLOUR_SCAN 1
#endif
