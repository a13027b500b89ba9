// The window on a screen scaled by two (QT_SCALE_FACTOR=2, as a HiDPI desktop
// sets it): twice as many pixels for the same layout, and an icon drawn at
// the size it is shown at, not a small one blown up.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "windowtest.h"

class TestHiDpi : public WindowTest {
    Q_OBJECT
private slots:
    void init() { WindowTest::init(); }
    void cleanup() { WindowTest::cleanup(); }

    void windowTwiceTheSize() {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        start();
        QWindow *window = w->windowHandle();
        QVERIFY(window);
        QCOMPARE(window->devicePixelRatio(), 2.0);
        // The client area keeps its size in layout pixels; on the screen that
        // is twice as many device pixels each way.
        QWidget *form = find(QStringLiteral("form"));
        const QImage shot = form->grab().toImage();
        QCOMPARE(shot.size(), form->size() * 2);
    }

    void iconSharp_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 64, 128})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    // At each size a title bar or task list asks for, the icon hands over a
    // picture of twice as many pixels, made from the drawing at that pixel
    // size or a larger one, never from a smaller one blown up.
    void iconSharp() {
        QFETCH(int, size);
        start(false);
        const QIcon icon = w->windowIcon();
        const QPixmap shown = icon.pixmap(QSize(size, size), 2.0);
        QCOMPARE(shown.size(), QSize(size * 2, size * 2));
        const QString drawn = QStringLiteral(":/vtpro/icons/%1/vantrel-pro.png").arg(size * 2);
        // The same pixels as the drawing of that size, but for rounding at
        // the translucent edge (a blown-up smaller drawing differs along every
        // edge of the letter and the dot).
        if (QFile::exists(drawn)) {
            const QImage pixels = shown.toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage source = QImage(drawn).convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(source.size(), pixels.size());
            int differing = 0;
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x) {
                    const QRgb a = pixels.pixel(x, y), b = source.pixel(x, y);
                    if (qAbs(qRed(a) - qRed(b)) > 16 || qAbs(qGreen(a) - qGreen(b)) > 16 ||
                        qAbs(qBlue(a) - qBlue(b)) > 16 || qAbs(qAlpha(a) - qAlpha(b)) > 16)
                        ++differing;
                }
            QVERIFY2(differing * 100 < source.width() * source.height(),
                     qPrintable(QString::number(differing)));
        }
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY2(std::any_of(sizes.cbegin(), sizes.cend(), [&](QSize s) { return s.width() >= size * 2; }),
                 "no drawing as large as the icon is shown");
    }
};

int main(int argc, char *argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_hidpi.moc"
