// Where the program looks for its helper and its movie files: an installed
// program (any prefix, also a moved one) only under its own prefix, the build
// tree's programs and tests only in the build tree.
#include <QDir>
#include <QTest>

#include "platform/installlayout.h"

class TestInstallLayout : public QObject {
    Q_OBJECT
    QString build() const { return QDir(qEnvironmentVariable("VT_BUILD_DIR")).canonicalPath(); }

private slots:
    void candidates_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("helper");
        QTest::addColumn<QStringList>("ruffle");
        QTest::newRow("installed in /usr") << "/usr/bin" << QStringList{"/usr/libexec/vantrel-pro/vt-fetch"}
                                           << QStringList{"/usr/share/vantrel-pro/ruffle"};
        QTest::newRow("a moved prefix")
            << "/tmp/x/opt/vt/bin" << QStringList{"/tmp/x/opt/vt/libexec/vantrel-pro/vt-fetch"}
            << QStringList{"/tmp/x/opt/vt/share/vantrel-pro/ruffle"};
        const QString b = build();
        QTest::newRow("the build tree's programs")
            << b << QStringList{b + "/vt-fetch", QFileInfo(b).path() + "/vt-fetch"}
            << QStringList{b + "/ruffle", QFileInfo(b).path() + "/ruffle"};
        QTest::newRow("the build tree's tests")
            << b + "/tests" << QStringList{b + "/tests/vt-fetch", b + "/vt-fetch"}
            << QStringList{b + "/tests/ruffle", b + "/ruffle"};
    }
    void candidates() {
        QVERIFY2(!build().isEmpty(), "VT_BUILD_DIR must name the build tree");
        QFETCH(QString, folder);
        QFETCH(QStringList, helper);
        QFETCH(QStringList, ruffle);
        QCOMPARE(installlayout::helperCandidates(folder), helper);
        QCOMPARE(installlayout::ruffleCandidates(folder), ruffle);
    }

    // A folder beside the build tree whose name only begins like it is not in it.
    void besideTheBuildTree() {
        QTemporaryDir sibling(build() + QStringLiteral("-beside-XXXXXX"));
        QVERIFY(sibling.isValid());
        QVERIFY(!installlayout::inBuildTree(sibling.path()));
        QVERIFY(installlayout::inBuildTree(build() + QStringLiteral("/tests")));
    }
};

QTEST_GUILESS_MAIN(TestInstallLayout)
#include "tst_installlayout.moc"
