// Host page of all the movie panels of one window. The page covers the
// bounding box of the visible panels; each panel has a slot here, a box at
// the panel's place within that box holding its Ruffle player, and the window
// shows the page only where its panels are.
// One page for all panels costs one compositor and one document instead of
// one per panel.
// The window calls vtStage.start() once, vtStage.add(id, settings) for each
// panel, vtStage.place(...) whenever panels move, and vtStage.load(id, n,
// data, address) for every new movie a panel has fetched. Outcomes are queued
// and announced by a title change ("events K"); vtStage.take() hands them
// over as [id, "shown" | "failed", n] (movie n of that panel is on screen, or
// could not be started and the old one stays).
// The panels fetch movies themselves: a file: page may not read a response
// from a server that sends no CORS headers, and the publisher's sends none.
"use strict";

// The movies take no gamepad input. A page that asks for gamepads keeps the
// engine polling for them sixty times a second, in every window, also while it
// is minimised; so the page has none to offer.
try {
    Object.defineProperty(Navigator.prototype, "getGamepads", { value: () => [], configurable: true });
} catch (e) { /* the movies play all the same */ }

// Until the person has clicked in this page the engine starts a player's
// audio suspended, and the player then waits a fifth of a second before it
// starts the movie, hoping the audio may start. Such a movie could play no
// sound anyway; offered no audio, the player starts it at once, so a new
// movie shows in about a third of the time. Once the person has clicked
// here, new movies get their audio and play their sound.
// While a movie that is to stay on its first frame loads, players get their
// audio and so the wait: players that start together without it hold the
// page's one thread so long that a player counts that time as played and may
// draw the movie's second frame before its first.
let stillLoading = 0;
(function () {
    const WithSound = window.AudioContext;
    if (typeof WithSound !== "function" || !navigator.userActivation) return;
    // The player looks the constructor up once; each player it makes asks
    // again whether it may have audio.
    function AudioContext(...args) {
        if (!navigator.userActivation.hasBeenActive && stillLoading === 0)
            throw new DOMException("no audio before the person has clicked", "NotAllowedError");
        return new WithSound(...args);
    }
    AudioContext.prototype = WithSound.prototype;
    window.AudioContext = AudioContext;
})();

window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
    // Only this page creates players; nothing on it is to be replaced.
    polyfills: false,
    // Ruffle's modules come from this folder, never from the network.
    publicPath: new URL(".", document.currentScript.src).href,
};

