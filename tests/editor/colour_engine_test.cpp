// The one-scan colouring engine against a literal, slow rendering of the cycle algorithm
// (fold the whole body every cycle, insert into the RTF string, drop missing candidates), on
// generated documents and templates whose text holds no RTF escapes; and named cases.

#include "editor/colour_engine.h"
#include "editor/colour_scan.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_dialect.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds one colour word. end chooses where its colour stops: 0 after as many characters as the
// start word has, 1 at the end of the line, 2 at endWord. include says whether the start word, and
// for 2 the end word, is coloured too.
colWord cw(const QString &start, int end, int colour, bool include, const QString &endWord = {})
{
    colWord w;
    w.StartWord = start;
    w.EndPoint = end;
    w.Colour = colour;
    w.IncludeWord = include;
    w.EndWord = endWord;
    return w;
}

const QString kDelims = QStringLiteral(" \r\n.;()=+*/,");
// Values hold red in the lowest byte. The written table has the default colour as entry 0, so
// colour number 1 means the first value here, 0x0000FF, which is red.
const QList<quint32> kPalette = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};

// ---- the literal pass, as the steps read, with the token rules of D8 ----
struct Literal {
    ColourRules rules;
    // The cycle counter is at least 1 when compared with this, so -1 lets the pass run to its end.
    int stopAfter = -1; // Esc after this many cycles

    static bool isDelim(QChar c) { return kDelims.contains(c) || c == u'\t'; }

