#!/usr/bin/env python3
"""A sound server that answers every new connection late: listens on a UNIX socket of its
own and puts each connection through to the real server's socket only DELAY seconds
after accepting it; from then on every byte passes both ways as it comes. What the game
sends meanwhile waits in the socket. Only bytes pass, so the real server must share no
memory with its clients (pulseaudio --disable-shm). Prints "ready" once it listens; runs
until killed.

Usage: late_server.py SOCKET SERVER_SOCKET DELAY_SECONDS
"""
import os
import socket
import sys
import threading
import time


def pump(source, sink):
    """Copies source to sink until either end closes, then closes both."""
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    for end in (source, sink):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def put_through(game, server_path, delay):
    time.sleep(delay)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.connect(server_path)
    except OSError:
        game.close()
        return
    threading.Thread(target=pump, args=(server, game), daemon=True).start()
    pump(game, server)


def main(path, server_path, delay):
    if os.path.exists(path):
        os.unlink(path)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(8)
    print("ready", flush=True)
    while True:
        game, _ = listener.accept()
        threading.Thread(target=put_through, args=(game, server_path, float(delay)), daemon=True).start()


if __name__ == "__main__":
    main(*sys.argv[1:4])
