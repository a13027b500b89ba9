// When a page's own boxes are shown: each one, with the check box from the
// second of a load on, none once the person ticked it until a page is opened
// by the person or the program, and none in a burst.
#include <QTest>

#include "platform/pagequestions.h"

using V = PageQuestions::Verdict;
Q_DECLARE_METATYPE(QList<V>)

class TestPageQuestions : public QObject {
    Q_OBJECT
private slots:
    // Steps: "ask@T" a box at T ms, "act" a key or click of the person,
    // "tick" the check box of the box just shown, "load" a load the page
    // started itself, "open" one the person or the program started.
    void verdicts_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<V>>("verdicts");
        const V S = V::Show, C = V::ShowWithStop, U = V::Unseen;
        QTest::newRow("four boxes, each after a click")
            << QStringList{"act", "ask@0", "act", "ask@100", "act", "ask@200", "act", "ask@300"}
            << QList<V>{S, C, C, C};
        QTest::newRow("a loop: the fourth within 2 s is unseen, and all after it")
            << QStringList{"ask@0", "ask@10", "ask@20", "ask@30", "ask@40", "ask@1900"}
            << QList<V>{S, C, C, U, U, U};
        QTest::newRow("slower than a burst")
            << QStringList{"ask@0", "ask@700", "ask@1400", "ask@2100", "ask@2800"} << QList<V>{S, C, C, C, C};
        QTest::newRow("a pause after a burst")
            << QStringList{"ask@0", "ask@1", "ask@2", "ask@3", "ask@2004"} << QList<V>{S, C, C, U, C};
        QTest::newRow("a click ends a burst")
            << QStringList{"ask@0", "ask@1", "ask@2", "ask@3", "act", "ask@4"} << QList<V>{S, C, C, U, C};
        QTest::newRow("ticked: none until a page is opened")
            << QStringList{"ask@0", "ask@5000",  "tick", "act",      "ask@9000",
                           "load",  "ask@12000", "open", "ask@15000"}
            << QList<V>{S, C, U, U, S};
        QTest::newRow("the page's own loads keep the count")
            << QStringList{"ask@0", "load", "ask@5000", "open", "ask@10000"} << QList<V>{S, C, S};
    }
    void verdicts() {
        QFETCH(QStringList, steps);
        QFETCH(QList<V>, verdicts);
        PageQuestions q;
        QList<V> got;
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("ask@")))
                got << q.ask(step.mid(4).toLongLong());
            else if (step == QLatin1String("act"))
                q.personActed();
            else if (step == QLatin1String("tick"))
                q.stopAsking();
            else
                q.loadStarted(step == QLatin1String("open"));
        }
        QCOMPARE(got, verdicts);
    }
};

QTEST_MAIN(TestPageQuestions)
#include "tst_pagequestions.moc"
