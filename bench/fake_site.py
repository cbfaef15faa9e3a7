#!/usr/bin/env python3
"""A local stand-in for the product site and the three AI providers, for bench/soak.sh.

    python3 bench/fake_site.py PORT_FILE VERSION [LOG]

Listens on 127.0.0.1 at a free port (written to PORT_FILE once it listens) and answers:
  GET  /version.json...              the version document, naming VERSION (no update offered)
  POST .../chat/completions          an OpenRouter/Mistral answer
  POST ...:generateContent           a Gemini answer
Every answer is a new line, so that the pet never sees the same remark twice in a row. With LOG,
each request adds "METHOD PATH" to it.
"""
import itertools
import json
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LINES = itertools.count(1)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, doc):
        if len(sys.argv) > 3:
            with open(sys.argv[3], "a") as log:
                log.write(f"{self.command} {self.path.split('?')[0]}\n")
        body = json.dumps(doc).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path.startswith("/version.json"):
            self.reply(200, {"version": sys.argv[2], "url": "http://127.0.0.1/"})
        else:
            self.reply(404, {})

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        text = f"Soak remark number {next(LINES)}: keep going!"
        if self.path.endswith("/chat/completions"):
            self.reply(200, {"choices": [{"message": {"content": text}}]})
        elif self.path.endswith(":generateContent"):
            self.reply(200, {"candidates": [{"content": {"parts": [{"text": text}]}}]})
        else:
            self.reply(404, {})


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[1], "w") as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