    // Which characters of the body are text (not part of a control word).
    static std::vector<bool> textMap(const QString &b)
    {
        // Characters start as text, and each control word is then masked: the backslash, letters,
        // a number and one blank. In "\cf1 if" the first five characters are masked and i and f
        // remain.
        std::vector<bool> t(std::size_t(b.size()), true);
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (b[i] != u'\\')
                continue;
            qsizetype j = i + 1;
            while (j < b.size() && b[j].isLetter())
                ++j;
            while (j < b.size() && (b[j].isDigit() || b[j] == u'-'))
                ++j;
            if (j < b.size() && b[j] == u' ')
                ++j;
            for (qsizetype k = i; k < j; ++k)
                t[std::size_t(k)] = false;
            // The loop adds one, so the search goes on right behind the control word.
            i = j - 1;
        }
        if (!b.isEmpty())
            t[std::size_t(b.size() - 1)] = false; // the closing brace
        return t;
    }

    QString run(const QString &rtf) const
    {
        const qsizetype ct = rtf.indexOf(QLatin1String("\\colortbl\\"));
        const qsizetype semi = rtf.indexOf(QLatin1Char(';'), ct);
        // Keeps the RTF up to the first semicolon of the colour table, which ends the default
        // entry. The old entries behind it are dropped, and run puts the palette there with the
        // closing brace.
        const QString head = rtf.left(semi + 1);
        QString body = rtf.mid(rtf.indexOf(QLatin1String("\\deflang")));
        // Step 5: old colours out.
        const qsizetype b0 = body.indexOf(QLatin1Char(' '));
        const qsizetype cf = body.left(b0).lastIndexOf(QLatin1String("\\cf"));
        qsizetype b = b0;
        if (cf >= 0) {
            body.remove(cf, b0 - cf);
            b = cf;
        }
        // Each \plain goes together with the control words up to and including the next blank:
        // "\plain\f0\cf1 xo" becomes "xo". Without this, old colours would show between the new
        // spans.
        for (qsizetype p; (p = body.indexOf(QLatin1String("\\plain"), b)) >= 0;) {
            const qsizetype blank = body.indexOf(QLatin1Char(' '), p);
            body.remove(p, blank - p + 1);
        }
        if (rules.useColours)
            colour(body);
        return head + buildColourTable(rules.palette) + body;
    }

    void colour(QString &body) const
    {
        // A working copy, because words that no longer occur are taken out of it while rules stays
        // as given.
        QList<colWord> cands = rules.words;
        qsizetype pos = 0;
        int cycles = 0;
        while (true) {
            // Folded and mapped anew in each cycle, since the codes inserted by the last one have
            // moved the characters behind them.
            const QString folded = caseFold(body, rules.caseSensitive);
            const std::vector<bool> isText = textMap(body);
            // The earliest match in the text wins. The search below accepts a place just when it
            // lies before best, so of two words at the same place the one listed first is kept.
            qsizetype best = body.size();
            int chosen = -1;
            QList<int> missing;
            for (int i = 0; i < cands.size(); ++i) {
                const QString fsw = caseFold(cands[i].StartWord, rules.caseSensitive);
                // A start word that contains a delimiter, such as //, counts wherever it stands.
                // Others must be whole words: end is found inside endif but refused, because an i
                // follows it.
                bool hasDelim = false;
                for (QChar c : cands[i].StartWord)
                    hasDelim |= isDelim(c);
                qsizetype f = folded.indexOf(fsw, pos);
                while (f >= 0 && f < best) {
                    bool counts = hasDelim;
                    if (!counts) {
                        // The neighbours are looked up among text characters, past control words,
                        // so a colour code next to a word does not hide its edge. Either end of
                        // the body counts as an edge too.
                        qsizetype l = f - 1;
                        while (l >= 0 && !isText[std::size_t(l)])
                            --l;
                        qsizetype r = f + fsw.size();
                        while (r < body.size() && !isText[std::size_t(r)])
                            ++r;
                        counts = (l < 0 || isDelim(body[l])) && (r >= body.size() || isDelim(body[r]));
                    }
                    if (counts) {
                        best = f;
                        chosen = i;
                        break;
                    }
                    f = folded.indexOf(fsw, f + 1);
                }
                // No valid place is left from pos on, and pos moves forward, so the word can be
                // dropped after this cycle. A search that stopped at or behind best leaves f at
                // zero or more and keeps its word.
                if (f < 0)
                    missing << i;
            }
            if (chosen < 0)
                return;
            const colWord w = cands[chosen];
            // Without the start word the colour begins right behind it: for dim in "dim abc" at
            // the blank.
            if (!w.IncludeWord)
                best = advance(body, best, w.StartWord.size());
            const QString code = QStringLiteral("\\cf%1 ").arg(w.Colour);
            body.insert(best, code);
            const qsizetype after = best + code.size();
            qsizetype e = -1;
            if (w.EndPoint == 0) {
                // Counts the length of the start word from the colour code, even when the start
                // word was left out. In "dim abc" the three coloured characters are then the
                // blank, a and b.
                e = advance(body, after, w.StartWord.size());
            } else if (w.EndPoint == 1) {
                e = body.indexOf(QLatin1String("\\par "), best);
            } else {
                // The body is folded once more because the code just inserted is not in folded.
                // The search starts right behind that code, so with an included start word it
                // covers the start word as well.
                const QString fb = caseFold(body, rules.caseSensitive);
                e = fb.indexOf(caseFold(w.EndWord, rules.caseSensitive), after);
                if (e >= 0 && w.IncludeWord)
                    e = advance(body, e, w.EndWord.size());
            }
            // Without an end the colour stays open to the end of the body and the whole pass is
            // over, so later words are not coloured.
            if (e < 0)
                return;
            body.insert(e, QStringLiteral("\\cf0 "));
            // Five is the length of "\cf0 ". The length of the end word is added for all three end
            // points and also when the word lies inside the span already, so a word that starts
            // directly behind a span can be skipped.
            pos = qMin(body.size(), e + 5 + w.EndWord.size());
            {
                const std::vector<bool> t = textMap(body);
                // The jump may land inside a control word; this moves on to the next text
                // character or backslash.
                while (pos < body.size() && !t[std::size_t(pos)] && body[pos] != u'\\')
                    ++pos;
            }
            // From the back, so that a removal does not shift the positions still to be removed.
            for (int k = int(missing.size()) - 1; k >= 0; --k)
                cands.removeAt(missing[k]);
            if (++cycles == stopAfter)
                return;
        }
    }

    // The position n text characters on.
    static qsizetype advance(const QString &body, qsizetype from, qsizetype n)
    {
        // Control words on the way are stepped over without being counted, so a length in visible
        // characters becomes a position in the RTF.
        const std::vector<bool> t = textMap(body);
        qsizetype p = from;
        while (n > 0 && p < body.size()) {
            if (t[std::size_t(p)])
                --n;
            ++p;
        }
        // Leaves the position on a text character, a backslash or the end, so that a code inserted
        // there does not split a control word.
        while (p < body.size() && !t[std::size_t(p)] && body[p] != u'\\')
            ++p;
        return p;
    }
};

