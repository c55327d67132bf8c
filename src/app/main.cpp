#include "frame/backwin.h"
#include "frame/tool_icons.h"

#include <QApplication>
#include <QDir>
#include <csignal>

int main(int argc, char **argv)
{
    // A write beyond the file-size limit then fails and is reported like a full disk, instead
    // of ending the program with every unsaved window.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantine"));
    // Every window of the program (children, dialogs) shows the program's own icon.
    QApplication::setWindowIcon(qv::programIcon());
    // Taken before start-up moves the current folder to the program folder.
    const QString callerFolder = QDir::currentPath();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    qv::BackWin frame;
    if (!frame.MDIForm_Load(arguments, callerFolder))
        return 0;
    return app.exec();
}
