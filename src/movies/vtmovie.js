// Host page of one movie panel: a single Ruffle player filling the page.
// The panel calls vtPanel.start(config) once and vtPanel.load(n, data, address)
// for every new movie it has fetched, and reads the outcome from the title:
//   "shown N"  movie number N of this page is on screen
//   "failed N" movie N could not be started; the old one stays
// The panel fetches movies itself: a file: page may not read a response from
// a server that sends no CORS headers, and the publisher's server sends none.
"use strict";

// Frame pacing. Ruffle draws from requestAnimationFrame, which fires at the
// display's rate (60 Hz) in every panel, while a movie only changes at its own
// frame rate (12 fps for most). Each callback costs a compositor frame in this
// view, so callbacks are held back to twice the movie's frame rate; the engine
// idles in between. vtPanel sets the rate once a movie's metadata is known.
(function () {
    const nativeRequest = window.requestAnimationFrame.bind(window);
    const nativeCancel = window.cancelAnimationFrame.bind(window);
    let minGap = 1000 / 24;
    let last = -Infinity;
    let nextId = 1;
    const timers = new Map();
    const frames = new Map();
    window.vtSetFrameRate = function (fps) {
        const rate = fps > 0 ? Math.min(60, 2 * fps) : 24;
        minGap = 1000 / rate;
    };
    window.requestAnimationFrame = function (callback) {
        const id = nextId++;
        const fire = function () {
            timers.delete(id);
            frames.set(id, nativeRequest(function (t) {
                frames.delete(id);
                last = t;
                callback(t);
            }));
        };
        // A small tolerance keeps a 16.7 ms display frame from being skipped.
        const wait = last + minGap - performance.now() - 4;
        if (wait > 0) timers.set(id, setTimeout(fire, wait));
        else fire();
        return id;
    };
    window.cancelAnimationFrame = function (id) {
        if (timers.has(id)) {
            clearTimeout(timers.get(id));
            timers.delete(id);
        }
        if (frames.has(id)) {
            nativeCancel(frames.get(id));
            frames.delete(id);
        }
    };
})();

// The movies take no gamepad input. A page that asks for gamepads keeps the
// engine polling for them sixty times a second, in every window, also while it
// is minimised; so the page has none to offer.
try {
    Object.defineProperty(Navigator.prototype, "getGamepads", { value: () => [], configurable: true });
} catch (e) { /* the movies play all the same */ }

window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
    // Only this page creates players; nothing on it is to be replaced.
    polyfills: false,
    // Ruffle's modules come from this folder, never from the network.
    publicPath: new URL(".", document.currentScript.src).href,
};

