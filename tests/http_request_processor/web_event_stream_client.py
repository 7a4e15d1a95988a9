#!/usr/bin/env python3
"""A client of the web event stream for the tests.

Usage: web_event_stream_client.py URL [COOKIE_HEADER]
    Connects (TLS without verification) with the Cookie header when given,
    prints "OPEN", then every received text message as one JSON string line,
    and "CLOSED <code> <reason>" when the server closes. A line "close" on
    stdin closes the stream from this side.

Usage: web_event_stream_client.py --refused URL COUNT
    Opens COUNT streams without a cookie, 8 at a time (each of 8 workers
    opens its share one after another), and prints "REFUSED <n>" with the
    number the server closed with 1008.

Usage: web_event_stream_client.py --summary URL COOKIE_HEADER
    Like the first form, but prints each message as one short line
    "EVENT <type> <message ids, comma-separated>".

Usage: web_event_stream_client.py --stall URL COOKIE_HEADER
    Connects with a small receive buffer, prints "OPEN" and reads nothing
    until a line "read" on stdin; then prints "RECEIVED <n>" with the number
    of text messages it got and "CLOSED <code> <reason>" once closed.

Usage: web_event_stream_client.py --ping-flood URL COOKIE_HEADER
    Connects with a small receive buffer, prints "OPEN", reads nothing and
    sends pings until the connection breaks, then prints "ENDED".
"""

import asyncio
import json
import socket
import ssl
import sys
import urllib.parse

import websockets


_tls_context = None


def tls_context():
    """One context for every connection: making one loads the system's CA
    certificates, which costs more than the handshake itself."""
    global _tls_context
    if _tls_context is None:
        _tls_context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        _tls_context.check_hostname = False
        _tls_context.verify_mode = ssl.CERT_NONE
    return _tls_context


def summary(message):
    event = json.loads(message)
    ids = [str(m["messageId"]) for m in event["data"].get("messages", [])]
    return f"EVENT {event['type']} {','.join(ids)}"


async def follow(url, cookie, summarize=False):
    headers = [("Cookie", cookie)] if cookie else []
    async with websockets.connect(url, ssl=tls_context(), extra_headers=headers, open_timeout=20,
                                  close_timeout=5, max_size=None) as stream:
        print("OPEN", flush=True)

        async def close_on_request():
            loop = asyncio.get_running_loop()
            while True:
                line = await loop.run_in_executor(None, sys.stdin.readline)
                if not line or line.strip() == "close":
                    await stream.close()
                    return

        closer = asyncio.create_task(close_on_request())
        try:
            while True:
                message = await stream.recv()
                print(summary(message) if summarize else json.dumps(message), flush=True)
        except websockets.exceptions.ConnectionClosed:
            print(f"CLOSED {stream.close_code} {stream.close_reason}", flush=True)
        closer.cancel()


async def refused_once(url):
    async with websockets.connect(url, ssl=tls_context(), open_timeout=20, close_timeout=5) as stream:
        try:
            await stream.recv()
        except websockets.exceptions.ConnectionClosed:
            pass
        return stream.close_code == 1008


async def refuse_many(url, count):
    # A few streams at a time: each open then waits for a few handshakes of
    # the server, not for a whole crowd's, however busy the machine is.
    workers = 8

    async def worker(share):
        refused = 0
        for _ in range(share):
            if await refused_once(url):
                refused += 1
        return refused

    shares = [count // workers + (1 if i < count % workers else 0) for i in range(workers)]
    refused = sum(await asyncio.gather(*(worker(share) for share in shares)))
    print(f"REFUSED {refused}", flush=True)


async def open_unread(url, cookie):
    """A stream over a socket with a small receive buffer, not read from."""
    parts = urllib.parse.urlsplit(url)
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    sock.connect((parts.hostname, parts.port))
    stream = await websockets.connect(url, sock=sock, ssl=tls_context(), server_hostname=parts.hostname,
                                      extra_headers=[("Cookie", cookie)], open_timeout=20, close_timeout=5,
                                      ping_interval=None, max_size=None)
    stream.transport.pause_reading()
    print("OPEN", flush=True)
    return stream


async def stall(url, cookie):
    stream = await open_unread(url, cookie)
    loop = asyncio.get_running_loop()
    while True:
        line = await loop.run_in_executor(None, sys.stdin.readline)
        if not line or line.strip() == "read":
            break
    stream.transport.resume_reading()
    received = 0
    try:
        while True:
            await stream.recv()
            received += 1
    except websockets.exceptions.ConnectionClosed:
        pass
    print(f"RECEIVED {received}", flush=True)
    print(f"CLOSED {stream.close_code} {stream.close_reason}", flush=True)


async def ping_flood(url, cookie):
    stream = await open_unread(url, cookie)
    sent = 0
    try:
        while True:
            # Each ping needs its own payload; 125 bytes is the most one holds.
            await stream.ping(str(sent).rjust(125, "p"))
            sent += 1
            # A lost connection is only reported by the loop, which a write
            # into a buffer with room does not enter.
            await asyncio.sleep(0)
            if stream.transport.is_closing():
                break
    except (websockets.exceptions.ConnectionClosed, OSError):
        pass
    print(f"ENDED {sent}", flush=True)


def main():
    if sys.argv[1] == "--refused":
        asyncio.run(refuse_many(sys.argv[2], int(sys.argv[3])))
    elif sys.argv[1] == "--summary":
        asyncio.run(follow(sys.argv[2], sys.argv[3], summarize=True))
    elif sys.argv[1] == "--stall":
        asyncio.run(stall(sys.argv[2], sys.argv[3]))
    elif sys.argv[1] == "--ping-flood":
        asyncio.run(ping_flood(sys.argv[2], sys.argv[3]))
    else:
        asyncio.run(follow(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ""))


if __name__ == "__main__":
    main()