// Visible colour value per character (line breaks left out).
std::vector<quint32> coloursOf(const QString &rtf, QString *text = nullptr)
{
    const rtf::Parsed p = rtf::read(rtf, true);
    std::vector<quint32> out;
    // Compares colours by value, not by number: two RTF texts may number their tables differently
    // and still look the same. A number beyond the table reads as 0, the default colour.
    for (qsizetype i = 0; i < p.text.size(); ++i)
        if (p.text[i] != u'\n')
            out.push_back(p.table.value(p.colours[std::size_t(i)], 0));
    if (text)
        *text = p.text;
    return out;
}

QString rtfOf(const QString &text)
{
    RichTextBox b;
    b.setText(text);
    return b.TextRTF();
}

// Few letters and many shared pieces make words overlap: mox and moo, or x. inside o.x. None of
// them is part of \cf, \par or \plain, where the raw search of Literal would find it too.
const QStringList kVocab = {"xo", "moo", "zyx", "qq", "hox", "wyz", "jo", "vox", "zz", "my", "oh", "x.", "//", "/", "mox", "o.x"};

QString randomDoc(QRandomGenerator &rng)
{
    const QStringList seps = {" ", " ", " ", ".", ";", "(", ")", "=", "+", "*", "/", ",", "\r\n"};
    QString t;
    const int n = rng.bounded(5, 120);
    for (int i = 0; i < n; ++i) {
        t += kVocab[rng.bounded(int(kVocab.size()))];
        // One word in four gets no separator and grows together with the next, as moo and xo to
        // mooxo, which tests the whole-word rule. Blanks stand three times in the list to be more
        // frequent.
        if (rng.bounded(4))
            t += seps[rng.bounded(int(seps.size()))];
    }
    return t;
}

ColourRules randomRules(QRandomGenerator &rng)
{
    ColourRules r;
    r.delimiters = kDelims;
    r.palette = kPalette;
    r.caseSensitive = rng.bounded(2);
    const int n = rng.bounded(1, 7);
    QStringList used;
    for (int i = 0; i < n; ++i) {
        QString sw = kVocab[rng.bounded(int(kVocab.size()))];
        if (rng.bounded(3) == 0)
            sw = sw.toUpper();
        // Start words that differ just in case are left out, so the result can hold fewer than n
        // words, but at least the first.
        if (used.contains(sw, Qt::CaseInsensitive))
            continue;
        used << sw;
        const int ep = rng.bounded(3);
        // For end points 0 and 1, a third of the words still get the end word x. It does not end
        // the span, but its length moves the place where the search goes on.
        QString ew = ep == 2 ? kVocab[rng.bounded(int(kVocab.size()))] : (rng.bounded(3) ? QString() : QStringLiteral("x"));
        r.words << cw(sw, ep, rng.bounded(1, 5), rng.bounded(2), ew);
    }
    return r;
}

} // namespace