window.vtStage = (function () {
    // Ruffle's own overlays that must never cover a movie; its canvas must be a
    // block box or a strip a few pixels high shows only its first rows.
    const shadowStyle =
        "#container, #container canvas { display: block !important; }" +
        "#splash-screen, #play-button, #unmute-overlay, #panic, #message-overlay," +
        "#context-menu-overlay, #virtual-keyboard, #modal-area, #hardware-acceleration-modal" +
        " { display: none !important; }";
    const loadTimeoutMs = 15000;

    const slots = new Map();
    const events = [];
    let announced = 0;

    function report(slot, kind, n) {
        events.push([slot.id, kind, n]);
        document.title = "events " + (++announced);
    }

    function take() { return events.splice(0, events.length); }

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

    function isPlaying(player) { return !!player && !!api(player).isPlaying; }

    function looksLikeSwf(bytes) {
        if (bytes.length < 8) return false;
        const s = String.fromCharCode(bytes[0], bytes[1], bytes[2]);
        return (s === "FWS" || s === "CWS" || s === "ZWS") && bytes[1] === 0x57 && bytes[2] === 0x53;
    }

    function discard(player) {
        if (!player) return;
        if (player.vtLoadEnded) player.vtLoadEnded();
        try { pause(player); } catch (e) { /* already gone */ }
        player.remove();
    }

    // A slot can be seen when its panel is shown and the page is.
    function isSeen(slot) { return slot.seen && !document.hidden; }

    function whenSeen(slot, fn) {
        if (isSeen(slot)) fn(); else slot.onSeen.push(fn);
    }

    function seenNow(slot) {
        if (!isSeen(slot)) return;
        const waiting = slot.onSeen.splice(0, slot.onSeen.length);
        for (const fn of waiting) fn();
    }

    // The player itself pauses when the page is hidden and plays again when it
    // is shown if it was playing then, also a player this page had stopped;
    // so once the page is shown (after the player's own handler) every slot's
    // player is set as its slot wants it.
    document.addEventListener("visibilitychange", () => {
        if (document.hidden) {
            for (const slot of slots.values()) hideSlot(slot);
            return;
        }
        setTimeout(() => {
            for (const slot of slots.values()) {
                if (slot.current && !slot.drawingFirstFrame && !(isSeen(slot) && slot.wantsPlay))
                    pause(slot.current);
                seenNow(slot);
            }
        }, 0);
    });

    // Nobody sees the slot: its player stops (also one that hasn't started
    // yet) and, if its movie is to play, goes on once the slot is seen.
    function hideSlot(slot) {
        const player = slot.current;
        if (!player || slot.resumePending || slot.drawingFirstFrame) return;
        pause(player);
        if (!slot.wantsPlay) return;
        slot.resumePending = true;
        whenSeen(slot, () => {
            slot.resumePending = false;
            if (slot.current === player && slot.wantsPlay) resume(player);
        });
    }

    function start() {
        if (!window.RufflePlayer || typeof window.RufflePlayer.newest !== "function" ||
            typeof WebAssembly !== "object" || !window.RufflePlayer.newest()) {
            return "noplayer";
        }
        return "started";
    }

    function add(id, settings) {
        remove(id);
        const box = document.createElement("div");
        box.className = "vt-slot";
        document.body.appendChild(box);
        const slot = {
            id, box, seen: false, onSeen: [], current: null, incoming: null, serial: 0,
            resumePending: false, startPaused: !settings.play, wantsPlay: !!settings.play, drawingFirstFrame: false,
            config: {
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
            },
        };
        slots.set(id, slot);
        return true;
    }

    function remove(id) {
        const slot = slots.get(id);
        if (!slot) return;
        slots.delete(id);
        discard(slot.incoming);
        discard(slot.current);
        slot.box.remove();
    }

    // Places: [id, left, top, width, height, stacking, seen], in page pixels.
    function place(places) {
        for (const [id, left, top, width, height, z, seen] of places) {
            const slot = slots.get(id);
            if (!slot) continue;
            Object.assign(slot.box.style, {
                left: left + "px", top: top + "px", width: width + "px", height: height + "px", zIndex: z,
            });
            slot.box.style.visibility = seen ? "" : "hidden";
            slot.seen = seen;
            if (seen) seenNow(slot); else hideSlot(slot);
        }
        return true;
    }

    // Shows movie number n of the slot, fetched by its panel and handed over
    // as base64; the old movie stays until the new one has started.
    function load(id, n, base64, address) {
        const slot = slots.get(id);
        if (!slot) return false;
        slot.serial = n;
        let bytes;
        try {
            const text = atob(base64);
            bytes = new Uint8Array(text.length);
            for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        } catch (e) {
            report(slot, "failed", n);
            return true;
        }
        if (!looksLikeSwf(bytes)) {
            report(slot, "failed", n);
            return true;
        }
        show(slot, n, address, bytes);
        return true;
    }

    // Calls fn once the player has drawn the movie's first frame: its canvas
    // changed, or one and a half frame periods passed (the first frame comes
    // one period after the start) over at least three display frames (a page
    // just woken or busy may get its first frames late). A hidden page draws
    // nothing and runs no frames, so in it this waits until it is shown.
    function whenDrawn(player, fn, before = sample(player)) {
        const meta = api(player).metadata || {};
        const period = 1000 / (meta.frameRate > 0 ? meta.frameRate : 24);
        let t0 = null;
        let frames = 0;
        const check = () => {
            const now = performance.now();
            if (t0 === null) t0 = now;
            const elapsed = now - t0;
            const waited = (++frames >= 3 && elapsed > Math.min(1.5 * period, 3000)) || elapsed > 5000;
            if (waited || sample(player) !== before) fn();
            else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
    }

    // The same for showing a movie; in a slot nobody sees, at once.
    function firstFrame(slot, player, fn) {
        if (isSeen(slot)) whenDrawn(player, fn);
        else fn();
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

    function show(slot, n, address, bytes) {
        discard(slot.incoming);
        const still = slot.startPaused;
        const player = window.RufflePlayer.newest().createPlayer();
        slot.incoming = player;
        player.classList.add("vt-incoming");
        slot.box.appendChild(player);
        if (player.shadowRoot) {
            const style = document.createElement("style");
            style.textContent = shadowStyle;
            player.shadowRoot.appendChild(style);
        }
        let settled = false;
        // Counted among the still movies loading until it has started or
        // failed, or is gone.
        let counted = false;
        player.vtLoadEnded = () => {
            if (!counted) return;
            counted = false;
            --stillLoading;
        };
        const fail = () => {
            if (settled) return;
            settled = true;
            player.vtLoadEnded();
            if (slot.incoming === player) slot.incoming = null;
            discard(player);
            if (n === slot.serial) report(slot, "failed", n);
        };
        let timer = null;
        player.addEventListener("loadedmetadata", () => {
            if (settled) return;
            settled = true;
            player.vtLoadEnded();
            clearTimeout(timer);
            // Swap once the new player has drawn its first frame.
            firstFrame(slot, player, () => {
                if (slot.incoming !== player) return;
                slot.incoming = null;
                player.classList.remove("vt-incoming");
                discard(slot.current);
                slot.current = player;
                slot.resumePending = false;
                slot.wantsPlay = !still;
                // In a slot nobody sees, the movie waits until it is seen.
                if (!isSeen(slot) && !still) hideSlot(slot);
                report(slot, "shown", n);
            });
            // A movie that is not to play stops on its first frame: the player
            // runs until that frame is on the canvas, also in a slot nobody
            // sees (a player stopped before it drew would show a later frame
            // first once it goes on).
            if (still) {
                slot.drawingFirstFrame = true;
                whenDrawn(player, () => {
                    if (slot.current === player || slot.incoming === player) pause(player);
                    slot.drawingFirstFrame = false;
                });
            }
        });
        const options = Object.assign({}, slot.config, {
            data: bytes,
            swfFileName: address.substring(address.lastIndexOf("/") + 1),
            base: address.substring(0, address.lastIndexOf("/") + 1),
        });
        const begin = () => {
            // Gone, or replaced, while it waited to be seen.
            if (settled || slot.incoming !== player) return;
            timer = setTimeout(fail, loadTimeoutMs);
            if (still) {
                counted = true;
                ++stillLoading;
            }
            Promise.resolve(api(player).load(options)).catch(fail);
        };
        // A movie that is to stay on its first frame loads once its slot can
        // be seen: a hidden page runs no frames, and once shown the player
        // would run the frames of all the time it waited and draw a later
        // one first.
        if (still) whenSeen(slot, begin);
        else begin();
    }

    function playing(id) {
        const slot = slots.get(id);
        return !!slot && isPlaying(slot.current);
    }

    function setPlaying(id, on) {
        const slot = slots.get(id);
        if (!slot || !slot.current) return false;
        slot.resumePending = false;
        slot.wantsPlay = on;
        if (on) resume(slot.current); else pause(slot.current);
        return playing(id);
    }

    return { start, add, remove, place, load, playing, setPlaying, take };
})();
