// A test publisher for the seven remote texts, on 127.0.0.1 only, with Node's
// built-in modules: HTTP/2 over TLS (h2), HTTPS without HTTP/2 (https1), or
// plain HTTP/1.1 (http1). Used by the fetch tests and the fetches benchmark.
//
//   node nodepublisher.js [--proto h2|https1|http1] [--cert PEM --key PEM]
//        [--port N] [--lifetime SECONDS] [--delay MS] [--log FILE]
//        [--text NAME=BODY]... [--fault PATH=MODE]...
//
// In a --text body, "\n" and "\r" stand for line breaks and BASE for the
// publisher's own address.
//
// Fault modes: status500, status404, hang (never answers), delay:MS (that
// path answers MS later than the others), reset (the stream, or over HTTP/1.1
// the connection, is cut before any reply).
// The log gets one line per request, written before the reply goes out:
//   request <connection> <protocol> <requests awaiting a reply on it, this one included> <path>
// Prints "LISTENING <port>" on stdout once it accepts connections. Stops after
// its lifetime, or as soon as its standard input closes.
'use strict';
const fs = require('fs');
const http = require('http');
const http2 = require('http2');
const https = require('https');

function usage(problem) {
    process.stderr.write(`nodepublisher: ${problem}\n`);
    process.exit(2);
}

const opts = {
    proto: 'h2',
    port: 0,
    lifetime: 300,
    delay: 0,
    texts: {},
    faults: {}
};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    const value = () => {
        if (i + 1 >= argv.length)
            usage(`${arg} needs a value`);
        return argv[++i];
    };
    const pair = (v) => {
        const eq = v.indexOf('=');
        if (eq <= 0)
            usage(`${arg} needs NAME=VALUE`);
        return [v.slice(0, eq), v.slice(eq + 1)];
    };
    if (arg === '--proto')
        opts.proto = value();
    else if (arg === '--cert')
        opts.cert = value();
    else if (arg === '--key')
        opts.key = value();
    else if (arg === '--port')
        opts.port = Number(value());
    else if (arg === '--lifetime')
        opts.lifetime = Number(value());
    else if (arg === '--delay')
        opts.delay = Number(value());
    else if (arg === '--log')
        opts.log = value();
    else if (arg === '--text') {
        const [name, body] = pair(value());
        opts.texts[name] = body.replace(/\\n/g, '\n').replace(/\\r/g, '\r');
    } else if (arg === '--fault') {
        const [path, mode] = pair(value());
        if (!/^(status500|status404|hang|reset|delay:\d+)$/.test(mode))
            usage(`unknown fault mode: ${mode}`);
        opts.faults[path] = mode;
    } else
        usage(`unknown argument: ${arg}`);
}
if (!['h2', 'https1', 'http1'].includes(opts.proto))
    usage(`unknown protocol: ${opts.proto}`);
const tls = opts.proto !== 'http1';
if (tls && (!opts.cert || !opts.key))
    usage('--cert and --key are needed for TLS');

// Connections are numbered in the order they arrive.
let nextConnection = 1;
const connectionIds = new WeakMap();
const openRequests = new Map();
function connectionOf(key) {
    if (!connectionIds.has(key))
        connectionIds.set(key, nextConnection++);
    return connectionIds.get(key);
}
function log(line) {
    if (opts.log)
        fs.appendFileSync(opts.log, line + '\n');
}

let texts = {};
function defaultTexts(base) {
    texts = {
        'vttxtadd.txt': `${base}/net/addfriend?friendID=`,
        'vttxtcmt.txt': `${base}/net/comment?friendID=`,
        'vttxtmsg.txt': `${base}/net/message?friendID=`,
        'vttxthom.txt': `${base}/net/home`,
        'frid.txt': 'friendid=',
        'nmbro2.txt': '8',
        'VTTXTgoogle.txt': `${base}/net/search`,
    };
    for (const [name, body] of Object.entries(opts.texts))
        texts[name] = body.replace(/BASE/g, base);
}

// One request, whatever the protocol: `reply(status, body)` answers it,
// `cut()` ends it without a reply. A request counts as open on its connection
// until it is answered or cut.
function handle(connection, path, replyNow, cutNow) {
    const settle = (then) => (...args) => {
        openRequests.set(connection, openRequests.get(connection) - 1);
        then(...args);
    };
    const reply = settle(replyNow);
    const cut = settle(cutNow);
    const fault = opts.faults[path] || '';
    if (fault === 'hang')
        return;
    if (fault === 'reset')
        return cut();
    let wait = path.startsWith('/texts/') ? opts.delay : 0;
    if (fault.startsWith('delay:'))
        wait += Number(fault.slice(6));
    setTimeout(() => {
        if (fault === 'status500')
            return reply(500, 'Internal Server Error\n');
        if (fault === 'status404')
            return reply(404, 'Not Found\n');
        const name = path.startsWith('/texts/') ? path.slice(7) : null;
        if (name !== null && Object.prototype.hasOwnProperty.call(texts, name))
            return reply(200, texts[name]);
        reply(404, 'Not Found\n');
    }, wait);
}

const textType = 'text/plain; charset=utf-8';
let server;
if (opts.proto === 'h2') {
    server = http2.createSecureServer({key: fs.readFileSync(opts.key), cert: fs.readFileSync(opts.cert)});
    server.on('stream', (stream, headers) => {
        const session = stream.session;
        const id = connectionOf(session);
        const open = (openRequests.get(id) || 0) + 1;
        openRequests.set(id, open);
        stream.on('error', () => {});
        const path = headers[':path'];
        log(`request ${id} ${session.alpnProtocol} ${open} ${path}`);
        handle(
            id,
            path,
            (status, body) => {
                if (stream.destroyed)
                    return;
                stream.respond({':status': status, 'content-type': textType});
                stream.end(body);
            },
            () => stream.close(http2.constants.NGHTTP2_INTERNAL_ERROR),
        );
    });
    server.on('sessionError', () => {});
} else {
    const onRequest = (req, res) => {
        const id = connectionOf(req.socket);
        const open = (openRequests.get(id) || 0) + 1;
        openRequests.set(id, open);
        log(`request ${id} http/1.1 ${open} ${req.url}`);
        handle(
            id,
            req.url,
            (status, body) => {
                res.writeHead(status, {'content-type': textType, 'content-length': Buffer.byteLength(body)});
                res.end(body);
            },
            () => req.socket.destroy(),
        );
    };
    server = tls ?
        https.createServer({key: fs.readFileSync(opts.key), cert: fs.readFileSync(opts.cert)}, onRequest) :
        http.createServer(onRequest);
    server.keepAliveTimeout = 60000;
}
server.on('clientError', () => {});

server.listen(opts.port, '127.0.0.1', () => {
    const port = server.address().port;
    defaultTexts(`${tls ? 'https' : 'http'}://127.0.0.1:${port}`);
    process.stdout.write(`LISTENING ${port}\n`);
});

setTimeout(() => process.exit(0), opts.lifetime * 1000);
process.stdin.on('end', () => process.exit(0));
process.stdin.on('error', () => process.exit(0));
process.stdin.resume();
