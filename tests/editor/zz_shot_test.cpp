/*
 * Types until the completion list and then the tip should be up, each time waiting half a second
 * before ImageMagick's import saves the whole screen; nothing is asserted here.
 */
#include "editing_window.h"
#include <QScreen>
#include <QProcess>
using namespace qv;
using ShotT = qvtest::EditingWindowTest;
TEST_F(ShotT, Shots)
{
    win->resize(700, 400);
    win->move(100, 100);
    QFont f(QStringLiteral("DejaVu Sans Mono"), 11);
    win->TextArea->setFont(f);
    type(QStringLiteral("function demo()\r{\r    document.wr"));
    QTest::qWait(500);
    QProcess::execute("import", {"-window", "root", "/tmp/h6_list.png"});
    key(Qt::Key_Escape);
    type(QStringLiteral("\ralert("));
    QTest::qWait(500);
    QProcess::execute("import", {"-window", "root", "/tmp/h6_tip.png"});
}
