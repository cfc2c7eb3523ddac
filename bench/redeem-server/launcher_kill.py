#!/usr/bin/env python3
# Seconds from a kill -9 of the play launcher to the end of its local redeem server while slow
# clients hold connections: 100 that trickle a request one byte a second and 4 that send requests
# back to back and read the answers a little at a time. Works against any build, so a figure
# before a change and after it come from the same load.
# Usage: bench/redeem-server/launcher_kill.py BUILD_DIR   (e.g. build/default)
import os, re, select, shutil, signal, socket, subprocess, sys, tempfile, threading, time

build = sys.argv[1]
root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
data = tempfile.mkdtemp()
log = open(os.path.join(data, "launcher.txt"), "w+")
launcher = subprocess.Popen(
    [build + "/tools/play-launcher/play-launcher", "--game", "/bin/sh", "--server",
     build + "/tools/redeem-server/redeem-server", "--server-config",
     root + "/tools/redeem-server/sample_config.json", "--", "-c", "echo $$ > %s/game.pid; exec sleep 600" % data],
    stdout=log, stderr=log, env=dict(os.environ, XDG_DATA_HOME=data))
match = None
for _ in range(200):
    log.seek(0)
    match = re.search(r"local redeem server \(pid (\d+)\) listening on http://127\.0\.0\.1:(\d+)", log.read())
    if match: break
    time.sleep(0.05)
server, port = int(match.group(1)), int(match.group(2))

stop = False
def trickle():
    request = b"POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n"
    held = [socket.create_connection(("127.0.0.1", port)) for _ in range(100)]
    for i in range(10 ** 6):
        if stop: return
        byte = request[i % len(request):][:1]
        for s in held:
            try: s.send(byte)
            except OSError: pass  # cut at the request time-out: it held its connection till then
        time.sleep(1)
def slow_reader():
    s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    s.connect(("127.0.0.1", port))
    burst = b"GET /timestamp HTTP/1.1\r\nHost: x\r\n\r\n" * 2000
    def send():
        try:
            while not stop: s.sendall(burst)
        except OSError: pass
    threading.Thread(target=send, daemon=True).start()
    while not stop:
        if select.select([s], [], [], 1)[0]:
            try:
                if not s.recv(2048): return
            except OSError: return
        time.sleep(0.5)
threads = [threading.Thread(target=trickle, daemon=True)] + \
          [threading.Thread(target=slow_reader, daemon=True) for _ in range(4)]
for t in threads: t.start()
time.sleep(3)

def gone(pid):
    try:
        with open("/proc/%d/stat" % pid) as f: return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError: return True
killed = time.time()
launcher.send_signal(signal.SIGKILL); launcher.wait()
while not gone(server) and time.time() - killed < 120: time.sleep(0.05)
print("server %s %.2f s after the launcher's kill -9" % ("ended" if gone(server) else "still running",
                                                         time.time() - killed))
stop = True
if not gone(server): os.kill(server, signal.SIGKILL)
with open(data + "/game.pid") as f: os.kill(int(f.read()), signal.SIGKILL)
shutil.rmtree(data)
