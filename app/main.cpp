// Placeholder entry until the main window exists: an empty window with the program's title.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("Tarnwick");
    w.resize(640, 480);
    w.show();
    return app.exec();
}
