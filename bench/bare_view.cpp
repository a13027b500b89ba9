// The startup and idle baseline: the least a program that shows one web page
// in one window can do. One QWebEngineView, the program's window size, the
// engine set up as the program sets it up (no GPU: software scene graph,
// no OpenGL).
//   vt-bare-view URL
#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu") &&
        QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--disable-gpu") &&
        !qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // Drawn in software: no OpenGL context shared between views, no OpenGL
    // integration of the window system, as the program does.
    if (qgetenv("QT_QUICK_BACKEND") == "software") {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    }

    QApplication app(argc, argv);
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("bare view"));
    // The program's window: 15030 x 10425 twips of client area and a menu bar.
    view.resize(1002, 720);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
