#!/usr/bin/env python3
"""A client of the web event stream for the tests.

Usage: web_event_stream_client.py URL [COOKIE_HEADER]
    Connects (TLS without verification) with the Cookie header when given,
    prints "OPEN", then every received text message as one JSON string line,
    and "CLOSED <code> <reason>" when the server closes. A line "close" on
    stdin closes the stream from this side.

Usage: web_event_stream_client.py --refused URL COUNT
    Opens COUNT streams without a cookie, 50 at a time, and prints
    "REFUSED <n>" with the number the server closed with 1008.
"""

import asyncio
import json
import ssl
import sys

import websockets


def tls_context():
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    return context


async def follow(url, cookie):
    headers = [("Cookie", cookie)] if cookie else []
    async with websockets.connect(url, ssl=tls_context(), extra_headers=headers, open_timeout=20,
                                  close_timeout=5) as stream:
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
                print(json.dumps(message), flush=True)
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
    refused = 0
    for start in range(0, count, 50):
        results = await asyncio.gather(*(refused_once(url) for _ in range(min(50, count - start))))
        refused += sum(1 for result in results if result)
    print(f"REFUSED {refused}", flush=True)


def main():
    if sys.argv[1] == "--refused":
        asyncio.run(refuse_many(sys.argv[2], int(sys.argv[3])))
    else:
        asyncio.run(follow(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ""))


if __name__ == "__main__":
    main()
