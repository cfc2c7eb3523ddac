#!/usr/bin/env python3
# /healthz answer times of a running redeem server while 1,000 silent connections and 200 that send
# one byte every 2 s are held against it (a slow-client attack). Works against any build of the
# server, so a figure before a change and after it come from the same load.
# Usage: bench/redeem-server/held_connections.py PORT
import socket,time,threading,sys
port=int(sys.argv[1])
idle=[socket.create_connection(("127.0.0.1",port)) for _ in range(1000)]
trick=[socket.create_connection(("127.0.0.1",port)) for _ in range(200)]
stop=False
def t():
    req=b"POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n"; i=0
    while not stop:
        for k,s in enumerate(trick):
            try: s.send(req[i%len(req):i%len(req)+1])
            except OSError:
                try: trick[k]=socket.create_connection(("127.0.0.1",port))
                except OSError: pass
        i+=1; time.sleep(2)
th=threading.Thread(target=t); th.start()
time.sleep(1)
for n in range(5):
    s=socket.create_connection(("127.0.0.1",port)); t0=time.time(); s.settimeout(60)
    s.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    try: d=s.recv(100)
    except socket.timeout: d=b"timeout"
    print("healthz %.3f s %s"%(time.time()-t0, d[:15])); s.close()
stop=True; th.join()
