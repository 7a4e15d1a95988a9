"""The script side of PythonTestService (python_test_service.h).

A test service prints one JSON object per line on stdout, first
{"event": "listening", "port": N}, and reads its commands from stdin, ending
when stdin closes.
"""

import asyncio
import json
import sys


def emit(event):
    sys.stdout.write(json.dumps(event) + "\n")
    sys.stdout.flush()


async def stdin_lines():
    """Yields the lines that come on stdin until it closes."""
    loop = asyncio.get_running_loop()
    reader = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    while True:
        line = await reader.readline()
        if not line:
            return
        yield line
