"""The window.open('') loop held for a long run: the real program with the demo
network's page that asks for ten empty windows every 5 ms as its start page,
and the memory of the program's processes (the window's and the engine's, PSS)
sampled every ten seconds, each minute's figure the highest of its samples.
The loop starts a minute after the window (once its movies have started); the
figure is the memory after the last minute of the loop against the memory
after its first minute, side by side in the one run: a flat program has a
ratio near 1.

usage: popup_soak.py VTPRO VT_CONFIG DEMO_SERVER [MINUTES]   (default 30)

Needs an X server with a window manager and a private home (bench/run gives
both); prints one line per sample and the figure last.
"""
import os
import re
import statistics
import subprocess
import sys
import time
import urllib.request

vtpro, vtconfig, demo = sys.argv[1:4]
minutes = float(sys.argv[4]) if len(sys.argv) > 4 else 30.0

server = subprocess.Popen([demo, "--port", "0", "--lifetime", str(int(minutes * 60 + 300))],
                          stdout=subprocess.PIPE, text=True)
port = None
for line in server.stdout:
    m = re.match(r"LISTENING (\d+)$", line.strip())
    if m:
        port = m.group(1)
        break
if port is None:
    sys.exit("popup_soak: the demo server did not start")
base = "http://127.0.0.1:" + port
subprocess.run([vtconfig, "set", "Config", "PublisherUrl", base], check=True, stdout=subprocess.DEVNULL)
subprocess.run([vtconfig, "set", "Config", "HomeUrl", base + "/hostile/popups?mode=blank&after=60"], check=True,
               stdout=subprocess.DEVNULL)
program = subprocess.Popen([vtpro], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def pss_mb(pid):
    total = 0
    for p in descendants(pid):
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024.0


def asked():
    # The loop page says its count once a second.
    try:
        with urllib.request.urlopen(base + "/__admin/requests", timeout=5) as r:
            lines = r.read().decode().splitlines()
    except OSError:
        return None
    counts = [int(m.group(1)) for m in (re.search(r"/hostile/asked\?n=(\d+)", l) for l in lines) if m]
    return counts[-1] if counts else None


# Six samples a minute, ten seconds apart. The engine's garbage collection and
# the allocator's returns move a single sample by up to 40% downwards, so each
# minute's figure is its highest sample: memory that grows raises it, memory
# given back doesn't hide that. The median is printed beside it.
samples = []
try:
    # The loop starts a minute after the page has loaded, once the window and
    # its movies have settled; the minutes count from there.
    start = time.monotonic() + 60
    for minute in range(1, int(minutes) + 1):
        taken = []
        for k in range(6):
            time.sleep(max(0.0, start + (minute - 1) * 60 + (k + 1) * 10 - time.monotonic()))
            if program.poll() is not None:
                sys.exit("popup_soak: the program ended after %d minutes" % (minute - 1))
            taken.append(pss_mb(program.pid))
        mb = max(taken)
        samples.append(mb)
        print("popups soak minute %d: %.0f MB at most, median %.0f, least %.0f; %s windows asked for"
              % (minute, mb, statistics.median(taken), min(taken), asked()), flush=True)
finally:
    program.terminate()
    try:
        program.wait(20)
    except subprocess.TimeoutExpired:
        program.kill()
    server.terminate()

print("popups memory (%d min of the loop against 1 min): program %.0f MB, baseline %.0f MB, ratio %.2f"
      % (len(samples), samples[-1], samples[0], samples[-1] / samples[0]))
