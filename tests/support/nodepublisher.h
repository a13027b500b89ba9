// Starts the Node publisher (nodepublisher.js beside this file) on 127.0.0.1
// for one test or benchmark: the seven remote texts over HTTP/2 with TLS,
// over HTTPS without HTTP/2, or over plain HTTP/1.1. For TLS it makes a
// self-signed certificate for 127.0.0.1 in a temporary folder first. The
// publisher stops by itself after its lifetime, and when this object goes.
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class NodePublisher {
public:
    enum class Protocol { Http2, Https1, Http1 };

    // One connection as the publisher saw it.
    struct Connection {
        QString protocol;    // "h2" or "http/1.1"
        int requests = 0;    // requests it carried
        int mostAtOnce = 0;  // most requests open on it at one time
    };

    // `extraArgs` go to the script as they are (--delay, --text, --fault).
    explicit NodePublisher(Protocol protocol, QStringList extraArgs = {});
    ~NodePublisher();
    NodePublisher(const NodePublisher &) = delete;
    NodePublisher &operator=(const NodePublisher &) = delete;

    // Makes the certificate where needed and waits up to 10 s until the
    // publisher listens.
    bool start(int lifetimeSeconds = 120);

    int port() const { return m_port; }
    QString baseUrl() const;  // https://127.0.0.1:<port> or http://...
    QString caFile() const;   // the certificate to trust; empty for plain HTTP

    QList<Connection> connections() const;  // in the order they arrived
    QStringList requests() const;           // the paths asked for, in the order they arrived

private:
    QStringList logLines() const;

    Protocol m_protocol;
    QStringList m_extraArgs;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