TEST(ColourEngine, AgreesWithTheLiteralPassOnGeneratedDocuments)
{
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        const QString text = randomDoc(rng);
        const ColourRules rules = randomRules(rng);
        const QString in = rtfOf(text);
        Literal lit{rules};
        // Every seventh round runs with colours off, where both sides just remove old colours and
        // write the table.
        if (round % 7 == 0)
            lit.rules.useColours = false;
        const QString slow = lit.run(in);
        const ColourEngine::Result fast = ColourEngine(lit.rules).run(in);
        QString slowText, fastText;
        const auto slowCols = coloursOf(slow, &slowText);
        const auto fastCols = coloursOf(fast.rtf, &fastText);
        // Text is compared before colours: a lost or added character would shift the colours and
        // make the first difference misleading.
        ASSERT_EQ(fastText, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) << round;
        ASSERT_EQ(slowText, fastText) << round;
        std::size_t diff = 0;
        while (diff < slowCols.size() && diff < fastCols.size() && slowCols[diff] == fastCols[diff])
            ++diff;
        ASSERT_EQ(slowCols, fastCols) << "first difference at " << diff << " round " << round << "\n" << text.toStdString() << "\n"
                                      << slow.toStdString() << "\n" << fast.rtf.toStdString();
        // Colouring the control with the result never changes its Text.
        RichTextBox box;
        box.setText(text);
        box.setTextRTF(fast.rtf);
        ASSERT_EQ(box.Text(), text);
    }
}

TEST(ColourEngine, EscStopsAfterTheSpansFoundSoFar)
{
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("moo xo zz\r\n");
    ColourRules rules;
    rules.delimiters = kDelims;
    rules.palette = kPalette;
    rules.words = {cw("moo", 0, 1, true), cw("zz", 1, 2, true)};
    const QString in = rtfOf(text);
    int calls = 0;
    // The third report answers false and so ends the pass. With one report per kProgressEvery
    // spans, exactly three times that many are done, and Literal is stopped after the same number
    // of cycles. The text has 800 spans, two a line, and three reports must fit into that.
    const ColourEngine::Result fast = ColourEngine(rules).run(in, [&](qsizetype, qsizetype) { return ++calls < 3; });
    EXPECT_TRUE(fast.cancelled);
    EXPECT_EQ(fast.spans, 3 * ColourEngine::kProgressEvery);
    Literal lit{rules, 3 * ColourEngine::kProgressEvery};
    EXPECT_EQ(coloursOf(lit.run(in)), coloursOf(fast.rtf));
}

TEST(ColourEngine, NamedCases)
{
    struct Case {
        const char *name;
        QString text;
        QList<colWord> words;
        QString expect; // per character: '.' default, digit palette index
    };
    // In the missing end word case, c is listed with colour 2 but expected in 1: the open comment
    // ends the pass and its colour runs on. The two dots before it stand for CR and LF.
    const Case cases[] = {
        {"tie: the first listed wins", "a // b", {cw("/", 0, 2, true), cw("//", 0, 1, true)}, "..22.."},
        {"tie other order", "a // b", {cw("//", 0, 1, true), cw("/", 0, 2, true)}, "..11.."},
        {"inside a word", "endif end", {cw("end", 0, 1, true)}, "......111"},
        {"delimiter in start word", "a//b", {cw("//", 1, 3, true)}, ".333"},
        {"missing end word runs to the end", "x /* a b\r\nc", {cw("/*", 2, 1, true, "*/"), cw("c", 0, 2, true)}, "..111111..1"},
        {"end point 0 without the word", "dim abc", {cw("dim", 0, 2, false)}, "...222."},
        {"end point 1", "x rem y\r\nz", {cw("rem", 1, 3, true)}, "..33333..."},
        {"end point 2 with the word", "a /* b */ c", {cw("/*", 2, 1, true, "*/")}, "..1111111.."},
        {"case folded", "IF x", {cw("if", 0, 1, true)}, "11.."},
        {"tab counts as a delimiter", "\tif\tx", {cw("if", 0, 1, true)}, ".11.."},
        {"escapes are text", "{if} \\par if", {cw("if", 0, 1, true), cw("par", 0, 2, true)}, "..........11"},
    };
    for (const Case &c : cases) {
        ColourRules rules;
        rules.delimiters = kDelims;
        rules.palette = kPalette;
        rules.words = c.words;
        const ColourEngine::Result r = ColourEngine(rules).run(rtfOf(c.text));
        QString got;
        QString parsed;
        const auto cols = coloursOf(r.rtf, &parsed);
        std::size_t k = 0;
        // Rebuilds one mark per source character. cols has no entries for line breaks, so CR adds
        // both dots, LF is passed over, and k stays where it is.
        for (QChar ch : QString(c.text)) {
            if (ch == u'\n')
                continue;
            if (ch == u'\r') {
                got += QLatin1Char('.');
                got += QLatin1Char('.');
                continue;
            }
            const quint32 v = cols[k++];
            // The default colour is a dot; others give their place in the palette plus one, so
            // 0x00FF00 becomes 2.
            got += v == 0 ? QLatin1Char('.') : QLatin1Char(char('0' + kPalette.indexOf(v) + 1));
        }
        EXPECT_EQ(got, c.expect) << c.name;
        EXPECT_EQ(parsed, QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) << c.name;
    }
}

