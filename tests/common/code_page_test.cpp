/*
 * Checks text decoding and encoding by round trips: bytes go through decodeText, which reports
 * kind, byte order mark and line end in a TextEncoding, and that record goes to encodeText to get
 * the same bytes back. The line-end helpers are tried on strings alone, readTextFile on entries of
 * a temporary folder and a device. The last test runs a second thread beside the reader, tied to
 * it by one atomic flag and a timer.
 */
#include "common/code_page.h"

#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace qv;

TEST(CodePage, EveryWindows1252ByteSurvives)
{
    // The 256 values in rising order are not valid UTF-8, since 0x80 cannot begin a character, so
    // decodeText has to fall back to Windows-1252 and give one character per byte.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    TextEncoding enc;
    const QString text = decodeText(all, &enc);
    EXPECT_EQ(enc.kind, TextEncoding::Windows1252);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // Windows-1252 assigns no character to 0x81 and 0x9D. They become the control codes of the
    // same number, so that encoding can give the byte back.
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(text[0x9D], QChar(0x009D));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    EXPECT_EQ(encodeText(text, enc), all);
    bool ok = false;
    EXPECT_EQ(encodeWindows1252(text, &ok), all);
    EXPECT_TRUE(ok);
}

TEST(CodePage, Utf8WithAndWithoutBom)
{
    const QByteArray body = QStringLiteral("caf\u00e9 \u2192 x\r\n").toUtf8();
    TextEncoding enc;
    EXPECT_EQ(decodeText("\xEF\xBB\xBF" + body, &enc), QStringLiteral("caf\u00e9 \u2192 x\r\n"));
    EXPECT_EQ(enc.kind, TextEncoding::Utf8);
    EXPECT_TRUE(enc.bom);
    EXPECT_EQ(enc.lineEnd, LineEnd::CRLF);
    EXPECT_EQ(encodeText(decodeText("\xEF\xBB\xBF" + body), enc), "\xEF\xBB\xBF" + body);

    // Ten UTF-16 units: é and the arrow count one each, though the body has 13 bytes.
    EXPECT_EQ(decodeText(body, &enc).size(), 10);
    EXPECT_FALSE(enc.bom);
    EXPECT_EQ(encodeText(decodeText(body), enc), body);

    EXPECT_EQ(decodeText(QByteArray(), &enc), QString());
    EXPECT_EQ(enc.kind, TextEncoding::Utf8);
}

TEST(CodePage, GainedCharactersSwitchToUtf8)
{
    TextEncoding enc;
    const QString text = decodeText("caf\xE9", &enc);   // not UTF-8
    ASSERT_EQ(enc.kind, TextEncoding::Windows1252);
    TextEncoding used;
    EXPECT_EQ(encodeText(text, enc, &used), QByteArray("caf\xE9"));
    EXPECT_EQ(used.kind, TextEncoding::Windows1252);
    const QString gained = text + QStringLiteral(" \u2192 \U0001F600");
    // The arrow and the emoji have no Windows-1252 byte, so the whole text turns to UTF-8 and é
    // now takes two bytes. The third argument reports the encoding really written.
    EXPECT_EQ(encodeText(gained, enc, &used), gained.toUtf8());
    EXPECT_EQ(used.kind, TextEncoding::Utf8);
    EXPECT_FALSE(used.bom);
    EXPECT_FALSE(fitsWindows1252(gained));
    EXPECT_EQ(decodeText(encodeText(gained, enc)), gained);
    // U+0085 is not one of the five kept C1 codes: it has no Windows-1252 byte
    EXPECT_FALSE(fitsWindows1252(QString(QChar(0x0085))));
    EXPECT_TRUE(fitsWindows1252(QString(QChar(0x008F))));
}

TEST(CodePage, LineEnds)
{
    // The first break decides, whatever follows it.
    EXPECT_EQ(detectLineEnd(QStringLiteral("a\r\nb\nc")), LineEnd::CRLF);
    EXPECT_EQ(detectLineEnd(QStringLiteral("a\nb\r\nc")), LineEnd::LF);
    EXPECT_EQ(detectLineEnd(QStringLiteral("a\rb")), LineEnd::CR);
    EXPECT_EQ(detectLineEnd(QStringLiteral("x\r")), LineEnd::CR);
    EXPECT_EQ(detectLineEnd(QStringLiteral("none"), LineEnd::CRLF), LineEnd::CRLF);
    // The \r\r\n after d is a lone CR followed by a CR LF pair: two breaks, so each result has an
    // empty line there.
    const QString mixed = QStringLiteral("a\r\nb\nc\rd\r\r\ne\n");
    EXPECT_EQ(convertLineEnds(mixed, LineEnd::CRLF), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"));
    EXPECT_EQ(convertLineEnds(mixed, LineEnd::LF), QStringLiteral("a\nb\nc\nd\n\ne\n"));
    EXPECT_EQ(convertLineEnds(mixed, LineEnd::CR), QStringLiteral("a\rb\rc\rd\r\re\r"));
    // decoding keeps the bytes' line ends as they are
    EXPECT_EQ(decodeText("a\r\nb\nc\r"), QStringLiteral("a\r\nb\nc\r"));
}

TEST(CodePage, ReadTextFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBFline\nnext");
    f.close();
    QString text, error;
    TextEncoding enc;
    ASSERT_TRUE(readTextFile(path, &text, &enc));
    EXPECT_EQ(text, QStringLiteral("line\nnext"));
    EXPECT_TRUE(enc.bom);
    EXPECT_EQ(enc.lineEnd, LineEnd::LF);
    EXPECT_FALSE(readTextFile(tmp.filePath(QStringLiteral("missing")), &text, &enc, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A FIFO with no writer, a device, a folder: refused at once, never read. A FIFO that the
// reader did wait on is given a writer after two seconds, so a fault shows as a failure.
TEST(CodePage, ReadingRefusesWhatIsNotAFileWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A non-blocking open for writing fails on a FIFO that nobody has open for reading, so the
        // byte is sent just when a reader is stuck in readTextFile.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)!::write(fd, "x", 1);
            ::close(fd);
        }
    });
    QElapsedTimer t;
    t.start();
    for (const QString &path : {fifo, QStringLiteral("/dev/null"), dir.path()}) {
        QString text = QStringLiteral("old"), error;
        EXPECT_FALSE(readTextFile(path, &text, nullptr, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
    // Lets the writer leave its loop after its current 10 ms sleep. Without it, join would wait
    // out all 200 sleeps, two seconds, and exceed the 1500 ms limit below.
    done = true;
    writer.join();
    EXPECT_LT(t.elapsed(), 1500);
}
