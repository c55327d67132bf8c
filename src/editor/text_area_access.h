#pragma once
// The few text-area operations the editing keys and the completion list use, written once.
// Positions count a line break as two characters (CR LF), as the text area's Text does.
// Operations that the text area does not offer itself are carried out on its Qt text cursor.

#if __has_include("editor/text_area_fallback.h")
#include "editor/text_area_fallback.h"
#else
#include "platform/rich_text_box.h"
#endif

#include <QFont>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace qv::textarea {

// Document position of a CR LF position: a line break counts once in the document.
inline int toDocPos(const QPlainTextEdit &ta, qsizetype pos)
{
    const QTextDocument *doc = ta.document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const qsizetype start = b.position() + qsizetype(b.blockNumber());
        const qsizetype len = b.length() - 1; // without the break
        if (pos <= start + len || !b.next().isValid())
            return int(b.position() + std::clamp<qsizetype>(pos - start, 0, len));
    }
    return 0;
}

template <class T> void setSelection(T &ta, qsizetype start, qsizetype length)
{
    if (length < 0) {
        start += length;
        length = -length;
    }
    if (start < 0)
        start = 0;
    if constexpr (requires { ta.setSelection(start, length); }) {
        ta.setSelection(start, length);
    } else {
        QTextCursor c = ta.textCursor();
        c.setPosition(toDocPos(ta, start));
        c.setPosition(toDocPos(ta, start + length), QTextCursor::KeepAnchor);
        ta.setTextCursor(c);
    }
}

// Replaces the selection; the caret ends after the new text.
template <class T> void setSelText(T &ta, const QString &text)
{
    if constexpr (requires { ta.setSelText(text); }) {
        ta.setSelText(text);
    } else {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor c = ta.textCursor();
        c.insertText(t);
        ta.setTextCursor(c);
    }
}

// The font of the text at the caret.
template <class T> QFont fontAtCaret(const T &ta)
{
    QFont f = ta.font();
    if constexpr (requires { ta.SelFontName(); ta.SelFontSize(); }) {
        const QString name = ta.SelFontName();
        if (!name.isEmpty())
            f.setFamily(name);
        const double size = ta.SelFontSize();
        if (size > 0)
            f.setPointSizeF(size);
    } else {
        const QFont at = ta.textCursor().charFormat().font();
        if (!at.family().isEmpty())
            f.setFamily(at.family());
        if (at.pointSizeF() > 0)
            f.setPointSizeF(at.pointSizeF());
    }
    return f;
}

// The caret's top-left corner and line height on the screen.
template <class T> QRect caretOnScreen(const T &ta)
{
    const QRect r = ta.cursorRect();
    return QRect(ta.viewport()->mapToGlobal(r.topLeft()), r.size());
}

} // namespace qv::textarea
