#include "core/store/StoreLocation.h"

#include <QtTest>

// The store a station works on, as chosen from KALVERO_DATABASE, the settings and the data
// directory.
class TestStoreLocation : public QObject {
    Q_OBJECT

private slots:
    void choosing_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("chosen"); // "file DIR", "server HOST|PORT|USER|DB" or "refused"
        QTest::newRow("nothing set: the file") << ""
                                               << ""
                                               << "file /data";
        QTest::newRow("blank texts: the file") << "  "
                                               << " "
                                               << "file /data";
        QTest::newRow("the setting") << ""
                                     << "postgresql://trainer@server.local:5433/kalvero"
                                     << "server server.local|5433|trainer|kalvero";
        QTest::newRow("the variable wins") << "postgres://halle/qrv"
                                           << "postgresql://trainer@server.local/kalvero"
                                           << "server halle|5432||qrv";
        QTest::newRow("socket folder and port in the query")
            << "postgresql://kalvero@/postgres?host=/run/pg%20x&port=24746"
            << ""
            << "server /run/pg x|24746|kalvero|postgres";
        QTest::newRow("another scheme") << "mysql://server/kalvero"
                                        << ""
                                        << "refused";
        QTest::newRow("no database") << "postgresql://server"
                                     << ""
                                     << "refused";
        QTest::newRow("database with a slash") << "postgresql://server/a/b"
                                               << ""
                                               << "refused";
        QTest::newRow("port no number") << "postgresql://server/db?port=x"
                                        << ""
                                        << "refused";
        QTest::newRow("port out of range") << "postgresql://server/db?port=70000"
                                           << ""
                                           << "refused";
        QTest::newRow("port zero in the address") << "postgresql://server:0/db"
                                                  << ""
                                                  << "refused";
        QTest::newRow("a password") << "postgresql://trainer:geheim@server/db"
                                    << ""
                                    << "refused";
        QTest::newRow("not an address") << "postgresql://ser ver/db"
                                        << ""
                                        << "refused";
        QTest::newRow("a bad setting is not passed over") << ""
                                                          << "kalvero"
                                                          << "refused";
    }
    void choosing() {
        QFETCH(QString, variable);
        QFETCH(QString, setting);
        QFETCH(QString, chosen);
        QString reason;
        const auto location = StoreLocation::choose(variable, setting, "/data", &reason);
        if (chosen == "refused") {
            QVERIFY(!location);
            QVERIFY2(reason.contains("ist keine Verbindung zu einer PostgreSQL-Datenbank: "),
                     qPrintable(reason));
            QVERIFY(!reason.contains("geheim") || reason.contains("Passwort"));
            return;
        }
        QVERIFY2(location, qPrintable(reason));
        const QString got = location->kind == StoreLocation::Kind::Embedded
                                ? "file " + location->directory
                                : QStringLiteral("server %1|%2|%3|%4")
                                      .arg(location->host)
                                      .arg(location->port)
                                      .arg(location->user, location->database);
        QCOMPARE(got, chosen);
    }

    // Messages name the server the way a user wrote it down.
    void serverNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("host and port") << "postgresql://server.local:5433/k"
                                       << "server.local:5433";
        QTest::newRow("no host") << "postgresql:///k"
                                 << "localhost:5432";
        QTest::newRow("socket folder") << "postgresql:///k?host=/run/pg&port=7"
                                       << "/run/pg (Port 7)";
    }
    void serverNames() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        const auto location = StoreLocation::fromConnectionText(text);
        QVERIFY(location);
        QCOMPARE(location->serverName(), name);
    }
};

QTEST_GUILESS_MAIN(TestStoreLocation)
#include "tst_storelocation.moc"