TEST(ColourEngine, WithoutColourWordsNothingChangesAndTableIsPaletteAfterPass)
{
    RichTextBox box;
    box.setText(QStringLiteral("moo xo"));
    box.setSelection(0, 3);
    box.setSelColor(0x123456);
    const QString before = box.TextRTF();
    ColourRules none;
    // With no colour words the RTF comes back unchanged, including the 0x123456 on moo. The run
    // further down has a word, and then that colour is gone from both text and table.
    EXPECT_EQ(ColourEngine(none).run(before).rtf, before);

    ColourRules rules;
    rules.delimiters = kDelims;
    rules.palette = kPalette;
    rules.words = {cw("xo", 0, 2, true)};
    const QString out = ColourEngine(rules).run(before).rtf;
    EXPECT_TRUE(out.contains(QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;"
                                            "\\red0\\green0\\blue255;\\red128\\green128\\blue128;}\\deflang")));
    EXPECT_EQ(coloursOf(out), std::vector<quint32>({0, 0, 0, 0, 0x00FF00, 0x00FF00}));
    // Colours off is not the same as no words: the old colour is still removed.
    rules.useColours = false;
    EXPECT_EQ(coloursOf(ColourEngine(rules).run(before).rtf), std::vector<quint32>(6, 0));
}

TEST(ColourHelpers, TableIndexQueueAndFold)
{
    const QString rtf = QStringLiteral("{\\rtf1{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\deflang1033 x\r\n\\par }");
    QList<quint32> table;
    int base = 0;
    GetRtfColours(rtf, table, base);
    EXPECT_EQ(table, QList<quint32>({0, 0xFF}));
    EXPECT_EQ(base, 2);
    const QList<quint32> palette = {0x00FF00, 0xFF};
    // The second argument is a 1-based place in palette and the result a place in the table of the
    // RTF. Place 2 is 0xFF, which is table entry 1; place 1 is 0x00FF00, which the table lacks,
    // hence -1.
    EXPECT_EQ(ColourIndex(rtf, 2, palette, base), 1);
    EXPECT_EQ(ColourIndex(rtf, 1, palette, base), -1);
    EXPECT_THROW(ColourIndex(rtf, 3, palette, base), CollectionError);
    EXPECT_THROW(ColourIndex(rtf, 0, palette, base), CollectionError);
    Collection<quint32> queue;
    queue.add(0x00FF00);
    queue.add(0x0A0B0C);
    // Without RTF to write to, the queue keeps its colours; the next call writes them and empties
    // it.
    EXPECT_EQ(AddRtfColours(QString(), queue), QString());
    EXPECT_EQ(queue.count(), 2);
    const QString added = AddRtfColours(rtf, queue);
    EXPECT_TRUE(queue.isEmpty());
    // 0x0A0B0C is written as red 12, green 11 and blue 10, behind the entries already there.
    EXPECT_TRUE(added.contains(QStringLiteral("\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red12\\green11\\blue10;}")));
    EXPECT_EQ(BuildColourTable(QList<quint32>{}), QStringLiteral("}"));
    EXPECT_EQ(CaseFold(QStringLiteral("AbC\xc9"), false), QStringLiteral("abc\xe9"));
    EXPECT_EQ(CaseFold(QStringLiteral("AbC"), true), QStringLiteral("AbC"));
    // A colour code goes with the one blank that ends it, so of the two blanks behind \cf0 one
    // stays. \par is left in place.
    EXPECT_EQ(ClearLine(QStringLiteral("\\cf1 if\\cf0  x\r\n\\par ")), QStringLiteral("if x\r\n\\par "));
    // At zero no number is shown before the percent sign.
    EXPECT_EQ(progressText(0, 10), QStringLiteral("Syntax Highlighting... [% done]  (Esc to cancel)"));
    EXPECT_EQ(progressText(5, 10), QStringLiteral("Syntax Highlighting... [50% done]  (Esc to cancel)"));
}

