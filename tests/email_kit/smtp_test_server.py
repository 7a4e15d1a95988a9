#!/usr/bin/python3
"""A local SMTP server for tests, built on aiosmtpd.

Listens on 127.0.0.1 on a free port and prints one JSON object per line on
stdout: first {"event": "listening", "port": N}, then one event per thing the
client does:

  {"event": "connect", "connection": N}
  {"event": "command", "connection": N, "tls": bool, "line": "..."}
      every line the client sent outside DATA, as received (also the AUTH
      LOGIN answers), without CR LF
  {"event": "data", "connection": N, "raw": "<base64>", "content": "<base64>"}
      the bytes between the 354 reply and the end mark as they came over the
      wire (still dot-stuffed, end mark included), and the content the
      server took from them
  {"event": "disconnect", "connection": N}

Commands read from stdin, one per line; the server ends when stdin closes:
  drop    close every open connection at once, without a reply

Options (see --help) choose TLS, the offered AUTH mechanisms, the accepted
credentials, the AUTH LOGIN prompts, the recipients to refuse and contents
to answer by dropping the connection.
"""

import argparse
import asyncio
import base64
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
from python_test_service import emit, stdin_lines  # noqa: E402


class RecordingHandler:
    def __init__(self, options):
        self.options = options
        self.dropsLeft = options.drop_on_data

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        result = []
        for response in responses:
            if response.startswith("250-AUTH ") or response.startswith("250 AUTH "):
                if self.options.hide_auth:
                    continue
                if self.options.auth_lowercase:
                    response = response[:9] + response[9:].lower()
            result.append(response)
        # The last line of the reply must use the blank separator.
        if result and result[-1].startswith("250-"):
            result[-1] = "250 " + result[-1][4:]
        return result

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.options.refuse_rcpt:
            return "550 5.1.1 Recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        server.recordData(envelope.original_content or b"")
        if self.dropsLeft > 0:
            self.dropsLeft -= 1
            server.dropConnection()
            return "421 Dropped"
        return "250 Message accepted for delivery"


class RecordingSmtp(SMTP):
    AuthLoginUsernameChallenge = "Username:"
    AuthLoginPasswordChallenge = "Password:"

    connections = {}
    nextConnectionId = 1

    def __init__(self, handler, options, implicitTls, **kwargs):
        super().__init__(handler, **kwargs)
        self.options = options
        self.implicitTls = implicitTls
        self.inData = False
        self.dataBytes = bytearray()
        self.connectionId = RecordingSmtp.nextConnectionId
        RecordingSmtp.nextConnectionId += 1
        if options.login_user_prompt is not None:
            self.AuthLoginUsernameChallenge = options.login_user_prompt

    def connection_made(self, transport):
        # Called once more when STARTTLS has put TLS under the session.
        if self.connectionId not in RecordingSmtp.connections:
            RecordingSmtp.connections[self.connectionId] = self
            emit({"event": "connect", "connection": self.connectionId})
        super().connection_made(transport)

    def connection_lost(self, error):
        if RecordingSmtp.connections.pop(self.connectionId, None) is not None:
            emit({"event": "disconnect", "connection": self.connectionId})
        super().connection_lost(error)

    def _client_connected_cb(self, reader, writer):
        super()._client_connected_cb(reader, writer)
        # Every line goes through readuntil, also those read by readline.
        readuntil = reader.readuntil

        async def recordingReaduntil(*args, **kwargs):
            line = await readuntil(*args, **kwargs)
            self.recordLine(line)
            return line

        reader.readuntil = recordingReaduntil

    def recordLine(self, line):
        if self.inData:
            self.dataBytes += line
            return
        text = line.decode("utf-8", errors="replace")
        if text.endswith("\r\n"):
            text = text[:-2]
        tls = self.implicitTls or self._tls_protocol is not None
        emit({"event": "command", "connection": self.connectionId, "tls": tls, "line": text})

    async def smtp_DATA(self, arg):
        self.dataBytes = bytearray()
        self.inData = True
        try:
            await super().smtp_DATA(arg)
        finally:
            self.inData = False

    def recordData(self, content):
        emit({
            "event": "data",
            "connection": self.connectionId,
            "raw": base64.b64encode(bytes(self.dataBytes)).decode("ascii"),
            "content": base64.b64encode(content).decode("ascii"),
        })

    def dropConnection(self):
        transport = self._original_transport or self.transport
        if transport is not None:
            transport.abort()


def makeAuthenticator(options):
    def authenticator(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        ok = (auth_data.login == options.user.encode("utf-8")
              and auth_data.password == options.password.encode("utf-8"))
        return AuthResult(success=ok, handled=False)
    return authenticator


async def readCommands():
    async for line in stdin_lines():
        if line.strip() == b"drop":
            for connection in list(RecordingSmtp.connections.values()):
                connection.dropConnection()


async def main():
    parser = argparse.ArgumentParser(description="SMTP server for tests")
    parser.add_argument("--cert", help="PEM certificate; with --key offers STARTTLS")
    parser.add_argument("--key", help="PEM private key")
    parser.add_argument("--smtps", action="store_true", help="TLS from the first byte")
    parser.add_argument("--no-starttls", action="store_true", help="do not offer STARTTLS")
    parser.add_argument("--allow-plain-auth", action="store_true",
                        help="accept AUTH over an unencrypted connection")
    parser.add_argument("--mechanisms", default="PLAIN LOGIN",
                        help="AUTH mechanisms offered, of PLAIN and LOGIN")
    parser.add_argument("--auth-lowercase", action="store_true",
                        help="list the AUTH mechanisms in lower case")
    parser.add_argument("--hide-auth", action="store_true", help="leave the AUTH line out of EHLO")
    parser.add_argument("--login-user-prompt", help="AUTH LOGIN prompt in place of Username:")
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="password")
    parser.add_argument("--refuse-rcpt", action="append", default=[],
                        help="answer RCPT TO for this address with 550")
    parser.add_argument("--drop-on-data", type=int, default=0,
                        help="close the connection instead of answering the first N contents")
    options = parser.parse_args()

    tlsContext = None
    if options.cert and options.key:
        tlsContext = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tlsContext.load_cert_chain(options.cert, options.key)

    offered = set(options.mechanisms.upper().split())
    excluded = [m for m in ("PLAIN", "LOGIN") if m not in offered]
    handler = RecordingHandler(options)
    authenticator = makeAuthenticator(options)
    implicitTls = options.smtps

    def factory():
        return RecordingSmtp(
            handler, options, implicitTls,
            hostname="smtp.test",
            tls_context=None if (implicitTls or options.no_starttls) else tlsContext,
            authenticator=authenticator,
            auth_require_tls=not (options.allow_plain_auth or implicitTls),
            auth_exclude_mechanism=excluded,
            enable_SMTPUTF8=True,
        )

    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        factory, host="127.0.0.1", port=0,
        ssl=tlsContext if implicitTls else None)
    port = server.sockets[0].getsockname()[1]
    emit({"event": "listening", "port": port})
    await readCommands()
    server.close()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
