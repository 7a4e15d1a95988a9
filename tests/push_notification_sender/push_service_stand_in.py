#!/usr/bin/python3
"""A stand-in for the push-token service, APNs and FCM in tests.

Serves HTTP/2 (and HTTP/1.1) over TLS with hypercorn on 127.0.0.1 on a free
port and prints one JSON object per line on stdout: first
{"event": "listening", "port": N}, then for every request

  {"event": "request", "method": "POST", "path": "/3/device/abc",
   "query": "a=b", "http_version": "2", "headers": [["name", "value"], ...],
   "body": "<base64>"}

in the order the requests arrive; header names come as sent (HTTP/2 sends
them in lower case).

Commands come on stdin, one JSON object per line; each is acknowledged with
{"event": "configured"}. The server ends when stdin closes.

  {"answer": {"path": "/3/", "status": 400, "body": "text"}}
      requests whose path starts with "path" get that status and body from
      now on; the longest matching prefix wins; unmatched requests get 200
      and an empty body.
"""

import argparse
import asyncio
import base64
import json
import os
import socket
import sys

from hypercorn.asyncio import serve
from hypercorn.config import Config

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
from python_test_service import emit, stdin_lines  # noqa: E402


answers = {}


def answer_for(path):
    best = None
    for prefix, answer in answers.items():
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, answer)
    return best[1] if best else {"status": 200, "body": ""}


async def app(scope, receive, send):
    if scope["type"] == "lifespan":
        while True:
            message = await receive()
            if message["type"] == "lifespan.startup":
                await send({"type": "lifespan.startup.complete"})
            elif message["type"] == "lifespan.shutdown":
                await send({"type": "lifespan.shutdown.complete"})
                return
    if scope["type"] != "http":
        return
    body = b""
    while True:
        message = await receive()
        body += message.get("body", b"")
        if not message.get("more_body", False):
            break
    emit({
        "event": "request",
        "method": scope["method"],
        "path": scope["path"],
        "query": scope["query_string"].decode("latin-1"),
        "http_version": scope["http_version"],
        "headers": [[name.decode("latin-1"), value.decode("latin-1")] for name, value in scope["headers"]],
        "body": base64.b64encode(body).decode("ascii"),
    })
    answer = answer_for(scope["path"])
    payload = answer["body"].encode("utf-8")
    await send({
        "type": "http.response.start",
        "status": answer["status"],
        "headers": [[b"content-type", b"application/json"], [b"content-length", str(len(payload)).encode()]],
    })
    await send({"type": "http.response.body", "body": payload})


async def read_commands(stopped):
    async for line in stdin_lines():
        command = json.loads(line)
        if "answer" in command:
            answer = command["answer"]
            answers[answer["path"]] = {"status": int(answer["status"]), "body": answer.get("body", "")}
        emit({"event": "configured"})
    stopped.set()


async def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    options = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    listener.set_inheritable(True)

    config = Config()
    config.bind = ["fd://%d" % listener.fileno()]
    config.certfile = options.cert
    config.keyfile = options.key
    config.alpn_protocols = ["h2", "http/1.1"]
    config.accesslog = None
    config.errorlog = None
    # Idle HTTP/2 connections of the client must not hold up the end.
    config.graceful_timeout = 0.2

    stopped = asyncio.Event()
    commands = asyncio.ensure_future(read_commands(stopped))
    emit({"event": "listening", "port": listener.getsockname()[1]})
    await serve(app, config, shutdown_trigger=stopped.wait)
    commands.cancel()


if __name__ == "__main__":
    asyncio.run(main())