// Whole words are found by their edges and a hash of their ends: words alike at both ends must
// still be told apart, and text beyond ASCII (delimiters and case folding) must take the same
// edges as ASCII text on either side of it.
TEST(ColourEngine, WholeWordsAlikeAtTheEndsAndBeyondAscii)
{
    const QString pad(70, QLatin1Char('z'));
    struct Case {
        const char *name;
        QString text;
        QList<colWord> words;
        bool caseSensitive;
        QString expect; // per character: '.' default, digit palette index
    };
    const Case cases[] = {
        {"same ends, other middle", "kw1x3 kw1y3 kw1x3", {cw("kw1y3", 0, 1, true)}, false, "......11111......"},
        {"same ends, other length", "abyz abxyz", {cw("abxyz", 0, 2, true)}, false, ".....22222"},
        {"non-ASCII delimiter between words", pad + QString::fromUtf8(" if\xce\xb1if x"), {cw("if", 0, 1, true)}, false,
         QString(71, QLatin1Char('.')) + "11.11.."},
        {"Latin-1 folded", pad + QString::fromUtf8(" \xc3\x89T\xc3\x89 \xc3\xa9t\xc3\xa9x \xc3\xa9t\xc3\xa9"),
         {cw(QString::fromUtf8("\xc3\xa9t\xc3\xa9"), 0, 2, true)}, false, QString(71, QLatin1Char('.')) + "222......222"},
        {"Latin-1 case kept", pad + QString::fromUtf8(" \xc3\x89T\xc3\x89 \xc3\xa9t\xc3\xa9"),
         {cw(QString::fromUtf8("\xc3\xa9t\xc3\xa9"), 0, 2, true)}, true, QString(75, QLatin1Char('.')) + "222"},
        {"beyond Latin-1 folded", pad + QString::fromUtf8(" \xce\x91\xce\x92 \xce\xb1\xce\xb2"),
         {cw(QString::fromUtf8("\xce\xb1\xce\xb2"), 0, 3, true)}, false, QString(71, QLatin1Char('.')) + "33.33"},
    };
    for (const Case &c : cases) {
        ColourRules rules;
        // Alpha as a delimiter splits "ifαif" into two whole words. It also makes the last start
        // word, αβ, one that contains a delimiter, so that case needs no edges.
        rules.delimiters = kDelims + QChar(0x3B1); // alpha
        rules.palette = kPalette;
        rules.caseSensitive = c.caseSensitive;
        rules.words = c.words;
        const ColourEngine::Result r = ColourEngine(rules).run(rtfOf(c.text));
        QString parsed;
        const auto cols = coloursOf(r.rtf, &parsed);
        // These texts have no line breaks, so they compare directly and cols has one entry per
        // character. The pad and its blank account for the 71 leading dots.
        ASSERT_EQ(parsed, c.text) << c.name;
        QString got;
        for (quint32 v : cols)
            got += v == 0 ? QLatin1Char('.') : QLatin1Char(char('0' + kPalette.indexOf(v) + 1));
        EXPECT_EQ(got.toStdString(), c.expect.toStdString()) << c.name;
    }
}

