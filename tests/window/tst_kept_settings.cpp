// The last good settings: a start at which all seven texts arrive keeps them
// in the settings file; a later start whose fetch fails shows the message as
// before and then gives every setting the failure left unset its kept value,
// so F1, Speed, Home and Search work as they did. Without a usable kept set
// (the first start ever, a partial or changed one) startup is as it always was.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "app/keptsettings.h"
#include "core/settingkeys.h"
#include "demoserver.h"
#include "fakes.h"
#include "receivers.h"

namespace {

const QString kMessage = QStringLiteral("Internet Connx. not found!  Vantrel Pro settings not available!");

// What a person meets when texts 1 to failedAt - 1 came from `fresh` and the
// rest from the kept set of `kept` (the publishers' addresses).
Receivers mixed(const QString &fresh, const QString &kept, int failedAt) {
    const Receivers a = Receivers::expected(fresh, 0), b = Receivers::expected(kept, 0);
    auto pick = [failedAt](int n, const QString &x, const QString &y) { return n < failedAt ? x : y; };
    Receivers r;
    r.add = pick(1, a.add, b.add);
    r.comment = pick(2, a.comment, b.comment);
    r.message = pick(3, a.message, b.message);
    r.home = pick(4, a.home, b.home);
    r.captured = b.captured;  // the marker and offset are the same texts on both
    r.search = pick(7, a.search, b.search);
    return r;
}

}  // namespace

class TestKeptSettings : public QObject {
    Q_OBJECT

    // A fixture whose settings file is a copy of `from`'s, under the same
    // program folder, pointed at `publisher`.
    static std::unique_ptr<WindowFixture> nextStart(const WindowFixture &from, const QString &publisher) {
        auto fx = std::make_unique<WindowFixture>();
        const QString path = fx->store->path();
        fx->store.reset();
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (QFile::exists(from.store->path()))
            QFile::copy(from.store->path(), path);
        fx->store = std::make_unique<SettingsStore>(path);
        fx->programFolder = from.programFolder;
        fx->setConfig(QStringLiteral("PublisherUrl"), publisher);
        return fx;
    }

    // A good start: all seven arrive and are written to the file by the
    // program itself.
    static void goodStart(WindowFixture &fx) {
        fx.make();
        QVERIFY(fx.boxes.shown.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(kept::load(SettingsStore(fx.store->path()), fx.appName()).has_value(),
                                 10000);
    }

private slots:
    void failedStartUsesKeptTexts_data();
    void failedStartUsesKeptTexts();
    void unusableKeptSetIgnored_data();
    void unusableKeptSetIgnored();
};

void TestKeptSettings::failedStartUsesKeptTexts_data() {
    QTest::addColumn<QStringList>("serverArgs");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("failedAt");
    QTest::newRow("refused") << QStringList{} << true << 1;
    QTest::newRow("404 at the home address")
        << QStringList{"--fault", "/texts/vttxthom.txt=status404"} << false << 4;
    QTest::newRow("time-out at the first")
        << QStringList{"--fault", "/texts/vttxtadd.txt=hang"} << false << 1;
    QTest::newRow("offset abc") << QStringList{"--text", "nmbro2.txt=abc"} << false << 6;
}

void TestKeptSettings::failedStartUsesKeptTexts() {
    QFETCH(QStringList, serverArgs);
    QFETCH(bool, refused);
    QFETCH(int, failedAt);

    DemoServer good;
    QVERIFY(good.start(60));
    WindowFixture first(good.baseUrl());
    goodStart(first);
    if (QTest::currentTestFailed())
        return;
    const std::optional<kept::Settings> keptSet =
        kept::load(SettingsStore(first.store->path()), first.appName());
    QCOMPARE(keptSet->texts, usualTexts(good.baseUrl()));

    DemoServer faulty(serverArgs);
    QVERIFY(faulty.start(60));
    const QString base =
        refused ? QStringLiteral("http://127.0.0.1:%1").arg(DemoServer::closedPort()) : faulty.baseUrl();
    std::unique_ptr<WindowFixture> fx = nextStart(first, base);
    fx->inet.totalTimeoutMs = 1500;
    fx->make();

    // The message as before, then the actions work with the kept texts.
    QCOMPARE(fx->boxes.shown.size(), 1);
    QCOMPARE(fx->boxes.shown[0].text, kMessage);
    const Receivers got = Receivers::read(*fx);
    QCOMPARE(got, mixed(base, good.baseUrl(), failedAt));
    QVERIFY(!got.captured.isEmpty());
    fx->find<QPushButton>(QStringLiteral("cmdAddOne"))->click();
    QCOMPARE(fx->main()->navigations().last(), got.add + got.captured);

    // A failed start keeps the set it used, as it was.
    QVERIFY(fx->window->close());
    const std::optional<kept::Settings> after = kept::load(SettingsStore(fx->store->path()), fx->appName());
    QVERIFY(after);
    QCOMPARE(after->texts, keptSet->texts);
    QCOMPARE(after->arrived, keptSet->arrived);
}

void TestKeptSettings::unusableKeptSetIgnored_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("first start ever") << "none";
    QTest::newRow("a text missing") << "remove";
    QTest::newRow("a text changed by hand") << "edit";
    QTest::newRow("time damaged") << "time";
}

void TestKeptSettings::unusableKeptSetIgnored() {
    QFETCH(QString, change);
    DemoServer good;
    QVERIFY(good.start(60));
    WindowFixture first(good.baseUrl());
    if (change != u"none") {
        goodStart(first);
        if (QTest::currentTestFailed())
            return;
        SettingsStore store(first.store->path());
        const QString section = settingkeys::kKeptSection, app = first.appName();
        if (change == u"remove")
            store.removeSetting(app, section, settingkeys::kKeptTexts[3]);
        else if (change == u"edit")
            store.saveSetting(app, section, settingkeys::kKeptTexts[0],
                              QStringLiteral("https://elsewhere.test/?x="));
        else
            store.saveSetting(app, section, settingkeys::kKeptArrived, QStringLiteral("yesterday"));
        QVERIFY(store.sync());
    }

    const QString down = QStringLiteral("http://127.0.0.1:%1").arg(DemoServer::closedPort());
    std::unique_ptr<WindowFixture> fx = nextStart(first, down);
    fx->make();
    QCOMPARE(fx->boxes.shown.size(), 1);
    QCOMPARE(Receivers::read(*fx), Receivers::expected(down, 1));
}

QTEST_MAIN(TestKeptSettings)
#include "tst_kept_settings.moc"
