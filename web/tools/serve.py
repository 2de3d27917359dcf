"""Serves the built page on 127.0.0.1 and prints its address.
    serve.py SITE_FOLDER [PORT]     (port 0 picks a free one)"""
import contextlib
import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def end_headers(self):
        # The browser asks each time; the service worker keeps the copy for offline use.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def server(folder, port=0):
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))


@contextlib.contextmanager
def serving(folder):
    """Serves `folder` in the background; yields the page's address."""
    s = server(folder)
    threading.Thread(target=s.serve_forever, daemon=True).start()
    try:
        yield "http://127.0.0.1:%d/" % s.server_address[1]
    finally:
        s.shutdown()
        s.server_close()


if __name__ == "__main__":
    s = server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
    print("Tintwright page: http://127.0.0.1:%d/   (Ctrl+C stops it)" % s.server_address[1], flush=True)
    try:
        s.serve_forever()
    except KeyboardInterrupt:
        pass
