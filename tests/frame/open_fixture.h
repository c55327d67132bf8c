#pragma once
// A started frame over a temporary program folder that holds only the test's templates.

#include "common/settings.h"
#include "editor/mainwin.h"
#include "frame/backwin.h"
#include "platform/common_dialog.h"
#include "platform/msg_box.h"
#include "platform/tools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace qvtest {

// A minimal template definition file: name, extension and one coloured word.
inline QByteArray defText(const QString &name, const QString &ext, const QString &word = "key")
{
    return QStringLiteral("T: 0\r\n\r\n\r\nN: %1\r\nX: %2\r\nD:  ;.()\r\nS: False\r\n"
                          "C: #0000FF\r\n;Red\r\n\r\nL: %3 0  1 False\r\n")
        .arg(name, ext, word)
        .toUtf8();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_docs.isValid());
        ASSERT_TRUE(m_config.isValid());
        m_oldHome = qgetenv("QUORVANTINE_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("QUORVANTINE_HOME", m_home.path().toUtf8());
        // The registry file of every frame the test starts.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qv::resetSettings();
        qv::fileInfos().clear();
    }

    void TearDown() override
    {
        closeFrame();
        if (m_oldHome.isNull())
            qunsetenv("QUORVANTINE_HOME");
        else
            qputenv("QUORVANTINE_HOME", m_oldHome);
        if (m_oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        qv::fileInfos().clear();
        qv::resetSettings();
    }

    // Starts a frame; its program folder then holds exactly the templates written by
    // addTemplate (anything the start-up seeded is removed and the catalogue rescanned).
    qv::BackWin &startFrame()
    {
        m_frame = std::make_unique<qv::BackWin>();
        m_frame->setInstanceName(QStringLiteral("qv-test-") + QUuid::createUuid().toString(QUuid::Id128));
        {
            // With no template for new documents the first window asks for one: cancelled.
            qv::ScriptedDialogs dialogs;
            EXPECT_TRUE(m_frame->MDIForm_Load({}, m_docs.path()));
        }
        QDir dir(m_home.path());
        for (const QString &name : dir.entryList({"*.def", "*.DEF"}, QDir::Files))
            if (!m_ours.contains(name))
                dir.remove(name);
        // The rescan resolves the stored name of the template for new documents again.
        const QString defNewName = m_frame->DefNewTemplate.Name;
        m_frame->DefNewTemplate = qv::Template();
        m_frame->DefNewTemplate.Name = defNewName;
        m_frame->PopulateTemplates();
        return *m_frame;
    }

    // Closes the frame as the user would (children first, then the frame's own shut-down).
    void closeFrame()
    {
        if (!m_frame)
            return;
        qv::ScriptedMsgBox noToEverything([](const qv::MsgBoxCall &) { return qv::MsgBoxResult::No; });
        m_frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString addTemplate(const QString &file, const QString &name, const QString &ext)
    {
        const QString path = QDir(m_home.path()).filePath(file);
        EXPECT_TRUE(writeFile(path, defText(name, ext)));
        m_ours << file;
        return path;
    }

    QString addScript(const QString &name, const QByteArray &text = "key other\n")
    {
        const QString path = QDir(m_docs.path()).filePath(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(writeFile(path, text));
        return path;
    }

    // The document windows showing `path`, in the order they were opened.
    QList<qv::Mainwin *> windowsOf(const QString &path) const
    {
        QList<qv::Mainwin *> found;
        if (!m_frame)
            return found;
        for (qv::DocumentWindow *w : m_frame->childWindows())
            if (auto *m = dynamic_cast<qv::Mainwin *>(w); m && m->curFileName() == path)
                found << m;
        return found;
    }

    QString homePath() const { return m_home.path(); }
    // The registry file that frames started by the test read and write.
    QString registryPath() const { return m_config.path() + QStringLiteral("/Quorvantine/registry"); }
    QString docsPath() const { return m_docs.path(); }
    qv::BackWin &frame() { return *m_frame; }

    QTemporaryDir m_home;
    QTemporaryDir m_docs;
    QTemporaryDir m_config;
    QStringList m_ours;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
    std::unique_ptr<qv::BackWin> m_frame;
};

} // namespace qvtest

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l.at(i).toStdString() << '"';
    *os << '}';
}
