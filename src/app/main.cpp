#include "frame/backwin.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantine"));
    // Taken before start-up moves the current folder to the program folder.
    const QString callerFolder = QDir::currentPath();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    qv::BackWin frame;
    if (!frame.MDIForm_Load(arguments, callerFolder))
        return 0;
    return app.exec();
}
