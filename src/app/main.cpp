#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvantine"));
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Quorvantine"));
    frame.resize(900, 650);
    frame.show();
    return app.exec();
}
