// The document window's editing keys (Tab, Shift+Tab, Enter with auto-indent, overtype,
// clipboard shortcuts, Esc) and the triggering, placing and closing of the completion list
// and the parameter tool tip.

#include "editor/mainwin.h"
#include "editor/tool_names.h"

#include "common/settings.h"
#include "editor/context_list.h"
#include "editor/frame_services.h"
#include "editor/text_area_lines.h"
#include "editor/tool_tip.h"
#include "platform/key_adapter.h"
#include "platform/list_view.h"
#include "platform/rich_text_box.h"
#include "platform/status_bar.h"
#include "platform/tools.h"

#include <QFontMetrics>
#include <cmath>

namespace qv {

namespace {

// Text positions count a line break as CR LF; the caret never stands between the two.
bool isBreakChar(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Leading blanks of a line (0-based), read from that line only.
qsizetype leadingBlanks(const RichTextBox &ta, qsizetype line)
{
    const QString text = textlines::lineText(ta, line);
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

// Width of the break ending just before pos (2 for CR LF), 1 else.
int stepBack(const RichTextBox &ta, qsizetype pos)
{
    if (pos >= 2 && textlines::charAt(ta, pos - 1) == QLatin1Char('\n')
        && textlines::charAt(ta, pos - 2) == QLatin1Char('\r'))
        return 2;
    return 1;
}

int stepForward(const RichTextBox &ta, qsizetype pos)
{
    if (textlines::charAt(ta, pos) == QLatin1Char('\r') && textlines::charAt(ta, pos + 1) == QLatin1Char('\n'))
        return 2;
    return 1;
}

QFont fontAtCaret(const RichTextBox &ta)
{
    QFont f = ta.font();
    const QString name = ta.SelFontName();
    if (!name.isEmpty())
        f.setFamily(name);
    const double size = ta.SelFontSize();
    if (size > 0)
        f.setPointSizeF(size);
    return f;
}

// The caret's rectangle in screen pixels.
QRect caretOnScreen(const RichTextBox &ta)
{
    const QRect r = ta.caretRect();
    return QRect(ta.viewport()->mapToGlobal(r.topLeft()), r.size());
}

} // namespace

// ---- helpers ----

int Mainwin::FindListMatch(const QString &Prefix, const QStringList &List, int Count) const
{
    if (Prefix.isEmpty())
        return 0;
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < Count && i < List.size(); ++i)
        if (List.at(i).startsWith(Prefix, cs))
            return i + 1;
    return 0;
}

int Mainwin::CountDelimeters(const QString &Text) const
{
    int n = 0;
    for (QChar c : Text) {
        for (const QString &d : Delimeters) {
            if (!d.isEmpty() && d.at(0) == c) {
                ++n;
                break;
            }
        }
    }
    return n;
}

const Word *Mainwin::GetWordBefore(const QString &Text, qsizetype *matchedLength) const
{
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only the tail that the longest word can cover is looked at; a word at the very start of
    // the text has a blank before it.
    qsizetype m = 0;
    for (const Word &w : Words)
        m = std::max(m, w.Name.size());
    for (const Synonym &s : Synonyms)
        m = std::max(m, s.Word.size());
    if (m == 0)
        return nullptr;
    QString t = Text.right(m + 1);
    if (t.size() < m + 1)
        t = QString(m + 1 - t.size(), QLatin1Char(' ')) + t;

    auto endsWithWord = [&](const QString &name) {
        const qsizetype n = name.size();
        if (n == 0 || n > m)
            return false;
        if (QStringView(t).right(n).compare(name, cs) != 0)
            return false;
        return IsDelimeter(QString(t.at(t.size() - n - 1)));
    };

    for (const Word &w : Words) {
        if (endsWithWord(w.Name)) {
            if (matchedLength)
                *matchedLength = w.Name.size();
            return &w;
        }
    }
    for (const Synonym &s : Synonyms) {
        if (!endsWithWord(s.Word))
            continue;
        for (const Word &w : Words) {
            if (w.Name.compare(s.Synonym, cs) == 0) {
                if (matchedLength)
                    *matchedLength = s.Word.size();
                return &w;
            }
        }
    }
    return nullptr;
}

bool Mainwin::StillInContextWord() const
{
    if (!TextArea)
        return false;
    const qsizetype s = TextArea->SelStart();
    if (s < ContextListTextStart)
        return false;
    // Only the word typed since the trigger is read, up to its first delimiter.
    const qsizetype end = std::min(s, TextArea->textLength());
    for (qsizetype i = ContextListTextStart; i < end; ++i)
        if (IsDelimeter(QString(textlines::charAt(*TextArea, i))))
            return false;
    return true;
}

bool Mainwin::StillInToolTip() const
{
    if (!TextArea)
        return false;
    const qsizetype s = TextArea->SelStart();
    if (s < InTipTextStart)
        return false;
    const QString tip = frmToolTip::exists() ? frmToolTip::instance().tipTextCaption() : QString();
    // The tip's closing character: a delimiter other than a blank that occurs only at its end.
    QChar closing;
    if (!tip.isEmpty()) {
        const QChar c = tip.back();
        if (IsDelimeter(QString(c)) && c != QLatin1Char(' ') && tip.indexOf(c) == tip.size() - 1)
            closing = c;
    }
    // The area from the word to the caret is read character by character and only as far as
    // the answer needs: once it holds as many delimiters as the tip, the caret has left it.
    const qsizetype end = std::min(s, TextArea->textLength());
    int delimiters = 0;
    bool closed = false;
    for (qsizetype i = InTipTextStart; i < end; ++i) {
        const QChar c = textlines::charAt(*TextArea, i);
        if (CountDelimeters(QString(c)) > 0 && ++delimiters >= TipDelimeters)
            return false;
        if (!closing.isNull() && c == closing)
            closed = true;
    }
    if (delimiters >= TipDelimeters || closed)
        return false;
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString word = textlines::textRange(*TextArea, InTipTextStart, InTipTextStart + TipTextWord.size());
    if (word.compare(TipTextWord, cs) != 0)
        return false;
    return true;
}

void Mainwin::UnindentLine(qsizetype Line)
{
    if (!TextArea)
        return;
    if (Line < 1)
        Line = 1;
    const int tw = settings().TabWidth;
    if (Line > textlines::lineCount(*TextArea) || tw <= 0 || leadingBlanks(*TextArea, Line - 1) < tw)
        return;
    const qsizetype start = textlines::lineStart(*TextArea, Line - 1);
    // Removing the blanks as an ordinary edit keeps the undo history in step with the text and
    // marks the document unsaved; positions behind the blanks move with them.
    const qsizetype selStart = TextArea->SelStart();
    const qsizetype selEnd = selStart + TextArea->SelLength();
    auto shifted = [&](qsizetype p) {
        if (p >= start + tw)
            return p - tw;
        if (p > start)
            return start;
        return p;
    };
    const qsizetype newStart = shifted(selStart);
    const qsizetype newEnd = shifted(selEnd);
    TextArea->setSelection(start, tw);
    TextArea->setSelText(QString());
    TextArea->setSelection(newStart, newEnd - newStart);
    markEditedByKeys();
}

void Mainwin::closeContextList()
{
    runtimeFlags().ContextListShown = false;
    if (ContextList::exists() && ContextList::instance().OwnerWin == this)
        ContextList::instance().Unload();
}

void Mainwin::closeToolTip()
{
    runtimeFlags().ToolTipShown = false;
    if (frmToolTip::exists() && frmToolTip::instance().OwnerWin == this)
        frmToolTip::instance().Unload();
}

void Mainwin::markEditedByKeys()
{
    if (!Saved)
        return;
    Saved = false;
    if (Tool *save = frame().tools().tool(ToolName::Save))
        save->setEnabled(true);
    frame().UpdateWindowTabs(nullptr);
}

// ---- key down ----

void Mainwin::TextArea_KeyDown(int &KeyCode, int Shift)
{
    CharTyped = false;
    if (!TextArea)
        return;
    RuntimeFlags &flags = runtimeFlags();
    const bool listUp = flags.ContextListShown && ContextList::exists();

    if (listUp && (KeyCode == Key::Down || KeyCode == Key::Up)) {
        ListView *list = ContextList::instance().CList();
        const int n = list->count();
        const int i = list->selectedItem();
        if ((KeyCode == Key::Down && i >= n) || (KeyCode == Key::Up && i <= 1))
            return; // the caret moves; the key release checks that it is still in the word
        int next = 1;
        if (list->isRowSelected(i))
            next = KeyCode == Key::Down ? i + 1 : i - 1;
        list->setRowSelected(next, true);
        list->ensureRowVisible(next);
        KeyCode = 0;
        return;
    }
    if (listUp && (KeyCode == Key::PageDown || KeyCode == Key::PageUp)) {
        ListView *list = ContextList::instance().CList();
        const int n = list->count();
        const int rowH = std::max(1, list->rowHeightPx());
        const double p = double(list->viewport()->height()) / rowH - 1.0;
        const double moved = KeyCode == Key::PageDown ? list->selectedItem() + p : list->selectedItem() - p;
        int i = int(std::nearbyint(moved));
        i = std::clamp(i, 1, std::max(1, n));
        list->setRowSelected(i, true);
        list->ensureRowVisible(i);
        KeyCode = 0;
        return;
    }

    // Only the characters around the caret are read: a key costs the same in any document.
    const RichTextBox &text = *TextArea;
    const qsizetype selStart = TextArea->SelStart();
    const qsizetype selLength = TextArea->SelLength();

    if (Shift == ShiftState::Ctrl && KeyCode == Key::Insert) {
        KeyCode = 0;
        frame().ActiveBar_ToolClick(ToolName::Copy);
    } else if (Shift == ShiftState::Shift && KeyCode == Key::Insert) {
        KeyCode = 0;
        frame().ActiveBar_ToolClick(ToolName::Paste);
    } else if (Shift == ShiftState::Shift && KeyCode == Key::Delete) {
        KeyCode = 0;
        frame().ActiveBar_ToolClick(ToolName::Cut);
    } else if (Shift == ShiftState::Shift && KeyCode == Key::Tab) {
        KeyCode = 0;
        UnindentLine(textlines::lineOf(text, selStart) + 1);
    } else if (Shift == ShiftState::Shift && KeyCode == Key::Left && Overtype) {
        KeyCode = 0;
        if (selLength > 1 && !OvertypeSel) {
            const qsizetype end = selStart + selLength;
            const qsizetype newEnd = end - stepBack(text, end);
            TextArea->setSelection(selStart, newEnd - selStart);
        } else if (selStart > 0) {
            const int step = stepBack(text, selStart);
            OvertypeSel = true;
            TextArea->setSelection(selStart - step, selLength + step);
        }
    } else if (Shift == ShiftState::Shift && KeyCode == Key::Right && Overtype && OvertypeSel) {
        KeyCode = 0;
        const int step = std::min<qsizetype>(stepForward(text, selStart), selLength);
        if (selLength <= step)
            OvertypeSel = false;
        TextArea->setSelection(selStart + step, selLength - step);
    } else if (Shift == 0 && KeyCode == Key::Escape) {
        HighlightRunning = false;
        closeContextList();
        closeToolTip();
    } else if (Shift == 0 && KeyCode == Key::Tab) {
        KeyCode = 0;
        if (listUp) {
            flags.ContextListShown = false;
            ContextList::instance().WriteIt();
        } else {
            TextArea->setSelText(QString(settings().TabWidth, QLatin1Char(' ')));
        }
    } else if (Shift == 0 && KeyCode == Key::Insert) {
        // The text control's own insert mode stays off: overtype is emulated here.
        KeyCode = 0;
        Overtype = !Overtype;
        if (StatusBar) {
            if (StatusPanel *p = StatusBar->panel(6))
                p->setEnabled(Overtype);
        }
        const bool atBreak = selStart >= text.textLength() || isBreakChar(textlines::charAt(text, selStart));
        TextArea->setSelection(selStart, Overtype && !atBreak ? 1 : 0);
    } else if (Shift == 0 && KeyCode == Key::Left && Overtype) {
        KeyCode = 0;
        if (selStart > 0)
            TextArea->setSelection(selStart - stepBack(text, selStart), 0);
    } else if (Shift == 0 && KeyCode == Key::Back && Overtype) {
        KeyCode = 0;
        // The one-character caret, also one made by Shift+Left and Shift+Right, moves back
        // first: the character before it goes.
        if (selLength > 1) {
            TextArea->setSelText(QString());
        } else if (selStart > 0) {
            const int step = stepBack(text, selStart);
            TextArea->setSelection(selStart - step, step);
            TextArea->setSelText(QString());
        }
    }
}

// ---- key press ----

void Mainwin::TextArea_KeyPress(int &KeyAscii)
{
    CharTyped = true;
    if (!TextArea)
        return;
    RuntimeFlags &flags = runtimeFlags();
    const Settings &set = settings();

    if (KeyAscii == 13 && set.AutoIndent) {
        KeyAscii = 0;
        bool newLine = true;
        if (flags.ContextListShown && ContextList::exists()) {
            ContextList::instance().WriteIt();
            flags.ContextListShown = false;
            newLine = set.NewLineForEnter;
        }
        if (newLine) {
            qsizetype s = TextArea->SelStart();
            // The overtype caret is not a selection: Enter keeps the character under it.
            if (Overtype && !OvertypeSel && TextArea->SelLength() == 1)
                TextArea->setSelection(s, 0);
            const qsizetype blanks = leadingBlanks(*TextArea, textlines::lineOf(*TextArea, s));
            TextArea->setSelText(QStringLiteral("\r\n") + QString(blanks, QLatin1Char(' ')));
        }
        return;
    }
    if (KeyAscii == 9) {
        KeyAscii = 0;
        return;
    }
    const QString typed = QString(QChar(KeyAscii));
    if (!IsDelimeter(typed))
        return;
    if (flags.ContextListShown && ContextList::exists()) {
        flags.ContextListShown = false;
        ContextList::instance().WriteIt();
    }
    // Only the tail that the longest word or synonym can cover is handed on, not the whole
    // text before the caret.
    qsizetype longest = 0;
    for (const Word &word : Words)
        longest = std::max(longest, word.Name.size());
    for (const Synonym &syn : Synonyms)
        longest = std::max(longest, syn.Word.size());
    const qsizetype caretPos = TextArea->SelStart();
    const qsizetype from = std::max<qsizetype>(0, caretPos - longest - 1);
    const QString before = textlines::textRange(*TextArea, from, caretPos);
    qsizetype matched = 0;
    const Word *w = GetWordBefore(before, &matched);
    if (!w)
        return;
    KeysMeasureFont = fontAtCaret(*TextArea);
    const WrdAct *act = w->Actions.find(typed);
    if (!act || act->Delimeter.size() != 1)
        return;
    PendingWord = *w;
    PendingWordLength = matched;
    if (act->Action == WrdAct::ShowTip) {
        TriggerChar = KeyAscii;
        TipPending = true;
    } else if (act->Action == WrdAct::ShowWordList) {
        TriggerChar = KeyAscii;
        ListPending = true;
    }
}

// ---- key release ----

void Mainwin::TextArea_KeyUp(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (!TextArea)
        return;
    RuntimeFlags &flags = runtimeFlags();
    auto listUp = [&] { return flags.ContextListShown && ContextList::exists(); };

    if (listUp() && (KeyCode == Key::Up || KeyCode == Key::Down || KeyCode == Key::PageUp
                     || KeyCode == Key::PageDown)) {
        // Up on the first row or Down on the last moved the caret: a caret that left the
        // word must not have the list write over another line.
        if (!StillInContextWord())
            closeContextList();
        KeyCode = 0;
        return;
    }

    const QFontMetrics fm(KeysMeasureFont);
    auto caretScreen = [&] {
        return caretOnScreen(*TextArea).topLeft();
    };
    const QString trigger = QString(QChar(TriggerChar));

    if (TipPending) {
        TipPending = false;
        const qsizetype s = TextArea->SelStart();
        const qsizetype L = PendingWordLength > 0 ? PendingWordLength : PendingWord.Name.size();
        if (const WrdAct *act = PendingWord.Actions.find(trigger); act && s >= L + 1) {
            const QPoint caret = caretScreen();
            frmToolTip &tip = frmToolTip::instance();
            tip.OwnerWin = this;
            tip.Form_Load(KeysMeasureFont, TextArea->widget());
            const QString typedWord = textlines::textRange(*TextArea, s - L - 1, s);
            const int x = caret.x() - fm.horizontalAdvance(typedWord);
            tip.setTipText(act->tipText);
            tip.move(x, caret.y() + fm.height());
            InTipTextStart = s - L - 1;
            TipTextWord = typedWord.left(L);
            TipDelimeters = CountDelimeters(act->tipText);
            tip.show();
            flags.ToolTipShown = true;
        }
    }

    if (ListPending) {
        ListPending = false;
        const WrdAct *act = PendingWord.Actions.find(trigger);
        if (act && act->numberOfWords() > 0) {
            const QPoint caret = caretScreen();
            ContextList &list = ContextList::instance();
            list.OwnerWin = this;
            list.Form_Load(KeysMeasureFont);
            ListWordCount = act->numberOfWords();
            WordListArr = act->fillWordList();
            const QList<int> icons = act->fillIconList();
            list.Populate(WordListArr, icons, ListWordCount);
            list.move(caret.x() - list.textOffset(), caret.y() + fm.height());
            ContextListTextStart = TextArea->SelStart();
            ListPrefix = QString();
            list.show();
            flags.ContextListShown = true;
        }
    }

    if (listUp()) {
        if (!StillInContextWord()) {
            closeContextList();
            return;
        }
        // The prefix is what was typed since the trigger, up to the next delimiter.
        QString prefix;
        const qsizetype size = TextArea->textLength();
        for (qsizetype i = ContextListTextStart; i < size; ++i) {
            const QChar c = textlines::charAt(*TextArea, i);
            if (IsDelimeter(QString(c)))
                break;
            prefix += c;
        }
        // Releasing a key that did not change the prefix (Shift after Shift+Down, say) keeps
        // the row the user moved to.
        if (ListPrefix.isNull() || prefix != ListPrefix) {
            ListPrefix = prefix.isNull() ? QStringLiteral("") : prefix;
            ListView *lv = ContextList::instance().CList();
            const int i = FindListMatch(prefix, WordListArr, ListWordCount);
            if (i >= 1) {
                lv->setRowSelected(i, true);
                lv->ensureRowVisible(i);
                lv->scrollRowToTop(i);
            } else if (lv->count() > 0) {
                lv->setRowSelected(lv->selectedItem(), false);
            }
        }
    } else if (flags.ToolTipShown && frmToolTip::exists() && !StillInToolTip()) {
        closeToolTip();
    }

    UpdateCoOrds();
}

void Mainwin::connectEditingKeys()
{
    QPointer<Mainwin> guard(this);
    TextArea->onKeyDown = [guard](int &code, int shift) { if (guard) guard->TextArea_KeyDown(code, shift); };
    TextArea->onKeyPress = [guard](int &ascii) { if (guard) guard->TextArea_KeyPress(ascii); };
    TextArea->onKeyUp = [guard](int &code, int shift) { if (guard) guard->TextArea_KeyUp(code, shift); };
}

} // namespace qv