// The pass on a control writes the engine's spans into the colour model directly; what the
// control then holds must be what the engine's RTF, set as the control's RTF, gives: the same
// RTF (text, table, every colour). Started at a line no span runs into, the pass leaves the
// lines above alone and gives the rest the same colours.
TEST(ColourEngine, ColoursWrittenStraightIntoTheControlEqualTheRtfRoute)
{
    QRandomGenerator rng(20261219);
    // Characters that RTF has to escape, a \par that is plain text, letters beyond ASCII and empty
    // lines: places where positions in the RTF and in the control's text drift apart.
    const QStringList extras = {"\t", "\\", "{", "}", "\\par ", QString::fromUtf8("é"), QString::fromUtf8("Ünï"), "\r\n\r\n"};
    for (int round = 0; round < 600; ++round) {
        QString text = randomDoc(rng);
        for (int k = rng.bounded(4); k > 0; --k)
            text.insert(rng.bounded(int(text.size()) + 1), extras[rng.bounded(int(extras.size()))]);
        // An insertion may fall between a CR and its LF. What line breaks remain is up to the
        // control, which is why the two boxes are compared with each other and not with text.
        text.replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n"));
        const ColourRules rules = randomRules(rng);

        RichTextBox viaRtf;
        viaRtf.setText(text);
        viaRtf.setTextRTF(ColourEngine(rules).run(viaRtf.TextRTF()).rtf);

        RichTextBox direct;
        direct.setText(text);
        ColourScanContext ctx;
        ASSERT_EQ(ColourScan(direct, rules, ctx), ColourScanResult::Done);
        ASSERT_EQ(direct.TextRTF(), viaRtf.TextRTF()) << "round " << round << "\n" << text.toStdString();
        ASSERT_EQ(direct.Text(), viaRtf.Text());

        bool longEnd = false;
        // After a span the search skips as many characters as the end word has. A long one could
        // carry the skip into the next line, which a scan started there would not repeat.
        for (const colWord &w : rules.words)
            longEnd = longEnd || w.EndWord.size() > 6;
        const qsizetype line = rng.bounded(int(direct.lineCount()));
        if (longEnd || line == 0 || direct.lineEndColourIndex(line - 1) != 0)
            continue;
        // The colours from the line on are wiped and scanned again. Equality with the saved RTF
        // shows both that the lines above were left alone and that the rest came out the same.
        const QString whole = direct.TextRTF();
        direct.setColoursFromLine(line, {}, nullptr); // the rest uncoloured
        ASSERT_EQ(ColourScanFrom(direct, rules, ctx, line), ColourScanResult::Done);
        ASSERT_EQ(direct.TextRTF(), whole) << "from line " << line << " round " << round << "\n" << text.toStdString();
    }
}

// RTF the control did not write, in the dialect's reach: colouring keeps its text exactly.
TEST(ColourEngine, KeepsTheTextOfRtfItDidNotWrite)
{
    const struct Case {
        const char *name;
        const char *body; // stands for the body text "key a" of the control's RTF
    } cases[] = {
        {"a line break right after plain", "key a\\plain\\par b"},
        {"a tab right after plain", "key a\\plain\\tab b"},
        {"a formatting group", "key \\plain\\f0\\fs20 a"},
        {"a control symbol before a colour code", "x\\-\\cf1 key a"},
        {"a control symbol before text", "x\\-key a"},
        {"an escape after plain", "key a\\plain\\'e9 b"},
    };
    ColourRules rules;
    rules.delimiters = kDelims;
    rules.palette = kPalette;
    rules.words = {cw("key", 0, 1, true), cw("b", 0, 2, true)};
    const QString own = rtfOf(QStringLiteral("key a"));
    // The replacement needs this placeholder; if it were missing, each case would test the
    // unchanged RTF and pass without meaning.
    ASSERT_TRUE(own.contains(QStringLiteral("key a")));
    for (const Case &c : cases) {
        QString rtf = own;
        rtf.replace(QStringLiteral("key a"), QString::fromLatin1(c.body));
        // The text is read from the altered RTF itself, so the check asks for the same text before
        // and after and not for a certain reading of each control word.
        const QString before = rtf::read(rtf, true).text;
        const ColourEngine::Result r = ColourEngine(rules).run(rtf);
        EXPECT_EQ(rtf::read(r.rtf, true).text.toStdString(), before.toStdString()) << c.name << "\n" << r.rtf.toStdString();
    }
}
