// The names downloads are kept under: what a site suggests made safe, and a
// free name beside the files that are there.
#include <QSet>
#include <QTest>

#include "core/download_rules.h"

// Checks how a suggested download name becomes one that can be stored, and how a number is added
// when that name is taken. The two functions work in sequence: safeDownloadName strips folders and
// unwanted characters and limits the length, then freeDownloadName asks a callback whether a name
// exists and tries numbered variants. Because the callback answers from memory, no files are
// needed.
class TestDownloadRules : public QObject {
    Q_OBJECT
private slots:
    void safeName_data() {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "paper.pdf"
                               << "paper.pdf";
        QTest::newRow("folders up") << "../../.bashrc"
                                    << "bashrc";
        QTest::newRow("a folder part") << "a/b"
                                       << "b";
        QTest::newRow("backslashes") << "..\\..\\Start Menu\\run.bat"
                                     << "run.bat";
        QTest::newRow("hidden") << ".hidden"
                                << "hidden";
        QTest::newRow("dots only") << ".."
                                   << "download";
        QTest::newRow("empty") << ""
                               << "download";
        // Only the part after the last slash counts. Here nothing is left, so the fallback name is
        // used, as for an empty suggestion.
        QTest::newRow("ends in a folder") << "docs/"
                                          << "download";
        // Control characters are removed without a replacement, so the parts around them join up.
        QTest::newRow("control characters") << QStringLiteral("bad\nname\t\x01.txt") << "badname.txt";
        // U+202E makes the text after it display right to left, so this name would look like
        // "photoexe.jpg" although it is an .exe file. Removing the character shows the real
        // extension.
        QTest::newRow("reversed extension") << QStringLiteral("photo\u202Egpj.exe") << "photogpj.exe";
        QTest::newRow("blanks and dots around") << " . name.txt . "
                                                << "name.txt";
        QTest::newRow("letters of any script")
            << QStringLiteral("résumé 履歴書.pdf") << QStringLiteral("résumé 履歴書.pdf");
    }
    void safeName() {
        QFETCH(QString, suggested);
        QFETCH(QString, kept);
        QCOMPARE(safeDownloadName(suggested), kept);
    }

    // A name too long for a file keeps its extension and stays in 240 bytes
    // (room for the engine's suffix while it downloads), also when every
    // character takes several bytes.
    void longNamesAreCut_data() {
        QTest::addColumn<QString>("suggested");
        QTest::newRow("300 letters") << QString(300, u'a') + QStringLiteral(".zip");
        QTest::newRow("300 three-byte characters") << QString(300, QChar(0x5C65)) + QStringLiteral(".zip");
        // Each emoji takes four bytes in UTF-8. With ".zip" taking 4 of the 240 bytes, 59 of them
        // fit: 59 * 4 + 4 = 240.
        QTest::newRow("300 emoji") << QString::fromUcs4(std::u32string(300, U'\U0001F600').c_str()) +
                                          QStringLiteral(".zip");
    }
    void longNamesAreCut() {
        QFETCH(QString, suggested);
        const QString kept = safeDownloadName(suggested);
        QVERIFY(kept.toUtf8().size() <= 240);
        // The lower bound catches a cut that throws away far more than necessary.
        QVERIFY(kept.toUtf8().size() > 225);
        QVERIFY(kept.endsWith(QLatin1String(".zip")));
        // Without the four characters of ".zip", the rest must be an unchanged beginning of the
        // suggestion.
        QVERIFY(suggested.startsWith(kept.chopped(4)));
        // Numbered, it still fits.
        const QString numbered = freeDownloadName(kept, [&](const QString &n) { return n == kept; });
        QVERIFY(numbered.toUtf8().size() <= 240);
        QVERIFY(numbered.endsWith(QLatin1String(" (1).zip")));
    }

    void freeName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("there");
        QTest::addColumn<QString>("free");
        QTest::newRow("nothing there") << "file.zip" << QStringList{} << "file.zip";
        QTest::newRow("once") << "file.zip" << QStringList{"file.zip"} << "file (1).zip";
        QTest::newRow("twice") << "file.zip" << QStringList{"file.zip", "file (1).zip"} << "file (2).zip";
        // The lowest free number wins: 1 is used even though 2 is already there.
        QTest::newRow("a gap") << "file.zip" << QStringList{"file.zip", "file (2).zip"} << "file (1).zip";
        QTest::newRow("no extension") << "README" << QStringList{"README"} << "README (1)";
        // The text after the dot is not treated as an extension, so the number goes to the very
        // end and not between "v1" and ".0".
        QTest::newRow("dot in a long tail")
            << "v1.0-release notes for everyone" << QStringList{"v1.0-release notes for everyone"}
            << "v1.0-release notes for everyone (1)";
    }
    void freeName() {
        QFETCH(QString, name);
        QFETCH(QStringList, there);
        QFETCH(QString, free);
        const QSet<QString> taken(there.begin(), there.end());
        QCOMPARE(freeDownloadName(name, [&](const QString &n) { return taken.contains(n); }), free);
    }
};

QTEST_MAIN(TestDownloadRules)
#include "tst_download_rules.moc"
