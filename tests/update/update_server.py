#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A loopback HTTPS server for the update check's tests.

Prints its port, then serves at most --requests connections and exits, or exits when no
connection comes within --lifetime seconds. Each request's raw bytes (request line, header
block and body) are written to RECORD.N; the N-th request gets the N-th --answer file (the
last one again after that). With --hang it reads the request and never answers, until the
client gives up. With --redirect it answers every request with a redirect to that address;
with --plain it speaks plain HTTP.
"""
import argparse
import socket
import ssl
import sys

parser = argparse.ArgumentParser()
parser.add_argument("--cert", required=True)
parser.add_argument("--key", required=True)
parser.add_argument("--record", required=True)
parser.add_argument("--answer", action="append", default=[])
parser.add_argument("--hang", action="store_true")
parser.add_argument("--redirect")
parser.add_argument("--plain", action="store_true")
parser.add_argument("--requests", type=int, default=8)
parser.add_argument("--lifetime", type=float, default=60)
args = parser.parse_args()

context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(args.cert, args.key)
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(("127.0.0.1", 0))
listener.listen(8)
listener.settimeout(args.lifetime)
print(listener.getsockname()[1], flush=True)


def read_request(connection):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = connection.recv(4096)
        if not chunk:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = connection.recv(4096)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


served = 0
while served < args.requests:
    try:
        plain, _ = listener.accept()
    except socket.timeout:
        break
    plain.settimeout(args.lifetime)
    try:
        connection = plain if args.plain else context.wrap_socket(plain, server_side=True)
    except (ssl.SSLError, OSError):
        plain.close()  # the client refused our certificate
        continue
    try:
        request = read_request(connection)
        with open(f"{args.record}.{served}", "wb") as record:
            record.write(request)
        if args.hang:
            while connection.recv(4096):
                pass
        elif args.redirect:
            connection.sendall(b"HTTP/1.1 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\n"
                               b"Connection: close\r\n\r\n" % args.redirect.encode())
        else:
            answer = b""
            if args.answer:
                with open(args.answer[min(served, len(args.answer) - 1)], "rb") as file:
                    answer = file.read()
            connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                               b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(answer)
                               + answer)
    except (ssl.SSLError, OSError):
        pass  # the client ended the exchange first
    finally:
        connection.close()
    served += 1
sys.exit(0)
