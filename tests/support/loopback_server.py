#!/usr/bin/env python3
"""HTTP (or HTTPS) server on 127.0.0.1 for the updater's tests and benchmarks.

Serves the files below --root. A file may have a sibling "<name>.mode" whose text changes how
it is answered:
  status:<code>  that status with a short body
  redirect:<n>   n redirects (302) to the same path before the file
  cached         cacheable for an hour (other answers forbid caching)
  utf8           Content-Type names the charset UTF-8
  nolength       no Content-Length; the body ends when the connection closes
  reset          the status line, then a connection reset
  endless        the file's bytes over and over, without a length
  short          announces 1000 bytes more than it sends, then closes
  huge           announces 10^12 bytes
  stall          the headers and half the body, then nothing
  drip           one byte every 50 ms
Each request's path is appended to <root>/requests.log before the answer. The port is printed
on stdout once the server listens.
"""

import argparse
import http.server
import os
import select
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse

log_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        parsed = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(parsed.path)
        with log_lock, open(os.path.join(self.root, "requests.log"), "a") as log:
            log.write(path + "\n")
        local = os.path.normpath(os.path.join(self.root, path.lstrip("/")))
        if not local.startswith(os.path.abspath(self.root)) or not os.path.isfile(local):
            return self.answer(404, b"not found")
        mode = ""
        if os.path.isfile(local + ".mode"):
            with open(local + ".mode") as f:
                mode = f.read().strip()
        name, _, argument = mode.partition(":")
        if name == "status":
            return self.answer(int(argument), b"error page")
        if name == "redirect":
            hops = int(urllib.parse.parse_qs(parsed.query).get("hops", [argument])[0])
            if hops > 0:
                self.send_response(302)
                self.send_header("Location", parsed.path + "?hops=%d" % (hops - 1))
                self.send_header("Content-Length", "5")
                self.end_headers()
                self.wfile.write(b"moved")
                return
        with open(local, "rb") as f:
            self.serve(f, os.fstat(f.fileno()).st_size, name)

    def answer(self, code, body):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def serve(self, f, size, mode):
        if mode == "reset":
            self.wfile.write(b"HTTP/1.1 200 OK\r\n")
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
            return
        self.send_response(200)
        content_type = "text/plain; charset=utf-8" if mode == "utf8" else "application/octet-stream"
        self.send_header("Content-Type", content_type)
        if mode == "cached":
            self.send_header("Cache-Control", "max-age=3600")
            self.send_header("Last-Modified", self.date_time_string(time.time() - 3600))
        else:
            self.send_header("Cache-Control", "no-store")
        lengths = {"short": size + 1000, "huge": 10**12}
        if mode in ("endless", "nolength"):
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(lengths.get(mode, size)))
        self.end_headers()
        try:
            if mode == "endless":
                data = f.read() or b"x"
                while True:
                    self.wfile.write(data)
            elif mode == "stall":
                self.wfile.write(f.read(size // 2))
                self.wait_for_close()
            elif mode == "drip":
                for byte in f.read():
                    self.wfile.write(bytes([byte]))
                    time.sleep(0.05)
            else:
                self.connection.sendfile(f)
                if mode == "short":
                    self.close_connection = True
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def wait_for_close(self):
        while True:
            readable, _, _ = select.select([self.connection], [], [], 0.1)
            if readable and not self.connection.recv(1, socket.MSG_PEEK):
                self.close_connection = True
                return


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that hang up are part of the tests.
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    options = parser.parse_args()
    Handler.root = os.path.abspath(options.root)
    server = Server(("127.0.0.1", 0), Handler)
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