window.vtPanel = (function () {
    // Ruffle's own overlays that must never cover a movie; its canvas must be a
    // block box or a strip a few pixels high shows only its first rows.
    const shadowStyle =
        "#container, #container canvas { display: block !important; }" +
        "#splash-screen, #play-button, #unmute-overlay, #panic, #message-overlay," +
        "#context-menu-overlay, #virtual-keyboard, #modal-area, #hardware-acceleration-modal" +
        " { display: none !important; }";
    const loadTimeoutMs = 15000;

    let config = null;
    let startPaused = false;
    let current = null;      // the player on screen
    let incoming = null;     // the player being loaded
    let serial = 0;

    function report(text) { document.title = text; }

    function api(player) { return typeof player.ruffle === "function" ? player.ruffle() : player; }

    // The player API calls it suspend; older players call it pause.
    function pause(player) {
        const p = api(player);
        if (typeof p.suspend === "function") p.suspend(); else p.pause();
    }

    function resume(player) {
        const p = api(player);
        if (typeof p.resume === "function") p.resume(); else p.play();
    }

    function looksLikeSwf(bytes) {
        if (bytes.length < 8) return false;
        const s = String.fromCharCode(bytes[0], bytes[1], bytes[2]);
        return (s === "FWS" || s === "CWS" || s === "ZWS") && bytes[1] === 0x57 && bytes[2] === 0x53;
    }

    function discard(player) {
        if (!player) return;
        try { pause(player); } catch (e) { /* already gone */ }
        player.remove();
    }

    function start(settings) {
        if (!window.RufflePlayer || typeof window.RufflePlayer.newest !== "function" ||
            typeof WebAssembly !== "object" || !window.RufflePlayer.newest()) {
            return "noplayer";
        }
        startPaused = !settings.play;
        config = {
            autoplay: "on",
            unmuteOverlay: "hidden",
            splashScreen: false,
            letterbox: "off",
            backgroundColor: null,
            quality: settings.quality,
            scale: settings.scale,
            forceScale: true,
            wmode: settings.wmode,
            contextMenu: settings.menu ? "on" : "off",
            allowNetworking: settings.allowNetworking,
            allowFullscreen: settings.allowFullscreen,
            preferredRenderer: "canvas",
            // A page nobody sees plays nothing, not even in the background.
            backgroundExecutionMode: "none",
            warnOnUnsupportedContent: false,
            showSwfDownload: false,
            openUrlMode: "allow",
            logLevel: "error",
        };
        return "started";
    }

    // Shows movie number n, fetched by the panel and handed over as base64;
    // the old movie stays until the new one has started.
    function load(n, base64, address) {
        serial = n;
        let bytes;
        try {
            const text = atob(base64);
            bytes = new Uint8Array(text.length);
            for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        } catch (e) {
            report("failed " + n);
            return;
        }
        if (!looksLikeSwf(bytes)) {
            report("failed " + n);
            return;
        }
        show(n, address, bytes);
    }

    // Calls fn once the player has drawn the movie's first frame: its canvas
    // changed, or one and a half frame periods passed (the first frame comes
    // one period after the start). On a hidden page, which draws nothing, at once.
    function firstFrame(player, fn) {
        if (document.hidden) {
            fn();
            return;
        }
        const meta = api(player).metadata || {};
        window.vtSetFrameRate(meta.frameRate);
        const period = 1000 / (meta.frameRate > 0 ? meta.frameRate : 24);
        const t0 = performance.now();
        const before = sample(player);
        const check = () => {
            const elapsed = performance.now() - t0;
            if (document.hidden || elapsed > Math.min(1.5 * period, 3000) || sample(player) !== before) fn();
            else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
    }

    // A few pixels of the player's canvas, as text.
    function sample(player) {
        const canvas = player.shadowRoot && player.shadowRoot.querySelector("canvas");
        if (!canvas || !canvas.width || !canvas.height) return "";
        try {
            const ctx = canvas.getContext("2d");
            if (!ctx) return "";
            const w = canvas.width, h = canvas.height;
            let text = "";
            for (const [x, y] of [[w >> 1, h >> 1], [w >> 2, h >> 2], [(3 * w) >> 2, h >> 2],
                                  [w >> 2, (3 * h) >> 2], [(3 * w) >> 2, (3 * h) >> 2]])
                text += ctx.getImageData(x, y, 1, 1).data.join(",") + ";";
            return text;
        } catch (e) {
            return "";
        }
    }

    function show(n, address, bytes) {
        discard(incoming);
        const player = window.RufflePlayer.newest().createPlayer();
        incoming = player;
        player.classList.add("vt-incoming");
        document.body.appendChild(player);
        if (player.shadowRoot) {
            const style = document.createElement("style");
            style.textContent = shadowStyle;
            player.shadowRoot.appendChild(style);
        }
        let settled = false;
        const fail = () => {
            if (settled) return;
            settled = true;
            if (incoming === player) incoming = null;
            discard(player);
            if (n === serial) report("failed " + n);
        };
        const timer = setTimeout(fail, loadTimeoutMs);
        player.addEventListener("loadedmetadata", () => {
            if (settled) return;
            settled = true;
            clearTimeout(timer);
            // Swap once the new player has drawn its first frame.
            firstFrame(player, () => {
                if (incoming !== player) return;
                incoming = null;
                player.classList.remove("vt-incoming");
                discard(current);
                current = player;
                report("shown " + n);
            });
            // A movie that is not to play stops on its first frame: the player
            // runs until that frame is on the canvas (only a visible page draws).
            if (startPaused) {
                const stopWhenDrawn = () => firstFrame(player, () => pause(player));
                if (!document.hidden) stopWhenDrawn();
                else document.addEventListener("visibilitychange", function once() {
                    if (document.hidden) return;
                    document.removeEventListener("visibilitychange", once);
                    stopWhenDrawn();
                });
            }
        });
        const options = Object.assign({}, config, {
            data: bytes,
            swfFileName: address.substring(address.lastIndexOf("/") + 1),
            base: address.substring(0, address.lastIndexOf("/") + 1),
        });
        Promise.resolve(api(player).load(options)).catch(fail);
    }

    function playing() { return !!current && !!api(current).isPlaying; }

    function setPlaying(on) {
        if (!current) return false;
        if (on) resume(current); else pause(current);
        return playing();
    }

    return { start, load, playing, setPlaying };
})();
