// The window is built only with every platform piece: a missing one stops the
// construction with the piece's name, before any control exists.
#include <QTest>

#include <stdexcept>

#include "fakes.h"

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void missingPieceNamed_data() {
        QTest::addColumn<QString>("piece");
        for (const char *piece : {"newBrowser", "newMoviePanel", "store", "inet", "boxes", "keystroke"})
            QTest::newRow(piece) << QString::fromLatin1(piece);
    }
    void missingPieceNamed() {
        QFETCH(QString, piece);
        WindowFixture fx(QStringLiteral("http://127.0.0.1:1"));
        Platform p = fx.platform();
        if (piece == u"newBrowser")
            p.newBrowser = nullptr;
        else if (piece == u"newMoviePanel")
            p.newMoviePanel = nullptr;
        else if (piece == u"store")
            p.store = nullptr;
        else if (piece == u"inet")
            p.inet = nullptr;
        else if (piece == u"boxes")
            p.boxes = nullptr;
        else
            p.keystroke = nullptr;

        QString message;
        try {
            VTPro3 w(p);
        } catch (const std::invalid_argument &e) {
            message = QString::fromUtf8(e.what());
        }
        QVERIFY2(message.endsWith(u' ' + piece), qPrintable(message));
        // Nothing was made: no browser was asked for.
        QVERIFY(fx.browsers.isEmpty());
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
