// A movie panel with the real Ruffle player takes movies up to 16 MB: a larger
// file with a movie's signature is refused before it reaches the player, and
// the movie that was showing stays.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

#include "demoserver.h"
#include "e2e.h"
#include "ruffle/moviefactory.h"
#include "ruffle/rufflepanel.h"

#ifndef VT_DEMO_MOVIES_DIR
#error "VT_DEMO_MOVIES_DIR must name the folder of the generated demo movies"
#endif

namespace {

// A demo movie grown to `bytes`: zeros after its last tag, and the header's
// length saying so, so the player would take it as one movie.
bool writePadded(const QString &from, const QString &to, qint64 bytes) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = in.readAll();
    if (!data.startsWith("FWS") || data.size() > bytes)
        return false;
    data.append(QByteArray(bytes - data.size(), '\0'));
    qToLittleEndian<quint32>(quint32(bytes), data.data() + 4);
    QFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
}

}  // namespace

class TestMovieSize : public QObject {
    Q_OBJECT
    QTemporaryDir movies;
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<QWidget> window;

private slots:
    void initTestCase() {
        QVERIFY2(isRuffleFolder(buildRuffleFolder()), "Ruffle's files are not in the build tree");
        const QDir demo(QStringLiteral(VT_DEMO_MOVIES_DIR));
        QVERIFY(QFile::copy(demo.filePath(QStringLiteral("mspace3.swf")),
                            movies.filePath(QStringLiteral("small.swf"))));
        const qint64 mb = 1024 * 1024;
        QVERIFY(writePadded(demo.filePath(QStringLiteral("mspace2.swf")),
                            movies.filePath(QStringLiteral("15mb.swf")), 15 * mb));
        QVERIFY(writePadded(demo.filePath(QStringLiteral("mspace2.swf")),
                            movies.filePath(QStringLiteral("16mb.swf")), 16 * mb));
        QVERIFY(writePadded(demo.filePath(QStringLiteral("mspace2.swf")),
                            movies.filePath(QStringLiteral("16mb-and-1.swf")), 16 * mb + 1));
        QVERIFY(writePadded(demo.filePath(QStringLiteral("mspace2.swf")),
                            movies.filePath(QStringLiteral("60mb.swf")), 60 * mb));
        server = std::make_unique<DemoServer>(QStringList{QStringLiteral("--movies"), movies.path()});
        QVERIFY(server->start(200));
    }
    void cleanup() { window.reset(); }

    void sizes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("taken");
        QTest::newRow("15 MB") << "15mb.swf" << true;
        QTest::newRow("16 MB") << "16mb.swf" << true;
        QTest::newRow("16 MB and a byte") << "16mb-and-1.swf" << false;
        QTest::newRow("60 MB") << "60mb.swf" << false;
    }
    void sizes() {
        QFETCH(QString, file);
        QFETCH(bool, taken);
        MovieSettings s;
        s.Movie = server->url(QStringLiteral("/flashmovs/small.swf"));
        window = std::make_unique<QWidget>();
        window->resize(400, 120);
        auto *panel = qobject_cast<RufflePanel *>(moviePanelFactory(buildRuffleFolder())(s, window.get()));
        QVERIFY(panel);
        panel->setGeometry(20, 20, 356, 65);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(panel->shownMovies(), 1, 30000);

        QSignalSpy shown(panel, &RufflePanel::movieShown);
        QSignalSpy failed(panel, &RufflePanel::movieFailed);
        const QString address = server->url(QStringLiteral("/flashmovs/") + file);
        panel->setMovie(address);
        QTRY_VERIFY_WITH_TIMEOUT(shown.size() + failed.size() > 0, 60000);
        if (taken) {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.at(0).at(0).toString(), address);
        } else {
            QCOMPARE(failed.size(), 1);
            QCOMPARE(shown.size(), 0);
            QCOMPARE(panel->shownMovies(), 1);  // the small movie still shows
        }
        QVERIFY(panel->isPlayerShown());
        // The next movie is the only one shown after the refused one: nothing of
        // the refused one comes late.
        const QString next = server->url(QStringLiteral("/flashmovs/small.swf?next"));
        const qsizetype shownBefore = shown.size();
        panel->setMovie(next);
        QTRY_VERIFY_WITH_TIMEOUT(shown.size() > shownBefore, 30000);
        QCOMPARE(shown.size(), shownBefore + 1);
        QCOMPARE(shown.last().at(0).toString(), next);
        QCOMPARE(failed.size(), taken ? 0 : 1);
    }
};

QTEST_MAIN(TestMovieSize)
#include "tst_movie_size.moc"
